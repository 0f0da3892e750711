#pragma once
// Perspective and horizon: homographies from keystoning points, tilts, scale and rotation.
#include "Stage.h"

#include <opencv2/core.hpp>

#include <vector>

namespace Zyx {
namespace Geometry {

enum class KeystoningTool { Rectangle = 0, Parallel = 1, FourLines = 2 };

// 3x3 double matrix acting on column vectors (x, y, 1).
using Matrix3 = cv::Matx33d;

Point applyHomography(const Matrix3& h, const Point& p);  // farPoint() behind the horizon
Matrix3 solveHomography(const std::vector<Point>& from, const std::vector<Point>& to);

// The target positions the tool asks of its points (pixels of the frame the points live in).
// Returns false when the points cannot be used.
bool keystoningTargets(KeystoningTool tool, const std::vector<Point>& pts,
                       std::vector<Point>& from, std::vector<Point>& to);

// Whether the points make a usable configuration within a frame of the given size
// (frame size 0: the frame is taken as twice the points' bounding box about its centre).
bool isPointsConfigurationValid(KeystoningTool tool, const std::vector<Point>& pts, cv::Size2d frame);
// The homography's Jacobian keeps its sign and stays above 1/8 of its value at the frame's centre.
bool isHomographyUsable(const Matrix3& h, cv::Size2d frame);

// Everything stage 3 reads, already in pixels of its input frame.
struct PerspectiveSettings {
    bool hasPoints = false;
    KeystoningTool tool = KeystoningTool::Rectangle;
    std::vector<Point> points;
    double blending = 1.0;     // 0..1, of the points
    double scaleBlending = 1.0; // 0..1, of the H/V ratio and scale (the blending intensity alone)
    double upDown = 0.0;       // -125..125, positive widens the top
    double leftRight = 0.0;    // -125..125, positive widens the left side
    double hvRatio = 0.0;      // -100..100
    double scale = 100.0;      // percent
    bool keepCenter = true;
    double horizon = 0.0;      // degrees, QTransform sign
    Matrix3 previous = Matrix3::eye();
    bool keepOriginalSize = false;
    double focal = 0.0;        // pixels
};

class PerspectiveStage : public Stage {
public:
    Point inverse(const Point& p) const override { return applyHomography(backward, p); }
    Point forward(const Point& p) const override { return applyHomography(forwardMatrix, p); }
    Matrix3 forwardMatrix = Matrix3::eye();
    Matrix3 backward = Matrix3::eye();
};

// Builds stage 3 on a frame; maxSize bounds the canvas. Null when every setting is neutral.
// pointsUsed tells whether the keystoning points entered the homography.
std::shared_ptr<PerspectiveStage> buildPerspective(const PerspectiveSettings& s, cv::Size frame,
                                                   cv::Size maxSize, bool* pointsUsed = nullptr);

} // namespace Geometry
} // namespace Zyx
