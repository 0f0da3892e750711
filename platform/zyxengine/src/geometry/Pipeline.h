#pragma once
// All active corrections of one parameter set, composed in their fixed order.
#include "Homography.h"
#include "RadialStages.h"

#include <opencv2/core.hpp>

#include <memory>
#include <mutex>
#include <vector>

namespace Zyx {
namespace Geometry {

struct LensSettings {
    enum Type { None, Barrel, Pincushion, Fisheye, Calibrated } type = None;
    double intensity = 0.0;     // 0..1
    LensModel model;            // Calibrated only
    double normRadius = 0.0;    // Calibrated: pixels of radius 1 of the model
};

struct VolumeSettings {
    enum Type { None, Cylindrical, Spherical } type = None;
    double horizontal = 100.0;  // 0..200
    double vertical = 0.0;      // 0..200
    double radial = 150.0;      // 0..200
};

struct CropSettings {
    bool active = false;
    bool automatic = false;
    cv::Rect2d rect = cv::Rect2d(0, 0, 1, 1);  // normalised to the perspective stage's canvas
    double ratio = -1.0;                       // width / height; -1 free, 0 the input's ratio
    // A manual rectangle the user placed on the picture: where a later correction moves the picture's edge
    // under it, it shrinks, at its ratio, to the part that stays on the picture.
    bool keepInside = false;
};

struct CorrectionSettings {
    LensSettings lens;
    VolumeSettings volume;
    bool keepEntireImage = false;
    bool keepRatio = false;
    bool keystoningActive = false;
    PerspectiveSettings perspective;           // points normalised to the volume stage's canvas
    double maxSizePercent = 300.0;
    CropSettings crop;
    int quarterTurns = 0;                      // clockwise
    cv::Size fitInto;                          // print size; empty: none
    double focal = 0.0;                        // pixels; 0: a 24 mm equivalent
};

class QuarterTurnStage : public Stage {
public:
    QuarterTurnStage(cv::Size in, int turns);
    Point inverse(const Point& p) const override;
    Point forward(const Point& p) const override;
    int turns;
};

class ShiftStage : public Stage {
public:
    Point inverse(const Point& p) const override { return p + offset; }
    Point forward(const Point& p) const override { return p - offset; }
    Point offset;
};

class ScaleStage : public Stage {
public:
    Point inverse(const Point& p) const override { return Point(p.x / sx, p.y / sy); }
    Point forward(const Point& p) const override { return Point(p.x * sx, p.y * sy); }
    double sx = 1.0, sy = 1.0;
};

class Pipeline {
public:
    Pipeline() = default;
    Pipeline(const CorrectionSettings& s, cv::Size input);

    cv::Size inputSize() const { return m_input; }
    cv::Size outputSize() const { return m_output; }
    // Output (full resolution) to input; farPoint() where nothing lands.
    Point inverse(const Point& p) const;
    Point forward(const Point& p) const;
    // Through the first count stages only.
    Point inverseUpTo(size_t count, const Point& p) const;

    // No stage: the output is the input.
    bool isIdentity() const { return m_stages.empty(); }
    // Only quarter turns: exact, no resampling.
    int pureQuarterTurns() const;
    const std::vector<StagePtr>& stages() const { return m_stages; }

    // Size of the frame the keystoning points are normalised to.
    cv::Size pointsFrame() const { return m_pointsFrame; }
    bool hasHomography() const { return m_hasHomography; }  // keystoning on
    Matrix3 homographyForward() const { return m_homForward; }
    Matrix3 homographyBackward() const { return m_homBackward; }
    // The automatic crop, found on first demand (the crop stage asks at once when it uses it).
    bool hasAutoCrop() const;
    cv::Rect2d autoCropRect() const;  // normalised to the perspective canvas
    bool pointsUsed() const { return m_pointsUsed; }
    // A manual crop as it is kept (at its ratio, on the picture where asked), normalised to the
    // perspective canvas; empty for an automatic crop.
    cv::Rect2d keptCropRect() const { return m_keptCrop; }

private:
    void add(StagePtr s);
    cv::Size m_input, m_output, m_pointsFrame;
    std::vector<StagePtr> m_stages;
    struct AutoCrop;
    std::shared_ptr<AutoCrop> m_autoCrop;  // null unless the automatic crop is asked for
    cv::Rect2d m_keptCrop;
    bool m_hasHomography = false, m_pointsUsed = false;
    Matrix3 m_homForward = Matrix3::eye(), m_homBackward = Matrix3::eye();
};

// Largest rectangle of the ratio (-1 free) in a frame whose every point the test accepts,
// centred as near the frame's centre as possible. Empty when none is found.
cv::Rect2d largestInscribedRect(cv::Size frame, double ratio, const std::function<bool(const Point&)>& inside);
// The same within the bounds (pixels of the frame), centred as near the bounds' centre as possible.
cv::Rect2d largestInscribedRect(const cv::Rect2d& bounds, double ratio, const std::function<bool(const Point&)>& inside);

// Focal length in pixels of a 24 mm lens (35 mm equivalent) on an image of that size.
double defaultFocal(cv::Size image);

} // namespace Geometry
} // namespace Zyx
