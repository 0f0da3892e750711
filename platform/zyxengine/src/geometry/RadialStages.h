#pragma once
// Lens distortion and volume deformation: re-projections about the frame's centre.
#include "Stage.h"

#include <functional>

namespace Zyx {
namespace Geometry {

// Source radius as a function of corrected radius (pixels), increasing on [0, domain).
struct RadialFunction {
    std::function<double(double)> source;
    double domain = std::numeric_limits<double>::infinity();
};

class RadialStage : public CentredStage {
public:
    explicit RadialStage(RadialFunction f);
    Point map(const Point& q) const override;
    Point unmap(const Point& d) const override;

private:
    double slope(double r) const;
    RadialFunction m_f;
};

// x and y re-projected independently (cylindrical volume deformation).
class SeparableStage : public CentredStage {
public:
    SeparableStage(RadialFunction fx, RadialFunction fy);
    Point map(const Point& q) const override;
    Point unmap(const Point& d) const override;

private:
    static double apply(const RadialFunction& f, double v);
    static double solve(const RadialFunction& f, double v);
    RadialFunction m_fx, m_fy;
};

// Distortion models of a calibrated lens, radius normalised by normRadius pixels.
struct LensModel {
    enum Kind { None, Poly3, Poly5, PTLens } kind = None;
    double k1 = 0, k2 = 0;       // poly3: k1; poly5: k1, k2
    double a = 0, b = 0, c = 0;  // ptlens
};

// Manual and calibrated lens corrections; intensity 0..1. halfDiagonal and focal in pixels.
RadialFunction barrelFunction(double intensity, double halfDiagonal);
RadialFunction pincushionFunction(double intensity, double halfDiagonal);
RadialFunction fisheyeFunction(double intensity, double focal);
RadialFunction calibratedFunction(const LensModel& model, double intensity, double normRadius);
// Volume deformation; strength as the correction formulas define it, focal in pixels.
RadialFunction cylindricalFunction(double strength, double focal);
RadialFunction sphericalFunction(double strength, double focal);

// Restricts f's domain to where it keeps increasing (searched up to limit).
void limitToIncreasing(RadialFunction& f, double limit);

} // namespace Geometry
} // namespace Zyx
