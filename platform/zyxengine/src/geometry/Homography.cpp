/*
 * Combines keystoning points, camera tilts, horizon rotation and scale into one 3x3 matrix and
 * sizes the canvas that receives the picture. The points become source and target corners, a
 * linear solve turns those into a matrix, and a check on that matrix decides whether it may be
 * used. The builder multiplies each further correction on the left, so it acts on the result of
 * the ones before, and the order of those blocks is part of the result. The validity test takes
 * the same route at full strength without building a stage. Nothing is shared between calls.
 */
#include "Homography.h"

#include <algorithm>
#include <cmath>

namespace Zyx {
namespace Geometry {

namespace {
constexpr double kDeg = M_PI / 180.0;

double cross(const Point& a, const Point& b) { return a.x * b.y - a.y * b.x; }

bool finitePoints(const std::vector<Point>& pts)
{
    for (const Point& p : pts)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    return true;
}

// Each turn from one edge to the next must have the same sign, so either winding passes and a
// crossed or dented quadrilateral fails. A turn near zero, from repeated or collinear corners,
// fails too.
bool convex(const std::vector<Point>& q)
{
    int sign = 0;
    for (size_t i = 0; i < q.size(); ++i) {
        const Point a = q[(i + 1) % q.size()] - q[i];
        const Point b = q[(i + 2) % q.size()] - q[(i + 1) % q.size()];
        const double c = cross(a, b);
        if (std::abs(c) < 1e-9) return false;
        const int s = c > 0 ? 1 : -1;
        if (sign && s != sign) return false;
        sign = s;
    }
    return true;
}

// Corners in the order LT, RT, RB, LB, found from their positions about the centroid.
std::vector<Point> orderCorners(const std::vector<Point>& q)
{
    // The weight 0.25 and the loop below assume exactly four points.
    Point c(0, 0);
    for (const Point& p : q) c += p * 0.25;
    std::vector<Point> s = q;
    // With y pointing down, rising angles run clockwise on screen: a square about (5, 5) gives
    // -135, -45, 45 and 135 degrees for LT, RT, RB, LB. The rotation below only changes which
    // corner comes first.
    std::sort(s.begin(), s.end(), [&c](const Point& a, const Point& b) {
        return std::atan2(a.y - c.y, a.x - c.x) < std::atan2(b.y - c.y, b.x - c.x);
    });
    size_t lt = 0;
    for (size_t i = 1; i < 4; ++i)
        if (s[i].x + s[i].y < s[lt].x + s[lt].y) lt = i;
    std::rotate(s.begin(), s.begin() + lt, s.end());
    return s;
}

void rectangleTargets(const std::vector<Point>& quad, std::vector<Point>& from, std::vector<Point>& to)
{
    from = orderCorners(quad);
    const Point &lt = from[0], &rt = from[1], &rb = from[2], &lb = from[3];
    Point c(0, 0);
    for (const Point& p : from) c += p * 0.25;
    // Half the mean of two opposite sides: a top of 100 and a bottom of 140 give 60, so the target
    // is 120 wide.
    const double hw = 0.25 * (cv::norm(rt - lt) + cv::norm(rb - lb));
    const double hh = 0.25 * (cv::norm(lb - lt) + cv::norm(rb - rt));
    to = {Point(c.x - hw, c.y - hh), Point(c.x + hw, c.y - hh), Point(c.x + hw, c.y + hh), Point(c.x - hw, c.y + hh)};
}

bool intersect(const Point& a1, const Point& a2, const Point& b1, const Point& b2, Point& out)
{
    const Point r = a2 - a1, s = b2 - b1;
    const double d = cross(r, s);
    // The cross product is |r| |s| sin(angle), so the limit applies to the angle whatever the
    // lengths. Both lines must have a length, which keystoningTargets checks before its own calls
    // and those of isPointsConfigurationValid.
    if (std::abs(d) < 1e-12 * cv::norm(r) * cv::norm(s)) return false;
    const double t = cross(b1 - a1, s) / d;
    out = a1 + r * t;
    return true;
}

// A line at exactly 45 degrees counts as horizontal.
bool isNearVertical(const Point& d) { return std::abs(d.y) > std::abs(d.x); }

Matrix3 translation(double x, double y) { return Matrix3(1, 0, x, 0, 1, y, 0, 0, 1); }
} // namespace

Point applyHomography(const Matrix3& h, const Point& p)
{
    const double w = h(2, 0) * p.x + h(2, 1) * p.y + h(2, 2);
    // Written as a negation so that a NaN also ends in farPoint(). The sign of w matters, so a
    // matrix times -1 is not equivalent here.
    if (!(w > 1e-12)) return farPoint();
    return Point((h(0, 0) * p.x + h(0, 1) * p.y + h(0, 2)) / w, (h(1, 0) * p.x + h(1, 1) * p.y + h(1, 2)) / w);
}

Matrix3 solveHomography(const std::vector<Point>& from, const std::vector<Point>& to)
{
    // Normalise both point sets for a well-conditioned solve.
    auto normaliser = [](const std::vector<Point>& pts) {
        Point c(0, 0);
        for (const Point& p : pts) c += p * (1.0 / pts.size());
        double d = 0;
        for (const Point& p : pts) d += cv::norm(p - c) / pts.size();
        // Brings the mean distance from the centroid to sqrt(2): a square of side 100 has 70.7, so
        // s is 0.02 and its corners land on +-1. Coinciding points keep scale 1 instead of
        // dividing by zero.
        const double s = d > 0 ? std::sqrt(2.0) / d : 1.0;
        return Matrix3(s, 0, -s * c.x, 0, s, -s * c.y, 0, 0, 1);
    };
    const Matrix3 na = normaliser(from), nb = normaliser(to);
    cv::Mat A(8, 8, CV_64F), b(8, 1, CV_64F);
    for (int i = 0; i < 4; ++i) {
        const cv::Vec3d p = na * cv::Vec3d(from[i].x, from[i].y, 1.0);
        const cv::Vec3d q = nb * cv::Vec3d(to[i].x, to[i].y, 1.0);
        const double x = p[0], y = p[1], u = q[0], v = q[1];
        // Each pair gives two equations, from u = (h0 x + h1 y + h2) / (h6 x + h7 y + 1) and the
        // same for v, multiplied out. Four pairs fix the eight unknowns.
        const double r0[8] = {x, y, 1, 0, 0, 0, -u * x, -u * y};
        const double r1[8] = {0, 0, 0, x, y, 1, -v * x, -v * y};
        for (int j = 0; j < 8; ++j) { A.at<double>(2 * i, j) = r0[j]; A.at<double>(2 * i + 1, j) = r1[j]; }
        b.at<double>(2 * i) = u;
        b.at<double>(2 * i + 1) = v;
    }
    cv::Mat x;
    // A singular system gives the identity, which moves nothing.
    if (!cv::solve(A, b, x, cv::DECOMP_LU)) return Matrix3::eye();
    const Matrix3 hn(x.at<double>(0), x.at<double>(1), x.at<double>(2), x.at<double>(3), x.at<double>(4),
                     x.at<double>(5), x.at<double>(6), x.at<double>(7), 1.0);
    // Read from the right: normalise the source, map, then undo the target's normalisation.
    Matrix3 h = nb.inv() * hn * na;
    return h * (1.0 / h(2, 2));
}

// On success from and to hold four matching pairs; on failure both are left as they were passed.
// Rectangle needs its corners in order around the outline, from any start and in either direction.
// The other tools read consecutive points as the two ends of a line.
bool keystoningTargets(KeystoningTool tool, const std::vector<Point>& pts, std::vector<Point>& from, std::vector<Point>& to)
{
    // Needed first: comparisons with NaN are false, so the "too small" tests below would let one
    // through.
    if (!finitePoints(pts)) return false;
    switch (tool) {
    case KeystoningTool::Rectangle: {
        if (pts.size() != 4 || !convex(pts)) return false;
        rectangleTargets(pts, from, to);
        return true;
    }
    case KeystoningTool::Parallel: {
        if (pts.size() != 4) return false;
        const Point d1 = pts[1] - pts[0], d2 = pts[3] - pts[2];
        if (cv::norm(d1) < 1e-9 || cv::norm(d2) < 1e-9) return false;
        // Mean direction of the two lines, as undirected lines (doubled angles).
        const double a1 = std::atan2(d1.y, d1.x), a2 = std::atan2(d2.y, d2.x);
        // Doubling makes a line and its reverse equal: 80 and -100 degrees both become 160. Lines
        // at 80 and 100 degrees average to 90, hence vertical.
        const double mean = 0.5 * std::atan2(std::sin(2 * a1) + std::sin(2 * a2), std::cos(2 * a1) + std::cos(2 * a2));
        const bool vertical = std::abs(std::sin(mean)) > std::abs(std::cos(mean));
        from = pts;
        to = pts;
        for (int line = 0; line < 2; ++line) {
            Point& p = to[2 * line];
            Point& q = to[2 * line + 1];
            // Both ends take their mean, so the line turns about its midpoint: x of 10 and 30 both
            // become 20. One choice of axis serves both lines, or they would not end up parallel.
            if (vertical) p.x = q.x = 0.5 * (p.x + q.x);
            else p.y = q.y = 0.5 * (p.y + q.y);
        }
        return true;
    }
    case KeystoningTool::FourLines: {
        if (pts.size() != 8) return false;
        std::vector<std::pair<Point, Point>> vert, horz;
        for (int i = 0; i < 4; ++i) {
            const Point a = pts[2 * i], b = pts[2 * i + 1];
            if (cv::norm(b - a) < 1e-9) return false;
            (isNearVertical(b - a) ? vert : horz).emplace_back(a, b);
        }
        if (vert.size() != 2 || horz.size() != 2) return false;
        auto midX = [](const std::pair<Point, Point>& l) { return l.first.x + l.second.x; };
        auto midY = [](const std::pair<Point, Point>& l) { return l.first.y + l.second.y; };
        // Left before right and top before bottom, so that the intersections below come out as LT,
        // RT, RB, LB.
        if (midX(vert[0]) > midX(vert[1])) std::swap(vert[0], vert[1]);
        if (midY(horz[0]) > midY(horz[1])) std::swap(horz[0], horz[1]);
        std::vector<Point> quad(4);
        if (!intersect(horz[0].first, horz[0].second, vert[0].first, vert[0].second, quad[0])
            || !intersect(horz[0].first, horz[0].second, vert[1].first, vert[1].second, quad[1])
            || !intersect(horz[1].first, horz[1].second, vert[1].first, vert[1].second, quad[2])
            || !intersect(horz[1].first, horz[1].second, vert[0].first, vert[0].second, quad[3]))
            return false;
        // Lines that meet between the other two give a crossed outline, which is refused here.
        if (!convex(quad)) return false;
        rectangleTargets(quad, from, to);
        return true;
    }
    }
    return false;
}

bool isHomographyUsable(const Matrix3& h, cv::Size2d frame)
{
    // The Jacobian's determinant is det(H) / w^3: its sign and size follow w alone.
    const double cx = 0.5 * frame.width, cy = 0.5 * frame.height;
    auto w = [&h](double x, double y) { return h(2, 0) * x + h(2, 1) * y + h(2, 2); };
    const double wc = w(cx, cy);
    // A determinant and w of the same sign mean that the picture is not mirrored. The negated test
    // also refuses a NaN.
    if (!(std::abs(wc) > 0) || cv::determinant(h) * wc <= 0) return false;
    const double xs[2] = {0.0, frame.width}, ys[2] = {0.0, frame.height};
    for (double x : xs)
        for (double y : ys) {
            // w is linear in x and y, so its extremes over the frame lie at the corners. A ratio
            // of 2 shrinks areas to 1/8 of the centre's; zero or less means the horizon reaches
            // the frame.
            const double ratio = w(x, y) / wc;
            if (!(ratio > 0) || ratio > 2.0) return false;
        }
    return true;
}

bool isPointsConfigurationValid(KeystoningTool tool, const std::vector<Point>& pts, cv::Size2d frame)
{
    std::vector<Point> from, to;
    if (!keystoningTargets(tool, pts, from, to)) return false;
    Point origin(0, 0);
    if (frame.width <= 0 || frame.height <= 0) {
        double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
        for (const Point& p : pts) { x0 = std::min(x0, p.x); y0 = std::min(y0, p.y); x1 = std::max(x1, p.x); y1 = std::max(y1, p.y); }
        // Points from x = 100 to 200 give a width of 200 starting at 50. The minimum of 1 keeps a
        // flat set of points from making an empty frame.
        frame = cv::Size2d(std::max(2 * (x1 - x0), 1.0), std::max(2 * (y1 - y0), 1.0));
        origin = Point(0.5 * (x0 + x1) - 0.5 * frame.width, 0.5 * (y0 + y1) - 0.5 * frame.height);
    }
    if (tool == KeystoningTool::Parallel) {
        Point meet;
        // The targets are parallel, so the point where the lines meet is sent to infinity and must
        // not lie in the frame. Lines already parallel have none.
        if (intersect(pts[0], pts[1], pts[2], pts[3], meet)) {
            const Point m = meet - origin;
            if (m.x >= 0 && m.y >= 0 && m.x <= frame.width && m.y <= frame.height) return false;
        }
    }
    // The usability check measures from (0, 0), so the frame's origin is added before the
    // homography applies.
    const Matrix3 h = solveHomography(from, to) * translation(origin.x, origin.y);
    return isHomographyUsable(h, frame);
}

std::shared_ptr<PerspectiveStage> buildPerspective(const PerspectiveSettings& s, cv::Size frame, cv::Size maxSize,
                                                   bool* pointsUsed)
{
    const double cx = 0.5 * frame.width, cy = 0.5 * frame.height;
    const double h = s.blending;
    Matrix3 m = s.previous;
    bool used = false;
    if (s.hasPoints && h != 0.0) {
        std::vector<Point> from, to;
        if (keystoningTargets(s.tool, s.points, from, to)) {
            // Blending moves the targets, not the matrix entries: at 0.5 each corner goes half its
            // way and the homography is solved for that.
            for (size_t i = 0; i < to.size(); ++i) to[i] = from[i] + (to[i] - from[i]) * h;
            const Matrix3 hp = solveHomography(from, to);
            // Refused points leave the matrix as it was, and the other settings still apply.
            if (isHomographyUsable(hp, cv::Size2d(frame))) {
                m = hp * m;
                used = true;
            }
        }
    }
    if (pointsUsed) *pointsUsed = used;
    // Virtual camera tilts about the axes through the centre. The signs make the two sliders turn
    // into each other with the picture: after a quarter turn clockwise, Up/Down v is Left/Right v
    // of the unrotated picture and Left/Right v is Up/Down -v, as the keystoning palette sends them.
    if (s.upDown != 0.0 || s.leftRight != 0.0) {
        const double f = s.focal > 0 ? s.focal : std::hypot(cx, cy);
        const Matrix3 K(f, 0, cx, 0, f, cy, 0, 0, 1);
        // A slider at 100 tilts by 30 degrees, at 125 by 37.5.
        const double a = s.upDown / 100.0 * 30.0 * kDeg, b = -s.leftRight / 100.0 * 30.0 * kDeg;
        const Matrix3 rx(1, 0, 0, 0, std::cos(a), -std::sin(a), 0, std::sin(a), std::cos(a));
        const Matrix3 ry(std::cos(b), 0, std::sin(b), 0, 1, 0, -std::sin(b), 0, std::cos(b));
        // K.inv() turns pixels into viewing rays, which are tilted up/down, then left/right, and
        // projected back.
        m = K * ry * rx * K.inv() * m;
    }
    if (s.keepCenter) {
        // Done before the horizon and scale, which both work about the centre and so leave it in
        // place.
        const Point c = applyHomography(m, Point(cx, cy));
        if (!isFar(c)) m = translation(cx - c.x, cy - c.y) * m;
    }
    if (s.horizon != 0.0) {
        const double a = s.horizon * kDeg;
        const Matrix3 r(std::cos(a), -std::sin(a), 0, std::sin(a), std::cos(a), 0, 0, 0, 1);
        m = translation(cx, cy) * r * translation(-cx, -cy) * m;
    }
    // The horizon module reads the corrected frame by multiplying with (kx, ky): the engine divides.
    const double hs = s.scaleBlending;
    if (hs != 0.0 && (s.hvRatio != 0.0 || s.scale != 100.0) && s.scale > 0) {
        double r = std::abs(s.hvRatio) / 100.0 + 1.0;
        if (s.hvRatio < 0) r = 1.0 / r;
        // The blending mixes reciprocals: scale 200 at 0.5 gives 0.75, an enlargement of 1.33 and
        // not 1.5.
        const double kx = 100.0 * hs / s.scale + 1.0 - hs;
        const double ky = 100.0 * hs / (r * s.scale) + 1.0 - hs;
        if (kx > 0 && ky > 0) {
            const Matrix3 sc(1.0 / kx, 0, 0, 0, 1.0 / ky, 0, 0, 0, 1);
            m = translation(cx, cy) * sc * translation(-cx, -cy) * m;
        }
    }
    // Without this a multiple of the identity would not be recognised as neutral below.
    m = m * (1.0 / m(2, 2));
    if (cv::norm(cv::Mat(m - Matrix3::eye()), cv::NORM_INF) < 1e-12) return nullptr;

    auto stage = std::make_shared<PerspectiveStage>();
    stage->inputSize = frame;
    if (s.keepOriginalSize) {
        stage->outputSize = frame;
    } else {
        double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
        bool bounded = true;
        const int n = 16;
        for (int i = 0; i <= n && bounded; ++i) {
            const double t = double(i) / n;
            const Point border[4] = {Point(t * frame.width, 0), Point(t * frame.width, frame.height),
                                     Point(0, t * frame.height), Point(frame.width, t * frame.height)};
            for (const Point& b : border) {
                const Point q = applyHomography(m, b);
                // One border sample behind the horizon leaves the picture without finite bounds;
                // the canvas then takes the maximum size about the mapped centre.
                if (isFar(q)) { bounded = false; break; }
                x0 = std::min(x0, q.x); y0 = std::min(y0, q.y); x1 = std::max(x1, q.x); y1 = std::max(y1, q.y);
            }
        }
        const Point c = applyHomography(m, Point(cx, cy));
        if (!bounded) { x0 = c.x - 0.5 * maxSize.width; x1 = c.x + 0.5 * maxSize.width; y0 = c.y - 0.5 * maxSize.height; y1 = c.y + 0.5 * maxSize.height; }
        // Each axis is limited on its own, so one may be cut while the other keeps its full
        // extent.
        if (x1 - x0 > maxSize.width) { x0 = c.x - 0.5 * maxSize.width; x1 = c.x + 0.5 * maxSize.width; }
        if (y1 - y0 > maxSize.height) { y0 = c.y - 0.5 * maxSize.height; y1 = c.y + 0.5 * maxSize.height; }
        stage->outputSize = cv::Size(std::max(1, int(std::lround(x1 - x0))), std::max(1, int(std::lround(y1 - y0))));
        // Moves the box's top left corner to (0, 0), and must precede the inversion so that both
        // directions agree.
        m = translation(-x0, -y0) * m;
    }
    stage->forwardMatrix = m;
    Matrix3 inv = m.inv();
    stage->backward = inv * (1.0 / inv(2, 2));
    return stage;
}

} // namespace Geometry
} // namespace Zyx
