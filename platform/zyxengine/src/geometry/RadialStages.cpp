/*
 * Re-projects points about a centre by moving them along their radius, or x and y separately,
 * through a function from corrected to source distance. The factory functions at the end build
 * these functions together with the domain on which they increase. Mapping evaluates the function
 * directly, while unmapping has no closed form and solves it numerically with a finite-difference
 * slope. Both directions answer farPoint() where no finite result exists.
 */
#include "RadialStages.h"

#include <cmath>

namespace Zyx {
namespace Geometry {

namespace {
double numericSlope(const std::function<double(double)>& g, double r, double domain)
{
    const double h = 1e-5 * std::max(1.0, r);
    // One-sided differences at the two ends keep g from being sampled at a negative radius or at
    // the domain's open end, where a tangent has its pole.
    if (r - h < 0) return (g(r + h) - g(r)) / h;
    if (r + h >= domain) return (g(r) - g(r - h)) / h;
    return (g(r + h) - g(r - h)) / (2 * h);
}
} // namespace

void limitToIncreasing(RadialFunction& f, double limit)
{
    const int steps = 2000;
    double prev = f.source(0.0);
    const double end = std::min(limit, f.domain);
    for (int i = 1; i <= steps; ++i) {
        const double r = end * i / steps;
        if (r >= f.domain) break;
        const double v = f.source(r);
        // Written as a negation so that a NaN ends the domain too. The domain is cut back to the
        // last sample that still rose.
        if (!(v > prev)) {
            f.domain = end * (i - 1) / steps;
            return;
        }
        prev = v;
    }
}

RadialStage::RadialStage(RadialFunction f) : m_f(std::move(f)) {}

double RadialStage::slope(double r) const { return numericSlope(m_f.source, r, m_f.domain); }

Point RadialStage::map(const Point& q) const
{
    const double r = std::hypot(q.x, q.y);
    // The centre stays put; the division by r below would give NaN there.
    if (r == 0.0) return q;
    if (r >= m_f.domain) return farPoint();
    return q * (m_f.source(r) / r);
}

Point RadialStage::unmap(const Point& d) const
{
    const double rd = std::hypot(d.x, d.y);
    if (rd == 0.0) return d;
    const double ru = solveIncreasing(m_f.source, [this](double r) { return slope(r); }, rd, m_f.domain, rd);
    if (!std::isfinite(ru)) return farPoint();
    return d * (ru / rd);
}

SeparableStage::SeparableStage(RadialFunction fx, RadialFunction fy) : m_fx(std::move(fx)), m_fy(std::move(fy)) {}

double SeparableStage::apply(const RadialFunction& f, double v)
{
    const double a = std::abs(v);
    // NaN marks one axis as unreachable; map() then turns the whole point into farPoint().
    if (a >= f.domain) return std::numeric_limits<double>::quiet_NaN();
    return std::copysign(f.source(a), v);
}

double SeparableStage::solve(const RadialFunction& f, double v)
{
    const double a = std::abs(v);
    if (a == 0.0) return v;
    const double r = solveIncreasing(f.source, [&f](double x) { return numericSlope(f.source, x, f.domain); }, a, f.domain, a);
    return std::isfinite(r) ? std::copysign(r, v) : std::numeric_limits<double>::quiet_NaN();
}

Point SeparableStage::map(const Point& q) const
{
    const Point d(apply(m_fx, q.x), apply(m_fy, q.y));
    return (std::isfinite(d.x) && std::isfinite(d.y)) ? d : farPoint();
}

Point SeparableStage::unmap(const Point& d) const
{
    const Point q(solve(m_fx, d.x), solve(m_fy, d.y));
    return (std::isfinite(q.x) && std::isfinite(q.y)) ? q : farPoint();
}

// Radial polynomials keep 0.1 so that the barrel form stays increasing beyond every corner.
RadialFunction barrelFunction(double i, double R)
{
    RadialFunction f;
    f.source = [i, R](double r) { const double p = r / R; return r * (1.0 - 0.1 * i * p * p); };
    // At i = 1 the cubic peaks near r = 1.826 R; with samples 0.004 R apart the domain ends at
    // 1.824 R.
    limitToIncreasing(f, 8 * R);
    return f;
}

RadialFunction pincushionFunction(double i, double R)
{
    RadialFunction f;
    // For i >= 0 both terms grow with r, so the domain can stay infinite.
    f.source = [i, R](double r) { const double p = r / R; return r * (1.0 + 0.1 * i * p * p); };
    return f;
}

RadialFunction fisheyeFunction(double i, double focal)
{
    RadialFunction f;
    // At i = 1 the source radius stays below focal * pi / 2, so unmap() finds no solution for
    // larger ones.
    f.source = [i, focal](double r) { return (1.0 - i) * r + i * focal * std::atan(r / focal); };
    return f;
}

RadialFunction calibratedFunction(const LensModel& m, double t, double N)
{
    RadialFunction f;
    f.source = [m, t, N](double r) {
        const double p = r / N;
        double s = 1.0;
        switch (m.kind) {
        case LensModel::Poly3: s = 1.0 - m.k1 + m.k1 * p * p; break;
        case LensModel::Poly5: s = 1.0 + m.k1 * p * p + m.k2 * p * p * p * p; break;
        case LensModel::PTLens: s = m.a * p * p * p + m.b * p * p + m.c * p + 1.0 - m.a - m.b - m.c; break;
        case LensModel::None: break;
        }
        // Blends the identity with the full model: r = 100, s = 0.9 and t = 0.5 give 95.
        return r + t * (r * s - r);
    };
    // The coefficients may have either sign, so the increase has to be searched for.
    limitToIncreasing(f, 8 * N);
    return f;
}

RadialFunction cylindricalFunction(double a, double focal)
{
    RadialFunction f;
    // Stops just short of the tangent's pole at x = focal * pi / 2.
    f.domain = focal * M_PI / 2 * (1.0 - 1e-9);
    f.source = [a, focal](double x) { return (1.0 - a) * x + a * focal * std::tan(x / focal); };
    return f;
}

RadialFunction sphericalFunction(double c, double focal)
{
    RadialFunction f;
    // At r = 2 * focal the arctangent is pi / 4, and doubled it reaches the tangent's pole. With c
    // = 1 and focal 1000, r = 1000 gives about 1333.
    f.domain = 2.0 * focal * (1.0 - 1e-9);
    f.source = [c, focal](double r) { return (1.0 - c) * r + c * focal * std::tan(2.0 * std::atan(r / (2.0 * focal))); };
    return f;
}

} // namespace Geometry
} // namespace Zyx
