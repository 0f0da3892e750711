/*
 * Reads a lens calibration from a JSON file and answers three questions about it: which distortion
 * applies at a focal length, how many pixels its radius 1 spans in an image, and whether an image
 * fits its camera. Load checks each distortion entry with the radius formula and sorts them by
 * focal length, an order the lookup depends on. The radius formulas work on normalised radii;
 * NormalizationRadius supplies the scale to pixels.
 */
#include "ZyxCorrectionEngine/CalibrationModule.h"

#include <opencv2/core.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>

namespace Zyx {

namespace {
// A missing node or one of another type reads as empty, so optional fields need no checks of their
// own.
std::string readText(const cv::FileNode& n)
{
    return (!n.empty() && n.isString()) ? std::string(n) : std::string();
}

double readNumber(const cv::FileNode& n, double fallback = 0.0)
{
    return (!n.empty() && (n.isReal() || n.isInt())) ? double(n) : fallback;
}

std::string lowerTrimmed(const std::string& s)
{
    std::string t;
    // The cast matters: std::tolower is undefined for negative char values, which non-ASCII bytes
    // can be.
    for (char c : s) t += char(std::tolower(static_cast<unsigned char>(c)));
    const auto b = t.find_first_not_of(" \t\r\n");
    const auto e = t.find_last_not_of(" \t\r\n");
    return b == std::string::npos ? std::string() : t.substr(b, e - b + 1);
}

bool knownModel(const std::string& m) { return m == "poly3" || m == "poly5" || m == "ptlens"; }

// The radius the lens records for the corrected radius ru (both normalised).
double recordedRadius(const CalibrationModule::Distortion& d, double ru)
{
    // This model leaves radius 1 in place. With k1 = -0.02 and ru = 0.5 the factor is 1.02 - 0.005
    // = 1.015, giving 0.5075.
    if (d.model == "poly3") return ru * (1.0 - d.k1 + d.k1 * ru * ru);
    if (d.model == "poly5") return ru * (1.0 + d.k1 * ru * ru + d.k2 * ru * ru * ru * ru);
    // The remaining case is "ptlens", since Load checks knownModel first. Its constant term also
    // keeps radius 1 in place.
    return ru * (d.a * ru * ru * ru + d.b * ru * ru + d.c * ru + 1.0 - d.a - d.b - d.c);
}

// A model the picture survives: within the normalisation circle it keeps radii in order and never
// stretches one past twice or half its length. Modules come from outside; coefficients such as 1e300
// would otherwise leave a black picture.
bool usableModel(const CalibrationModule::Distortion& d)
{
    constexpr int kSteps = 256;
    double previous = 0.0;
    for (int i = 1; i <= kSteps; ++i) {
        const double ru = double(i) / kSteps;
        const double rd = recordedRadius(d, ru);
        // Order and length are separate tests: poly5 with k1 = -0.5 and k2 = 0 stays above half
        // length but turns back near ru = 0.82 and fails. Written as !(rd > previous), the order
        // test fails for equal radii too.
        if (!std::isfinite(rd) || !(rd > previous) || rd < 0.5 * ru || rd > 2.0 * ru) return false;
        previous = rd;
    }
    return true;
}
} // namespace

CalibrationModule::CalibrationModule(const std::string& path) : m_path(path) {}

bool CalibrationModule::Load()
{
    m_loaded = false;
    // Opened at its end so that tellg gives the size.
    std::ifstream file(m_path, std::ios::binary | std::ios::ate);
    if (!file) return false;
    // The size first: a file past the bound is never read into memory.
    const std::streamoff size = file.tellg();
    // Also covers an empty file and the -1 tellg returns on failure.
    if (size <= 0 || size > kMaxFileBytes) return false;
    file.seekg(0);
    std::string text(size_t(size), '\0');
    if (!file.read(&text[0], size)) return false;
    try {
        // The MEMORY flag makes OpenCV parse the text itself instead of taking it as a file name.
        // Parse errors arrive as cv::Exception and end in false.
        cv::FileStorage fs(text, cv::FileStorage::READ | cv::FileStorage::MEMORY | cv::FileStorage::FORMAT_JSON);
        if (!fs.isOpened()) return false;
        const cv::FileNode root = fs.root();
        if (readText(root["format"]) != "zyx-calibration-module") return false;
        m_id = readText(root["id"]);
        if (m_id.empty()) return false;
        const cv::FileNode camera = root["camera"], lens = root["lens"];
        m_cameraMaker = readText(camera["maker"]);
        m_cameraModel = readText(camera["model"]);
        m_width = int(readNumber(camera["width"]));
        m_height = int(readNumber(camera["height"]));
        m_lensMaker = readText(lens["maker"]);
        m_lensModel = readText(lens["model"]);
        m_cropFactor = std::max(0.0, readNumber(lens["cropFactor"]));
        m_aspectRatio = std::max(0.0, readNumber(lens["aspectRatio"]));
        // Stored as long side over short side: 0.5 becomes 2. Zero stays and means not given.
        if (m_aspectRatio > 0 && m_aspectRatio < 1) m_aspectRatio = 1 / m_aspectRatio;
        m_diagonal = readText(root["normalization"]) == "diagonal";
        m_distortions.clear();
        const cv::FileNode list = root["distortion"];
        // A module without this list still loads, but then has no distortion to offer.
        if (list.isSeq()) {
            for (const cv::FileNode& d : list) {
                Distortion c;
                c.focal = readNumber(d["focal"]);
                c.model = readText(d["model"]);
                c.k1 = readNumber(d["k1"]);
                c.k2 = readNumber(d["k2"]);
                c.a = readNumber(d["a"]);
                c.b = readNumber(d["b"]);
                c.c = readNumber(d["c"]);
                // One bad entry rejects the whole module. A missing focal length reads as 0 and
                // fails here.
                if (!(c.focal > 0) || !knownModel(c.model) || !usableModel(c)) return false;
                m_distortions.push_back(c);
            }
        }
        std::sort(m_distortions.begin(), m_distortions.end(),
                  [](const Distortion& a, const Distortion& b) { return a.focal < b.focal; });
    } catch (const cv::Exception&) {
        return false;
    }
    m_loaded = true;
    return true;
}

bool CalibrationModule::GetDistortionForFocalLength(double focal, Distortion* out) const
{
    if (m_distortions.empty() || !out) return false;
    const auto& d = m_distortions;
    // An unknown focal length (0, negative or NaN) takes the shortest entry. Nothing is
    // extrapolated beyond either end.
    if (!(focal > 0) || focal <= d.front().focal) { *out = d.front(); return true; }
    if (focal >= d.back().focal) { *out = d.back(); return true; }
    // Stops in range because focal lies below the last entry. The entry before is strictly
    // shorter, so the division below never meets 0, even with duplicate focal lengths.
    size_t i = 1;
    while (d[i].focal < focal) ++i;
    const Distortion &lo = d[i - 1], &hi = d[i];
    // Coefficients of different models cannot be blended, so the nearer entry is used whole; a tie
    // takes the longer one.
    if (lo.model != hi.model) {
        *out = (focal - lo.focal < hi.focal - focal) ? lo : hi;
        return true;
    }
    // For entries at 20 and 40 and a focal length of 25, t is 0.25; k1 of -0.04 and 0 gives -0.03.
    const double t = (focal - lo.focal) / (hi.focal - lo.focal);
    Distortion r = lo;
    r.focal = focal;
    r.k1 = lo.k1 + t * (hi.k1 - lo.k1);
    r.k2 = lo.k2 + t * (hi.k2 - lo.k2);
    r.a = lo.a + t * (hi.a - lo.a);
    r.b = lo.b + t * (hi.b - lo.b);
    r.c = lo.c + t * (hi.c - lo.c);
    *out = r;
    return true;
}

double CalibrationModule::NormalizationRadius(int width, int height, double imageCropFactor) const
{
    const double w = std::max(1, width), h = std::max(1, height);
    const double diagonal = std::hypot(w, h);
    if (m_diagonal) return 0.5 * diagonal;
    // With either crop factor unknown, radius 1 is half the image's shorter side: 2000 for
    // 6000x4000.
    if (!(m_cropFactor > 0) || !(imageCropFactor > 0)) return 0.5 * std::min(w, h);
    // Half the calibration sensor's shorter side in millimetres, and the image's pixels per millimetre.
    const double aspect = m_aspectRatio > 0 ? m_aspectRatio : 1.5;
    const double fullFrameDiagonal = std::hypot(36.0, 24.0);
    const double halfShortMm = 0.5 * fullFrameDiagonal / m_cropFactor / std::sqrt(1.0 + aspect * aspect);
    // Calibrated at crop factor 1 and aspect 1.5, halfShortMm is 12. A 6000x4000 image at crop
    // factor 1.5 has 250 pixels per millimetre, so radius 1 is 3000 pixels.
    const double pixelsPerMm = diagonal / (fullFrameDiagonal / imageCropFactor);
    return halfShortMm * pixelsPerMm;
}

bool CalibrationModule::ValidateImageWithSizeTolerance(const Exif& exif, int longSide, int shortSide, int tolerance) const
{
    if (!m_loaded) return false;
    const std::string maker = lowerTrimmed(exif.GetValue(Exif::kMetaDataMakerKey).AsString());
    const std::string model = lowerTrimmed(exif.GetValue(Exif::kMetaDataModelKey).AsString());
    // Names are compared only when both sides have one; a blank on either side passes.
    if (!maker.empty() && !m_cameraMaker.empty() && maker != lowerTrimmed(m_cameraMaker)) return false;
    if (!model.empty() && !m_cameraModel.empty() && model != lowerTrimmed(m_cameraModel)) return false;
    // A module without a sensor size fits images of every size.
    if (m_width <= 0 || m_height <= 0) return true;
    const int sensorLong = std::max(m_width, m_height), sensorShort = std::min(m_width, m_height);
    // Sorting the sides makes portrait and landscape equal: 4000x6000 fits a 6000x4000 sensor.
    const int l = std::max(longSide, shortSide), s = std::min(longSide, shortSide);
    const int tol = std::max(0, tolerance);
    return std::abs(l - sensorLong) <= tol && std::abs(s - sensorShort) <= tol;
}

} // namespace Zyx
