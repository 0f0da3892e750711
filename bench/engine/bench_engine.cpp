// Speed and memory of the correction engine on a 24-megapixel picture, against a bare OpenCV remap.
// Prints its figures; the goals: full resolution <= 1.5x the reference remap, a ~1600 px preview
// <= 1/10 of the full resolution, peak memory < 3x the input picture.
#include <ZyxCorrectionEngine/ZyxCorrectionEngine.h>

#include "geometry/Resampler.h"
#include <ZyxFramework/OpenCVBridge.h>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using namespace Zyx;

namespace {
// Milliseconds on the steady clock, which never runs backwards. Its zero point is arbitrary, so
// only the difference of two readings means anything.
double now()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Reads the kernel's high-water mark of resident memory. The mark does not fall when memory is
// freed, so a reading covers everything the process did before it, and the place of each call in
// main decides what it counts. Without such a line in /proc the result is -1.
long peakKiB()
{
    std::ifstream f("/proc/self/status");
    std::string line;
    // The label is 6 characters long; stol skips the blanks after it and stops at the unit.
    while (std::getline(f, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// The fastest run, in milliseconds, since other load can only slow a run down. With no runs the
// start value of 1e300 comes back.
template <class F>
double best(int runs, F f)
{
    double b = 1e300;
    for (int i = 0; i < runs; ++i) {
        const double t0 = now();
        f();
        b = std::min(b, now() - t0);
    }
    return b;
}
} // namespace

// The order of the steps matters for the memory figures: the picture is filled before the first
// reading, and the reference's large buffers come after the second. The goals are only printed
// beside the figures; the exit code is 0 either way.
int main(int argc, char** argv)
{
    // --strong: a steeper keystone at full blending, whose output canvas outgrows the input.
    const bool strong = argc > 1 && std::string(argv[1]) == "--strong";
    // Corners in order around the quadrilateral, as fractions of the picture. The strong one is
    // 0.4 wide at y = 0.2 and 0.6 at y = 0.8, the moderate one 0.46 and 0.54.
    const std::vector<cv::Point2d> points = strong
        ? std::vector<cv::Point2d>{{0.3, 0.2}, {0.2, 0.8}, {0.8, 0.8}, {0.7, 0.2}}
        : std::vector<cv::Point2d>{{0.27, 0.2}, {0.23, 0.8}, {0.77, 0.8}, {0.73, 0.2}};
    const double blending = strong ? 100.0 : 75.0;
    const int W = 6000, H = 4000;
    Engine::Configuration config;
    Engine::Initialize(config);

    // A picture with detail everywhere: a grid over a smooth colour field.
    PixelData* input = PixelData::Create(kSampleTypeUInt8, kSampleLayoutInterleavedRGB, W, H);
    // The loop fills the picture through this Mat; the reference remap and the pyramid below read
    // the same pixels.
    cv::Mat in = AsMat(*input);
    for (int y = 0; y < H; ++y) {
        cv::Vec3b* row = in.ptr<cv::Vec3b>(y);
        for (int x = 0; x < W; ++x)
            row[x] = ((x % 100) < 3 || (y % 100) < 3) ? cv::Vec3b(20, 20, 20)
                                                     : cv::Vec3b(uchar(x * 255 / W), uchar(y * 255 / H), 128);
    }
    // 6000 x 4000 x 3 bytes make 68.7 MiB.
    const double inputMiB = double(in.total() * in.elemSize()) / (1 << 20);

    Dictionary d;
    d.SetValueForKey("DistortionActive", true);
    d.SetValueForKey("DistortionType", "Barrel");
    d.SetValueForKey("DistortionIntensity", 0.6);
    d.SetValueForKey("AnamorphosisActive", true);
    d.SetValueForKey("AnamorphosisType", "Cylindrical");
    d.SetValueForKey("AnamorphosisHorizontal", 100.0);
    d.SetValueForKey("KeystoningActive", true);
    d.SetValueForKey("KeystoningMode", "Rectangle");
    ValueArray pointValues;
    // Flattened to x, y, x, y: eight numbers for the four corners.
    for (const cv::Point2d& p : points) { pointValues.Append(p.x); pointValues.Append(p.y); }
    d.SetValueForKey("KeystoningPoints", pointValues);
    d.SetValueForKey("KeystoningBlendingIntensity", int(blending));
    d.SetValueForKey("KeystoningHorizon", 2.0);
    d.SetValueForKey("OutputImageMaxSize", 300.0);

    // The input is already written here, so the growth printed as "above start-up" leaves it out.
    const long baseKiB = peakKiB();
    Agent agent(input, Exif());
    Target* full = agent.AddTarget(kCorrectionModeOutput, d, nullptr);
    Target* preview = agent.AddTarget(kCorrectionModePreview, d, nullptr);

    double t0 = now();
    int fw = 0, fh = 0;
    full->ComputeScaledOutputSize(0, &fw, &fh);
    const double prepare = now() - t0;
    PixelData* out = PixelData::Create(kSampleTypeUInt8, kSampleLayoutInterleavedRGB, fw, fh);
    // One run only; the loop beside the reference adds four and keeps the minimum, which makes the
    // printed best of 5.
    double fullMs = best(1, [&] { full->ComputeScaledOutputImage(out, 0, nullptr); });

    // The number of halvings that brings the width nearest to 1600 on a log scale: 6000 gives
    // log2(3.75) = 1.9, so level 2 and about 1500 pixels. A width under 1600 is held at level 0.
    const unsigned level = unsigned(std::max(0L, std::lround(std::log2(fw / 1600.0))));
    int pw = 0, ph = 0;
    preview->ComputeScaledOutputSize(level, &pw, &ph);
    PixelData* small = PixelData::Create(kSampleTypeUInt8, kSampleLayoutInterleavedRGB, pw, ph);
    // Timed apart from the repeats, because the first preview also pays for the pyramid.
    t0 = now();
    preview->ComputeScaledOutputImage(small, level, nullptr);
    const double firstPreview = now() - t0;
    const double previewMs = best(5, [&] { preview->ComputeScaledOutputImage(small, level, nullptr); });
    // Must stay ahead of the reference: its map alone takes 8 bytes per output pixel, and the mark
    // would keep that.
    const long engineKiB = peakKiB();

    // A high-resolution tile: what a 1600 x 1000 view shows at 100 %, from the middle of the output.
    const int tw = std::min(fw, 1600), th = std::min(fh, 1000), tx = (fw - tw) / 2, ty = (fh - th) / 2;
    PixelData* tile = PixelData::Create(kSampleTypeUInt8, kSampleLayoutInterleavedRGB, tw, th);
    // Level 0 through the preview target, so full-resolution pixels with the preview's
    // interpolation.
    const double tileMs = best(5, [&] { preview->ComputeScaledOutputSubImage(tile, 0, tx, ty, tw, th, nullptr); });

    // Reference: a bare bicubic remap of the same size with a map computed beforehand.
    cv::Mat map(fh, fw, CV_32FC2);
    // A turn of 0.03 radians, about 1.7 degrees, around the centre, which puts most source
    // positions between pixels.
    const double c = std::cos(0.03), s = std::sin(0.03);
    for (int y = 0; y < fh; ++y) {
        cv::Vec2f* m = map.ptr<cv::Vec2f>(y);
        for (int x = 0; x < fw; ++x) {
            // Offsets from the centre, scaled from output to input pixels: x = 0 gives u = -3000
            // and x = fw / 2 gives 0.
            const double u = (x - fw / 2.0) * double(W) / fw, v = (y - fh / 2.0) * double(H) / fh;
            m[x] = cv::Vec2f(float(W / 2.0 + c * u - s * v), float(H / 2.0 + s * u + c * v));
        }
    }
    cv::Mat ref(fh, fw, CV_8UC3);
    // Alternate both so that the machine's other load affects them alike.
    double refMs = 1e300;
    for (int i = 0; i < 4; ++i) {
        refMs = std::min(refMs, best(1, [&] { cv::remap(in, ref, map, cv::noArray(), cv::INTER_CUBIC, cv::BORDER_CONSTANT); }));
        fullMs = std::min(fullMs, best(1, [&] { full->ComputeScaledOutputImage(out, 0, nullptr); }));
    }

    // The other way to parallelise: strips one after the other, each resampled by a parallel remap.
    double serialStripsMs = 1e300;
    {
        // The corrections of the dictionary above, given straight to the geometry code without an
        // Agent. Blending is a fraction here, 0.75 where the dictionary takes 75. A change to one
        // set has to be made in the other, or the two timings no longer compare.
        Geometry::CorrectionSettings gs;
        gs.lens.type = Geometry::LensSettings::Barrel;
        gs.lens.intensity = 0.6;
        gs.volume.type = Geometry::VolumeSettings::Cylindrical;
        gs.keystoningActive = true;
        gs.perspective.hasPoints = true;
        gs.perspective.points = points;
        gs.perspective.blending = blending / 100.0;
        gs.perspective.horizon = 2.0;
        const Geometry::Pipeline p(gs, cv::Size(W, H));
        Geometry::Pyramid pyramid(in);
        Geometry::RenderOptions o;
        o.interpolation = cv::INTER_CUBIC;
        o.parallelStrips = false;
        o.stripRows = 400;
        // Sized by this pipeline itself, not by fw and fh, and allocated outside the timing.
        cv::Mat dst(p.outputSize(), CV_8UC3);
        serialStripsMs = best(3, [&] { Geometry::render(p, pyramid, 0, cv::Rect(cv::Point(), dst.size()), dst, o); });
    }

    std::printf("input                     %d x %d RGB 8-bit, %.1f MiB, %d threads\n", W, H, inputMiB, cv::getNumThreads());
    std::printf("corrections               barrel 0.6, cylindrical 100, %s rectangle keystone %.0f%%, horizon 2 deg\n",
                strong ? "strong" : "moderate", blending);
    std::printf("prepare (sizes, canvases) %8.1f ms\n", prepare);
    std::printf("full resolution bicubic   %8.1f ms  (%d x %d; best of 5)\n", fullMs, fw, fh);
    std::printf("reference bicubic remap   %8.1f ms  (same size, map precomputed)\n", refMs);
    std::printf("  ratio full / reference  %8.2f     (goal <= 1.5)\n", fullMs / refMs);
    std::printf("  (400-row strips in turn, each remapped in parallel: %.1f ms)\n", serialStripsMs);
    std::printf("preview level %u bilinear  %8.1f ms  (%d x %d; first one with pyramid %.1f ms)\n", level, previewMs, pw,
                ph, firstPreview);
    std::printf("  ratio preview / full    %8.3f     (goal <= 0.1)\n", previewMs / fullMs);
    std::printf("tile at 100%% bilinear    %8.1f ms  (%d x %d of the full-resolution output; best of 5)\n", tileMs, tw,
                th);
    // A ratio near the pixel share means a tile costs no more per pixel than the whole picture.
    std::printf("  ratio tile / full       %8.3f     (its share of the pixels: %.3f)\n", tileMs / fullMs,
                double(tw) * th / (double(fw) * fh));
    std::printf("peak memory of the engine %8.1f MiB (input and output included; before the reference)\n",
                engineKiB / 1024.0);
    std::printf("  above start-up          %8.1f MiB\n", (engineKiB - baseKiB) / 1024.0);
    std::printf("  ratio peak / input      %8.2f     (goal < 3)\n", (engineKiB / 1024.0) / inputMiB);
    const double outputMiB = double(fw) * fh * 3 / (1 << 20);
    std::printf("  of which the output     %8.1f MiB (%.2fx the input; the caller's buffer)\n", outputMiB,
                outputMiB / inputMiB);
    out->Release();
    small->Release();
    tile->Release();
    input->Release();
    return 0;
}
