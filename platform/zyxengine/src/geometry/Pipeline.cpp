#include "Pipeline.h"

#include <algorithm>
#include <cmath>

namespace Zyx {
namespace Geometry {

struct Pipeline::AutoCrop {
    std::mutex mutex;
    bool done = false;
    cv::Size frame;
    double ratio = -1.0;
    size_t stages = 0;
    cv::Rect2d rect;  // normalised; empty when none was found
};

double defaultFocal(cv::Size image)
{
    return 24.0 / 43.27 * std::hypot(double(image.width), double(image.height));
}

QuarterTurnStage::QuarterTurnStage(cv::Size in, int t) : turns(((t % 4) + 4) % 4)
{
    inputSize = in;
    outputSize = (turns % 2) ? cv::Size(in.height, in.width) : in;
}

Point QuarterTurnStage::inverse(const Point& p) const
{
    const double W = inputSize.width, H = inputSize.height;
    switch (turns) {
    case 1: return Point(p.y, H - p.x);
    case 2: return Point(W - p.x, H - p.y);
    case 3: return Point(W - p.y, p.x);
    default: return p;
    }
}

Point QuarterTurnStage::forward(const Point& p) const
{
    const double W = inputSize.width, H = inputSize.height;
    switch (turns) {
    case 1: return Point(H - p.y, p.x);
    case 2: return Point(W - p.x, H - p.y);
    case 3: return Point(p.y, W - p.x);
    default: return p;
    }
}

void Pipeline::add(StagePtr s) { m_output = s->outputSize; m_stages.push_back(std::move(s)); }

namespace {
// A manual crop of a fixed ratio, as fractions of the frame, on a frame whose proportions are no longer
// those the fractions were taken on (a lens or volume correction changed them later): the rectangle
// shrinks about its centre to the ratio. Within 0.5 % it is left alone; the preview the fractions were
// taken on rounds its size, and a crop drawn to the ratio keeps the size its label showed.
cv::Rect2d keptToRatio(const cv::Rect2d& n, cv::Size frame, double ratio)
{
    double w = n.width * frame.width, h = n.height * frame.height;
    if (!(ratio > 0) || !(w > 0) || !(h > 0) || std::abs(w / h / ratio - 1.0) <= 0.005)
        return n;
    const double cx = (n.x + n.width / 2) * frame.width, cy = (n.y + n.height / 2) * frame.height;
    if (w > h * ratio)
        w = h * ratio;
    else
        h = w / ratio;
    return cv::Rect2d((cx - w / 2) / frame.width, (cy - h / 2) / frame.height, w / frame.width, h / frame.height);
}

// Whether the point of the perspective canvas shows the picture: it lands on the input, clear of its edge
// pixels by the margin.
bool onPicture(const Pipeline& p, size_t throughPerspective, const Point& q, double margin)
{
    const cv::Size input = p.inputSize();
    const Point s = p.inverseUpTo(throughPerspective, q);
    return !isFar(s) && s.x >= margin && s.y >= margin && s.x <= input.width - margin
        && s.y <= input.height - margin;
}

// A manual crop that the user placed on the picture, on a canvas where a later correction (a lens or volume
// correction, a perspective changed again) moved the picture's edge under it: the largest part of it, at
// its ratio, that stays on the picture, found as the automatic crop is found. A rectangle whose border is
// still on the picture is left as it is; the saved pixels' centres lie within that border, so none of
// them is fill.
cv::Rect2d keptOnPicture(const Pipeline& p, size_t throughPerspective, const cv::Rect2d& n, cv::Size frame,
                         double ratio)
{
    const cv::Rect2d r(n.x * frame.width, n.y * frame.height, n.width * frame.width, n.height * frame.height);
    if (!(r.width > 0) || !(r.height > 0)) return n;
    const int samples = 1024;
    bool whole = true;
    for (int i = 0; i <= samples && whole; ++i) {
        const double a = double(i) / samples;
        for (const Point& q : {Point(r.x + a * r.width, r.y), Point(r.x + a * r.width, r.y + r.height),
                               Point(r.x, r.y + a * r.height), Point(r.x + r.width, r.y + a * r.height)})
            whole = whole && onPicture(p, throughPerspective, q, -1e-6);
    }
    if (whole) return n;
    auto inside = [&p, throughPerspective](const Point& q) { return onPicture(p, throughPerspective, q, 0.5); };
    const cv::Rect2d k = largestInscribedRect(r, ratio > 0 ? ratio : r.width / r.height, inside);
    if (!(k.width > 0 && k.height > 0)) return n;
    return cv::Rect2d(k.x / frame.width, k.y / frame.height, k.width / frame.width, k.height / frame.height);
}
} // namespace

Pipeline::Pipeline(const CorrectionSettings& s, cv::Size input) : m_input(input), m_output(input)
{
    const cv::Size maxSize(std::max(1, int(std::lround(input.width * s.maxSizePercent / 100.0))),
                           std::max(1, int(std::lround(input.height * s.maxSizePercent / 100.0))));
    const double halfDiagonal = 0.5 * std::hypot(double(input.width), double(input.height));
    const LensSettings& lens = s.lens;
    const bool fisheye = lens.type == LensSettings::Fisheye && lens.intensity != 0.0;
    // One focal length for every stage. Without EXIF focal length: after a fisheye correction the one that
    // gives a full-frame fisheye a 180 degree diagonal, else a 24 mm equivalent.
    double focal = s.focal > 0 ? s.focal : (fisheye ? halfDiagonal / (M_PI / 2) : defaultFocal(input));
    // A stage that zooms its content hands the next stage a frame whose pixels are 1/zoom of its own model's.
    auto addCentred = [this, &focal](const std::shared_ptr<CentredStage>& stage) {
        focal /= stage->zoom;
        add(stage);
    };

    // 1. Lens distortion.
    if (lens.type != LensSettings::None && lens.intensity != 0.0) {
        RadialFunction f;
        switch (lens.type) {
        case LensSettings::Barrel: f = barrelFunction(lens.intensity, halfDiagonal); break;
        case LensSettings::Pincushion: f = pincushionFunction(lens.intensity, halfDiagonal); break;
        case LensSettings::Fisheye: f = fisheyeFunction(lens.intensity, focal); break;
        case LensSettings::Calibrated:
            f = calibratedFunction(lens.model, lens.intensity, lens.normRadius > 0 ? lens.normRadius : halfDiagonal);
            break;
        case LensSettings::None: break;
        }
        if (lens.type != LensSettings::Calibrated || lens.model.kind != LensModel::None) {
            auto stage = std::make_shared<RadialStage>(f);
            stage->inputSize = m_output;
            stage->fitCanvas(s.keepEntireImage, s.keepRatio, maxSize);
            addCentred(stage);
        }
    }
    // 2. Volume deformation.
    const VolumeSettings& v = s.volume;
    if (v.type == VolumeSettings::Cylindrical && (v.horizontal != 0.0 || v.vertical != 0.0)) {
        auto stage = std::make_shared<SeparableStage>(cylindricalFunction(v.horizontal / 100.0, focal),
                                                      cylindricalFunction(v.vertical / 100.0, focal));
        stage->inputSize = m_output;
        stage->fitCanvas(s.keepEntireImage, s.keepRatio, maxSize);
        addCentred(stage);
    } else if (v.type == VolumeSettings::Spherical && v.radial != 0.0) {
        auto stage = std::make_shared<RadialStage>(sphericalFunction(v.radial / 200.0, focal));
        stage->inputSize = m_output;
        stage->fitCanvas(s.keepEntireImage, s.keepRatio, maxSize);
        addCentred(stage);
    }
    m_pointsFrame = m_output;
    // 3. Perspective and horizon.
    if (s.keystoningActive) {
        PerspectiveSettings p = s.perspective;
        for (Point& pt : p.points) pt = Point(pt.x * m_output.width, pt.y * m_output.height);
        if (p.focal <= 0) p.focal = focal;
        const auto stage = buildPerspective(p, m_output, maxSize, &m_pointsUsed);
        // Reported whenever keystoning is on, the identity included, so callers learn that it was computed;
        // but not when points were given and refused: the homography would claim a correction not made.
        m_hasHomography = !(p.hasPoints && p.blending != 0.0 && !m_pointsUsed);
        if (stage) {
            m_homForward = stage->forwardMatrix;
            m_homBackward = stage->backward;
            add(stage);
        }
    }
    const size_t throughPerspective = m_stages.size();
    const cv::Size frame3 = m_output;
    // 4. Crop.
    if (s.crop.automatic) {
        double ratio = s.crop.ratio;
        if (ratio == 0.0) ratio = double(input.width) / input.height;
        if (ratio < 0) ratio = -1.0;
        m_autoCrop = std::make_shared<AutoCrop>();
        m_autoCrop->frame = frame3;
        m_autoCrop->ratio = ratio;
        m_autoCrop->stages = throughPerspective;
    }
    if (!s.crop.automatic) {
        // Found whether the crop is shown or not: the crop tool shows the whole picture and, on it, the
        // rectangle as it is kept.
        // The ratio is the picture's as shown, turned by the quarter turns after the crop; "preserve"
        // (0) is the opened picture's.
        const bool turned = (((s.quarterTurns % 4) + 4) % 4) % 2 != 0;
        const double ratio = s.crop.ratio == 0.0 ? double(input.width) / input.height
            : turned && s.crop.ratio > 0       ? 1.0 / s.crop.ratio
                                               : s.crop.ratio;
        m_keptCrop = keptToRatio(s.crop.rect, frame3, ratio);
        if (s.crop.keepInside && throughPerspective > 0)
            m_keptCrop = keptOnPicture(*this, throughPerspective, m_keptCrop, frame3, ratio);
    }
    if (s.crop.active) {
        const cv::Rect2d n = s.crop.automatic ? (hasAutoCrop() ? autoCropRect() : cv::Rect2d(0, 0, 1, 1)) : m_keptCrop;
        if (n.width > 0 && n.height > 0 && std::isfinite(n.x) && std::isfinite(n.y)) {
            const double x = n.x * frame3.width, y = n.y * frame3.height;
            const int w = std::max(1, int(std::lround(n.width * frame3.width)));
            const int h = std::max(1, int(std::lround(n.height * frame3.height)));
            if (std::abs(x) > 1e-9 || std::abs(y) > 1e-9 || w != frame3.width || h != frame3.height) {
                auto stage = std::make_shared<ShiftStage>();
                stage->inputSize = frame3;
                stage->outputSize = cv::Size(w, h);
                stage->offset = Point(x, y);
                add(stage);
            }
        }
    }
    // 5. Quarter turns.
    if (((s.quarterTurns % 4) + 4) % 4 != 0) add(std::make_shared<QuarterTurnStage>(m_output, s.quarterTurns));
    // Print size: the whole output fitted into the asked size.
    if (s.fitInto.width > 0 && s.fitInto.height > 0) {
        const double k = std::min(double(s.fitInto.width) / m_output.width, double(s.fitInto.height) / m_output.height);
        const cv::Size out(std::max(1, int(std::lround(m_output.width * k))), std::max(1, int(std::lround(m_output.height * k))));
        if (out != m_output) {
            auto stage = std::make_shared<ScaleStage>();
            stage->inputSize = m_output;
            stage->outputSize = out;
            stage->sx = double(out.width) / m_output.width;
            stage->sy = double(out.height) / m_output.height;
            add(stage);
        }
    }
}


namespace {
cv::Rect2d findAutoCrop(const Pipeline& p, cv::Size frame3, double ratio, size_t throughPerspective)
{
    if (throughPerspective == 0) {
        if (ratio < 0 || std::abs(ratio - double(frame3.width) / frame3.height) < 1e-9)
            return cv::Rect2d(0, 0, 1, 1);
        // Nothing bends the picture: the largest rectangle of the ratio is centred and reaches two opposite
        // edges. The search below keeps clear of the edge pixels and would lose one in each direction.
        const double w = std::min(double(frame3.width), frame3.height * ratio);
        const double h = w / ratio;
        return cv::Rect2d((frame3.width - w) / 2 / frame3.width, (frame3.height - h) / 2 / frame3.height,
                          w / frame3.width, h / frame3.height);
    }
    // Clear of the picture's edge pixels by half a pixel.
    auto inside = [&p, throughPerspective](const Point& q) { return onPicture(p, throughPerspective, q, 0.5); };
    const cv::Rect2d r = largestInscribedRect(frame3, ratio, inside);
    if (!(r.width > 0 && r.height > 0)) return cv::Rect2d();
    return cv::Rect2d(r.x / frame3.width, r.y / frame3.height, r.width / frame3.width, r.height / frame3.height);
}
} // namespace

bool Pipeline::hasAutoCrop() const
{
    const cv::Rect2d r = autoCropRect();
    return r.width > 0 && r.height > 0;
}

cv::Rect2d Pipeline::autoCropRect() const
{
    if (!m_autoCrop) return cv::Rect2d();
    std::lock_guard<std::mutex> lock(m_autoCrop->mutex);
    if (!m_autoCrop->done) {
        m_autoCrop->rect = findAutoCrop(*this, m_autoCrop->frame, m_autoCrop->ratio, m_autoCrop->stages);
        m_autoCrop->done = true;
    }
    return m_autoCrop->rect;
}

Point Pipeline::inverseUpTo(size_t count, const Point& p) const
{
    Point q = p;
    for (size_t i = std::min(count, m_stages.size()); i-- > 0;) {
        q = m_stages[i]->inverse(q);
        if (isFar(q)) return farPoint();
    }
    return q;
}

Point Pipeline::inverse(const Point& p) const { return inverseUpTo(m_stages.size(), p); }

Point Pipeline::forward(const Point& p) const
{
    Point q = p;
    for (const StagePtr& s : m_stages) {
        q = s->forward(q);
        if (isFar(q)) return farPoint();
    }
    return q;
}

int Pipeline::pureQuarterTurns() const
{
    if (m_stages.size() != 1) return -1;
    auto* t = dynamic_cast<const QuarterTurnStage*>(m_stages.front().get());
    return t ? t->turns : -1;
}

namespace {
// Half height t of the largest rectangle of ratio r centred on c that the test accepts.
bool rectFits(const Point& c, double r, double t, int n, const std::function<bool(const Point&)>& inside)
{
    const double w = t * r;
    for (int i = 0; i <= n; ++i) {
        const double a = -1.0 + 2.0 * i / n;
        if (!inside(Point(c.x + a * w, c.y - t)) || !inside(Point(c.x + a * w, c.y + t))
            || !inside(Point(c.x - w, c.y + a * t)) || !inside(Point(c.x + w, c.y + a * t)))
            return false;
    }
    return true;
}

double largestHalfHeight(const Point& c, double r, double tMax, const std::function<bool(const Point&)>& inside)
{
    auto fits = [&](double t) { return rectFits(c, r, t, 32, inside); };
    if (!inside(c)) return 0.0;
    double lo = 0.0, hi = tMax;
    if (fits(hi)) return hi;
    for (int i = 0; i < 40 && hi - lo > 0.05; ++i) {
        const double mid = 0.5 * (lo + hi);
        if (fits(mid)) lo = mid; else hi = mid;
    }
    return lo;
}
} // namespace

cv::Rect2d largestInscribedRect(cv::Size frame, double ratio, const std::function<bool(const Point&)>& inside)
{
    return largestInscribedRect(cv::Rect2d(0, 0, frame.width, frame.height), ratio, inside);
}

cv::Rect2d largestInscribedRect(const cv::Rect2d& bounds, double ratio, const std::function<bool(const Point&)>& inside)
{
    const bool freeRatio = ratio <= 0;
    const Point c0(bounds.x + 0.5 * bounds.width, bounds.y + 0.5 * bounds.height);
    // Pattern search over the centre (and the ratio when free), starting at the bounds' centre.
    double cx = c0.x, cy = c0.y, lr = freeRatio ? std::log(bounds.width / bounds.height) : std::log(ratio);
    auto area = [&](double x, double y, double l, double* tOut) {
        const double r = std::exp(l);
        // Stay within the bounds: the rectangle never reaches beyond the canvas.
        const double tMax = std::min({y - bounds.y, bounds.y + bounds.height - y, (x - bounds.x) / r,
                                      (bounds.x + bounds.width - x) / r});
        if (tMax <= 0) { if (tOut) *tOut = 0; return 0.0; }
        const double t = largestHalfHeight(Point(x, y), r, tMax, inside);
        if (tOut) *tOut = t;
        return 4.0 * t * t * r;
    };
    double best = area(cx, cy, lr, nullptr);
    double step = 0.1 * std::min(bounds.width, bounds.height);
    double lstep = freeRatio ? 0.2 : 0.0;
    const double minStep = 0.25;
    for (int iter = 0; iter < 200 && step > minStep; ++iter) {
        bool improved = false;
        const double moves[8][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}, {1, 1, 0}, {-1, -1, 0}};
        for (const auto& m : moves) {
            if (m[2] != 0 && lstep == 0) continue;
            const double x = cx + m[0] * step, y = cy + m[1] * step, l = lr + m[2] * lstep;
            const double a = area(x, y, l, nullptr);
            if (a > best * (1 + 1e-9)) { best = a; cx = x; cy = y; lr = l; improved = true; break; }
        }
        if (!improved) { step *= 0.5; lstep *= 0.5; }
    }
    double t = 0;
    area(cx, cy, lr, &t);
    if (t <= 0) return cv::Rect2d();
    const double r = std::exp(lr);
    // Sparse border samples may miss a curved edge between them: confirm densely.
    while (t > 0.5 && !rectFits(Point(cx, cy), r, t, 1024, inside)) t *= 0.998;
    return cv::Rect2d(cx - t * r, cy - t, 2 * t * r, 2 * t);
}

} // namespace Geometry
} // namespace Zyx
