// Speed of the image framework's load levels and JPEG save on a generated 24-megapixel JPEG.
// Prints each figure in milliseconds and as a ratio to the full decode.
// Goals: an open's LoadInfoImage under 1 % of a full decode (loads one on the heels of another shown beside it),
// LoadSmallImage under 25 %.
//   taskset -c 0,1 bench_framework [--keep FOLDER]
// --keep FOLDER writes the pictures there once and reads them from there in later runs: writing them takes
// minutes on two cores, far longer than the figures, and runs of two builds then measure the same files.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exiv2/exiv2.hpp>
#include <functional>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <string>
#include <unistd.h>
#include <vector>

#include "ZyxFramework/ZyxFramework.h"

namespace {

// The median of runs of f, each after pauseMs untimed; fastest, when given, gets the fastest run.
double medianMs(int runs, const std::function<void()>& f, int pauseMs = 0, double* fastest = nullptr)
{
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        if (pauseMs > 0)
            usleep(useconds_t(pauseMs) * 1000);
        const auto start = std::chrono::steady_clock::now();
        f();
        t.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(t.begin(), t.end());
    if (fastest)
        *fastest = t.front();
    return t[t.size() / 2];
}

// An open's info load comes after the user's choice of a picture, not on the heels of another load: the
// checking program has had the time to make its next reader ready, as it has between two opens.
constexpr int kOpenPauseMs = 100;

// Camera-like metadata, so the info load reads a real EXIF block; withXmp: and an editor's XMP packet (a
// title, a rating, raw settings, an edit history of 20 steps, 200 document ancestors: about 20 KB).
void addMetadata(const std::string& path, bool withXmp)
{
    Exiv2::XmpParser::initialize();
    std::unique_ptr<Exiv2::Image> meta(Exiv2::ImageFactory::open(path).release());
    meta->readMetadata();
    meta->exifData()["Exif.Image.Make"] = "BenchCam";
    meta->exifData()["Exif.Image.Model"] = "B-24";
    meta->exifData()["Exif.Photo.DateTimeOriginal"] = "2024:01:01 12:00:00";
    meta->exifData()["Exif.Photo.FocalLength"] = Exiv2::URational(35, 1);
    if (withXmp) {
        Exiv2::XmpData& xmp = meta->xmpData();
        xmp["Xmp.dc.title"] = "lang=\"x-default\" Harbour at dawn";
        xmp["Xmp.xmp.Rating"] = "4";
        xmp["Xmp.tiff.Orientation"] = "1";
        xmp["Xmp.crs.Exposure2012"] = "+0.35";
        xmp["Xmp.crs.Temperature"] = "5400";
        Exiv2::XmpTextValue node("");
        node.setXmpArrayType(Exiv2::XmpValue::xaSeq);
        xmp.add(Exiv2::XmpKey("Xmp.xmpMM.History"), &node);
        node.setXmpArrayType(Exiv2::XmpValue::xaNone);
        node.setXmpStruct();
        for (int i = 1; i <= 20; ++i) {
            const std::string item = "Xmp.xmpMM.History[" + std::to_string(i) + "]";
            xmp.add(Exiv2::XmpKey(item), &node);
            xmp[item + "/stEvt:action"] = "saved";
            xmp[item + "/stEvt:softwareAgent"] = "Lightroom";
            xmp[item + "/stEvt:when"] = "2024-01-01T12:00:00";
        }
        Exiv2::XmpArrayValue ancestors(Exiv2::xmpBag);
        for (int i = 0; i < 200; ++i)
            ancestors.read("xmp.did:" + std::to_string(1000000 + i) + "0123456789abcdef0123456789abcdef");
        xmp.add(Exiv2::XmpKey("Xmp.photoshop.DocumentAncestors"), &ancestors);
    }
    meta->writeMetadata();
}

// A photo-like picture: detail at every scale (as in nature, weaker the finer it is), hard-edged shapes
// softened by a lens-like blur, and mild sensor noise. noisy: strong colour noise on every pixel instead,
// the worst case for JPEG decoding (almost every coefficient is coded).
// progressive: the same picture written as a progressive JPEG (as many web and edited files are).
std::string makeJpeg(const std::string& dir, bool noisy, bool progressive = false, int w = 6000, int h = 4000,
                     bool withXmp = false)
{
    const std::string path = dir + "/bench" + std::to_string(w) + "x" + std::to_string(h) +
        (noisy ? "_noisy" : "") + (progressive ? "_progressive" : "") + (withXmp ? "_xmp" : "") + ".jpg";
    if (access(path.c_str(), R_OK) == 0)
        return path;  // kept from an earlier run (--keep)
    cv::RNG rng(1);
    cv::Mat img(h, w, CV_32FC3);
    for (int y = 0; y < h; ++y) {
        cv::Vec3f* row = img.ptr<cv::Vec3f>(y);
        for (int x = 0; x < w; ++x)
            row[x] = cv::Vec3f(60.f + 120.f * y / h, 90.f + 60.f * x / w, 200.f - 120.f * y / h);
    }
    for (int i = 0; i < 300; ++i)
        cv::circle(img, cv::Point(rng.uniform(0, w), rng.uniform(0, h)), rng.uniform(10, 300),
                   cv::Scalar(rng.uniform(0, 255), rng.uniform(0, 255), rng.uniform(0, 255)), cv::FILLED);
    const double scales[] = {512, 128, 32, 8, 2};
    const double amplitudes[] = {40, 20, 10, 5, 3};
    for (int i = 0; i < 5; ++i) {
        cv::Mat field(std::max(2, int(h / scales[i])), std::max(2, int(w / scales[i])), CV_32FC1);
        rng.fill(field, cv::RNG::NORMAL, 0, amplitudes[i]);
        cv::resize(field, field, cv::Size(w, h), 0, 0, cv::INTER_CUBIC);
        cv::Mat f3;
        cv::merge(std::vector<cv::Mat>{field, field * 0.9, field * 0.8}, f3);
        img += f3;
    }
    cv::GaussianBlur(img, img, cv::Size(0, 0), 0.8);
    cv::Mat noise(h, w, noisy ? CV_32FC3 : CV_32FC1);
    rng.fill(noise, cv::RNG::NORMAL, 0, noisy ? 6.0 : 1.5);
    if (!noisy)
        cv::merge(std::vector<cv::Mat>{noise, noise, noise}, noise);
    img += noise;
    cv::Mat out;
    img.convertTo(out, CV_8UC3);
    cv::imwrite(path, out, {cv::IMWRITE_JPEG_QUALITY, 92, cv::IMWRITE_JPEG_PROGRESSIVE, progressive ? 1 : 0});
    addMetadata(path, withXmp);
    return path;
}

struct Figures {
    double full, small, info, save;
    double infoFastest;
    double infoInARow, infoInARowFastest;  // info loads one on the heels of another
    double opencvFull;  // cv::imread of the same file, for reference
    long fileBytes;
};

Figures measure(const std::string& jpeg, const std::string& out, bool* ok)
{
    Zyx::Dictionary options;
    options.SetValueForKey(Zyx::kImageLoadOptionEXIFData, Zyx::Value(true));
    options.SetValueForKey(Zyx::kImageLoadOptionEXIFMakerNote, Zyx::Value(true));
    options.SetValueForKey(Zyx::kImageLoadOptionXMPSidecar, Zyx::Value(true));
    Zyx::ImageStatus status;
    auto check = [&](Zyx::Image* image) {
        if (!image) {
            std::fprintf(stderr, "load failed: %s\n", status.GetMessage().c_str());
            *ok = false;
            return;
        }
        image->Release();
    };
    check(Zyx::LoadFullImage(jpeg, -1, options, &status));  // warm the file cache and the libraries
    Figures f;
    f.full = medianMs(7, [&] { check(Zyx::LoadFullImage(jpeg, -1, options, &status)); });
    f.opencvFull = medianMs(7, [&] {
        if (cv::imread(jpeg, cv::IMREAD_COLOR).empty())
            *ok = false;
    });
    f.small = medianMs(7, [&] { check(Zyx::LoadSmallImage(jpeg, -1, options, &status)); });
    f.info = medianMs(21, [&] { check(Zyx::LoadInfoImage(jpeg, -1, options, &status)); }, kOpenPauseMs, &f.infoFastest);
    f.infoInARow = medianMs(21, [&] { check(Zyx::LoadInfoImage(jpeg, -1, options, &status)); }, 0, &f.infoInARowFastest);
    Zyx::Image* info = Zyx::LoadInfoImage(jpeg, -1, options, &status);
    if (!info || info->GetExif()->GetValue(Zyx::Exif::kMetaDataMakerKey).AsString() != "BenchCam") {
        std::fprintf(stderr, "the info load did not read the EXIF data\n");
        *ok = false;
    }
    Zyx::Object::Release(info);
    Zyx::Image* image = Zyx::LoadFullImage(jpeg, -1, options, &status);
    Zyx::Dictionary saveOptions;
    saveOptions.SetValueForKey(Zyx::kImageSaveOptionJPEGQuality, Zyx::Value(90));
    f.save = medianMs(3, [&] {
        if (!image || !image->Save(out, 0, saveOptions, &status)) {
            std::fprintf(stderr, "save failed: %s\n", status.GetMessage().c_str());
            *ok = false;
        }
    });
    Zyx::Object::Release(image);
    FILE* file = std::fopen(jpeg.c_str(), "rb");
    f.fileBytes = 0;
    if (file) {
        std::fseek(file, 0, SEEK_END);
        f.fileBytes = std::ftell(file);
        std::fclose(file);
    }
    return f;
}

void print(const char* title, const Figures& f)
{
    std::printf("%s (%.1f MB)\n", title, f.fileBytes / 1e6);
    std::printf("  %-16s %9.2f ms %8.2f%%\n", "full decode", f.full, 100.0);
    std::printf("  %-16s %9.2f ms %8.2f%%  (reference: OpenCV's own full decode, not ours)\n", "cv::imread",
                f.opencvFull, 100.0 * f.opencvFull / f.full);
    std::printf("  %-16s %9.2f ms %8.2f%%  (goal < 25%%)\n", "LoadSmallImage", f.small, 100.0 * f.small / f.full);
    std::printf("  %-16s %9.2f ms %8.2f%%  (goal < 1%%; an open's, fastest %.2f ms)\n", "LoadInfoImage", f.info,
                100.0 * f.info / f.full, f.infoFastest);
    std::printf("  %-16s %9.2f ms %8.2f%%  (one load on the heels of another, fastest %.2f ms)\n", "  in a row",
                f.infoInARow, 100.0 * f.infoInARow / f.full, f.infoInARowFastest);
    std::printf("  %-16s %9.2f ms %8.2f%%\n", "JPEG save", f.save, 100.0 * f.save / f.full);
}

} // namespace

