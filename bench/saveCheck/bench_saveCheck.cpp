// The cost of a save's metadata checks on a 24-megapixel photograph with camera metadata (EXIF, IPTC and an
// editor's XMP packet of about 20 KB), saved as JPEG and as 8-bit TIFF: the whole save (Image::Save, which
// writes the metadata in memory before it and reads its complete copy back after it), and each check
// alone, run as the save runs it: the metadata written in memory into a picture of one pixel and read
// back (GetSaveLeftOutNotes, which a question before the save runs too), and the complete copy's metadata
// read back and compared (ReadMetadataInventory and MetadataDifferences). Prints medians in milliseconds
// and each check's share of the save; no goal.
//   taskset -c 0,1 bench_saveCheck [--runs N] [--keep FOLDER]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include <exiv2/exiv2.hpp>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "MetadataInventory.h"
#include "ZyxFramework/ZyxFramework.h"

namespace {

double medianMs(int runs, const std::function<void()>& f)
{
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        f();
        t.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// A 6000 x 4000 picture with detail and noise, and the metadata a camera and an editor leave.
std::string makePhoto(const std::string& dir)
{
    const std::string path = dir + "/check6000x4000.jpg";
    if (access(path.c_str(), R_OK) == 0)
        return path;  // kept from an earlier run (--keep)
    // Soft colour fields under mild sensor noise, as a photograph compresses.
    cv::RNG rng(1);
    cv::Mat fields(40, 60, CV_8UC3);
    rng.fill(fields, cv::RNG::UNIFORM, 0, 256);
    cv::Mat img;
    cv::resize(fields, img, cv::Size(6000, 4000), 0, 0, cv::INTER_CUBIC);
    cv::Mat noise(img.size(), CV_8UC3);
    rng.fill(noise, cv::RNG::NORMAL, 0, 3);
    img += noise;
    cv::imwrite(path, img, {cv::IMWRITE_JPEG_QUALITY, 92});
    Exiv2::XmpParser::initialize();
    std::unique_ptr<Exiv2::Image> meta(Exiv2::ImageFactory::open(path).release());
    meta->readMetadata();
    Exiv2::ExifData& exif = meta->exifData();
    exif["Exif.Image.Make"] = "BenchCam";
    exif["Exif.Image.Model"] = "B-24";
    exif["Exif.Image.Artist"] = "Ada Lindqvist";
    exif["Exif.Photo.DateTimeOriginal"] = "2024:01:01 12:00:00";
    exif["Exif.Photo.FocalLength"] = Exiv2::URational(35, 1);
    exif["Exif.Photo.FNumber"] = Exiv2::URational(28, 10);
    exif["Exif.Photo.ExposureTime"] = Exiv2::URational(1, 250);
    exif["Exif.GPSInfo.GPSLatitudeRef"] = "N";
    exif["Exif.GPSInfo.GPSLatitude"] = "59/1 19/1 4521/100";
    Exiv2::IptcData& iptc = meta->iptcData();
    iptc["Iptc.Application2.Caption"] = "Harbour at dawn";
    iptc["Iptc.Application2.Byline"] = "Ada Lindqvist";
    Exiv2::XmpData& xmp = meta->xmpData();
    xmp["Xmp.dc.title"] = "lang=\"x-default\" Harbour at dawn";
    xmp["Xmp.xmp.Rating"] = "4";
    xmp["Xmp.crs.Exposure2012"] = "+0.35";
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
    meta->writeMetadata();
    return path;
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 5;
    std::string keep;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--runs")
            runs = std::max(1, std::atoi(argv[i + 1]));
        if (std::string(argv[i]) == "--keep")
            keep = argv[i + 1];
    }
    char tmpl[] = "/tmp/bench_saveCheck_XXXXXX";
    if (keep.empty() && !mkdtemp(tmpl)) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string dir = keep.empty() ? std::string(tmpl) : keep;
    const std::string photo = makePhoto(dir);
    Zyx::Dictionary options;
    options.SetValueForKey(Zyx::kImageLoadOptionEXIFData, Zyx::Value(true));
    options.SetValueForKey(Zyx::kImageLoadOptionEXIFMakerNote, Zyx::Value(true));
    Zyx::ImageStatus status;
    Zyx::Image* image = Zyx::LoadFullImage(photo, -1, options, &status);
    if (!image) {
        std::fprintf(stderr, "load failed: %s\n", status.GetMessage().c_str());
        return 1;
    }
    bool ok = true;
    std::printf("bench_saveCheck: 6000 x 4000 picture with EXIF, IPTC and a 20 KB XMP packet, median of %d runs\n",
                runs);
    for (const Zyx::FileFormat format : {Zyx::kFileFormatJPEG, Zyx::kFileFormatTIFF}) {
        const bool tiff = format == Zyx::kFileFormatTIFF;
        const std::string out = dir + (tiff ? "/saved.tif" : "/saved.jpg");
        const double save = medianMs(runs, [&] {
            if (!image->Save(out, format, Zyx::Dictionary(), &status)) {
                std::fprintf(stderr, "save failed: %s\n", status.GetMessage().c_str());
                ok = false;
            }
        });
        size_t named = 0;
        const double inMemory = medianMs(runs, [&] {
            named = image->GetExif()->GetSaveLeftOutNotes(format, image->GetWidth(), image->GetHeight()).size();
        });
        Zyx::detail::MetadataInventory held;
        std::string why;
        if (!Zyx::detail::ReadMetadataInventory(photo, Zyx::kFileFormatJPEG, &held, &why)) {
            std::fprintf(stderr, "the picture's metadata cannot be read: %s\n", why.c_str());
            return 1;
        }
        size_t differences = 0;
        const double readBack = medianMs(runs, [&] {
            Zyx::detail::MetadataInventory written;
            if (!Zyx::detail::ReadMetadataInventory(out, format, &written, &why)) {
                std::fprintf(stderr, "the saved metadata cannot be read: %s\n", why.c_str());
                ok = false;
                return;
            }
            differences = Zyx::detail::MetadataDifferences(held, written, format, {}).size();
        });
        const double checks = inMemory + readBack;
        std::printf("%s save\n", tiff ? "8-bit TIFF" : "JPEG (quality 90)");
        std::printf("  %-38s %9.2f ms\n", "whole save, both checks in it", save);
        std::printf("  %-38s %9.2f ms %6.2f%%  (%zu notes)\n", "metadata written in memory, read back", inMemory,
                    100.0 * inMemory / save, named);
        std::printf("  %-38s %9.2f ms %6.2f%%  (%zu differences from the picture's)\n",
                    "complete copy's metadata read back", readBack, 100.0 * readBack / save, differences);
        std::printf("  %-38s %9.2f ms %6.2f%%\n", "save without them (whole less both)", save - checks,
                    100.0 * (save - checks) / save);
        if (!keep.empty() || getenv("BENCH_KEEP"))
            continue;
        std::remove(out.c_str());
    }
    image->Release();
    if (keep.empty() && !getenv("BENCH_KEEP")) {
        std::remove(photo.c_str());
        rmdir(dir.c_str());
    }
    return ok ? 0 : 1;
}