int main(int argc, char** argv)
{
    std::string keep;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--keep")
            keep = argv[i + 1];
    char tmpl[] = "/tmp/bench_framework_XXXXXX";
    if (keep.empty() && !mkdtemp(tmpl)) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string dir = keep.empty() ? std::string(tmpl) : keep;
    const std::string photo = makeJpeg(dir, false);
    const std::string noisy = makeJpeg(dir, true);
    const std::string progressive = makeJpeg(dir, false, true);
    // Long side over 8192: small loads decode at 1/8, where a progressive file's DC scans suffice.
    const std::string largeBaseline = makeJpeg(dir, false, false, 8400, 5600);
    const std::string largeProgressive = makeJpeg(dir, false, true, 8400, 5600);
    const std::string withXmp = makeJpeg(dir, false, false, 6000, 4000, true);
    const std::string out = dir + "/saved.jpg";
    bool ok = true;
    const Figures typical = measure(photo, out, &ok);
    const Figures worst = measure(noisy, out, &ok);
    const Figures progressiveFigures = measure(progressive, out, &ok);
    const Figures largeBaselineFigures = measure(largeBaseline, out, &ok);
    const Figures largeProgressiveFigures = measure(largeProgressive, out, &ok);
    const Figures xmpFigures = measure(withXmp, out, &ok);

    std::printf("bench_framework: 6000 x 4000 JPEG (24 megapixels), quality 92, median of repeated runs\n");
    print("photo-like picture", typical);
    print("strong colour noise on every pixel (worst case, for information)", worst);
    print("photo-like picture, progressive JPEG (for information)", progressiveFigures);
    print("8400 x 5600 photo-like picture, baseline (for information; small load at 1/8)", largeBaselineFigures);
    print("8400 x 5600 photo-like picture, progressive (for information; small load reads the DC scans only)",
          largeProgressiveFigures);
    print("photo-like picture with an editor's XMP packet (for information)", xmpFigures);
    const bool goals = typical.small < 0.25 * typical.full && typical.info < 0.01 * typical.full;
    std::printf("goals on the photo-like picture %s\n", goals ? "met" : "NOT met");

    if (keep.empty() && !getenv("BENCH_KEEP")) {
        std::remove(photo.c_str());
        std::remove(noisy.c_str());
        std::remove(progressive.c_str());
        std::remove(largeBaseline.c_str());
        std::remove(largeProgressive.c_str());
        std::remove(withXmp.c_str());
        std::remove(out.c_str());
        rmdir(dir.c_str());
    }
    return ok ? 0 : 1;
}
