// Writes a small seed corpus for fuzz_image_load: JPEG (colour, grey, progressive, with EXIF, XMP and ICC,
// one ICC profile converting through a pipeline of elements) and TIFF (8/16 bits, compressed or not, in
// strips of two rows), metadata of shared EXIF entries, maker notes of each make (in JPEG, TIFF and DNG
// private data), RAW containers (MRW, RAF, CRW) and XMP side files, each prefixed by the level/option
// byte. With "metadata" after the folder: the seeds of
// fuzz_metadata_bound instead, pictures as they stand (no option byte): a maker note of every make the EXIF
// walker knows in a TIFF of either byte order and in a JPEG, the bare directories of makers without a header,
// the maker notes the metadata library reads otherwise than their header or the file's order suggest,
// and the shapes whose reading costs the library more than their bytes (a sub-directory list, repeated
// IPTC data sets, a chunked colour profile, two XMP packets, a maker note's preview), small, and honest ones
// that cost it much (a camera JPEG of 7,000 EXIF entries, an editor's TIFF of 2,000 document ancestors).

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <opencv2/imgcodecs.hpp>
#include <tiffio.h>
#include <string>
#include <vector>

#include "ZyxFramework/ZyxFramework.h"
#include <zyxsamplegen/costlyColourProfiles.h>
#include <zyxsamplegen/costlyMetadata.h>
#include <zyxsamplegen/hostileMetadata.h>
#include <zyxsamplegen/jpegEncoding.h>
#include <zyxsamplegen/misreadMakerNotes.h>

namespace {

void writeSeed(const std::string& dir, const std::string& name, unsigned char selector, const std::vector<uchar>& bytes)
{
    std::ofstream out(dir + "/" + name, std::ios::binary);
    out.put(static_cast<char>(selector));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uchar> readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uchar>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// RGB samples in strips of rowsPerStrip rows, written by libtiff.
std::vector<uchar> stripedTiff(const std::string& path, uint32_t width, uint32_t height, uint32_t rowsPerStrip)
{
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    if (!tif)
        return {};
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
    std::vector<uchar> row(size_t(width) * 3);
    for (uint32_t y = 0; y < height; ++y) {
        for (size_t x = 0; x < row.size(); ++x)
            row[x] = static_cast<uchar>(x * 7 + y);
        TIFFWriteScanline(tif, row.data(), y, 0);
    }
    TIFFClose(tif);
    std::vector<uchar> bytes = readAll(path);
    std::remove(path.c_str());
    return bytes;
}

void writeMetadataSeeds(const std::string& dir)
{
    const auto write = [&](std::string name, const std::vector<uchar>& bytes) {
        std::replace_if(name.begin(), name.end(), [](char c) { return c == ' ' || c == ',' || c == '(' || c == ')'; }, '-');
        std::ofstream out(dir + "/" + name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    std::vector<zyxsamplegen::MakerNoteHeader> headers = zyxsamplegen::makerNoteHeaders();
    headers.push_back({"Samsung", "SAMSUNG", std::string()});
    headers.push_back({"Minolta", "Minolta Co., Ltd.", std::string()});
    headers.push_back({"Casio, older", "CASIO COMPUTER CO.,LTD.", std::string()});
    headers.push_back({"Sony, bare", "SONY", std::string()});
    headers.push_back({"Nikon, bare", "NIKON", std::string()});
    for (const zyxsamplegen::MakerNoteHeader& h : headers)
        for (const bool big : {false, true})
            write(std::string("maker-note-") + h.name + (big ? "-MM.tif" : "-II.tif"),
                  zyxsamplegen::tiffWithMakerNoteHeader(big, h.make, h.header));
    for (const zyxsamplegen::MisreadMakerNoteCase& c : zyxsamplegen::misreadMakerNotes())
        write(std::string("misread-") + c.name + ".tif", zyxsamplegen::tiffWithMisreadMakerNote(c.kind, false));
    // The same makes in a JPEG's EXIF segment.
    cv::Mat rgb(16, 24, CV_8UC3, cv::Scalar(30, 90, 150));
    std::vector<uchar> plain;
    cv::imencode(".jpg", rgb, plain);
    for (const zyxsamplegen::MakerNoteHeader& h : headers)
        write(std::string("maker-note-") + h.name + ".jpg", zyxsamplegen::jpegWithMakerNote(plain, h.make, h.header));
    // What costs the library more than its bytes, small: a maker note's sub-directory list, IPTC of
    // repeated data sets, a colour profile in chunks (numbered, and past what a number counts), two XMP
    // packets in one directory and a maker note's preview image.
    write("sub-directory-list.tif", zyxsamplegen::tiffWithSubDirectoryList(false));
    write("sub-directory-list-shared.tif", zyxsamplegen::tiffWithSubDirectoryList(true, 256));
    write("sub-directory-list-dng-private.tif", zyxsamplegen::tiffWithSubDirectoryList(true, 256, 4, {0xB028}, true));
    write("sub-directory-list.jpg", zyxsamplegen::jpegWithExifSegment(plain, zyxsamplegen::tiffWithSubDirectoryList(true, 256)));
    write("iptc-repeated.jpg", zyxsamplegen::jpegWithIptc(plain, 40));
    write("iptc-repeated.tif", zyxsamplegen::tiffWithIptc(40));
    Zyx::ColorSpace* srgb = Zyx::ColorSpace::CreateSRGB();
    const std::string profile(reinterpret_cast<const char*>(srgb->GetBytes()), srgb->GetByteCount());
    srgb->Release();
    write("icc-chunks.jpg", zyxsamplegen::jpegWithIccChunks(plain, profile, 8));
    write("icc-chunks-unnumbered.jpg", zyxsamplegen::jpegWithIccChunks(plain, profile.substr(0, 300 * 8), 300));
    write("two-xmp-packets.tif", zyxsamplegen::tiffWithTwoXmpPackets(zyxsamplegen::xmpWithProperties(2),
                                                                     zyxsamplegen::xmpWithProperties(20, 4)));
    write("maker-note-preview.tif", zyxsamplegen::tiffWithMakerNotePreview(false));
    // Honest shapes that cost the library more than most: a camera's maker note of many numbers the
    // library reads as as many entries, and an editor's XMP packet of many document ancestors.
    zyxsamplegen::TiffMetadataLayout manyEntries;
    manyEntries.width = manyEntries.height = 8;
    manyEntries.canonArrayBytes = 14000;
    write("many-exif-entries.jpg", zyxsamplegen::jpegWithExifSegment(plain, zyxsamplegen::tiffWithMetadata(manyEntries)));
    zyxsamplegen::TiffMetadataLayout bigXmp;
    bigXmp.width = bigXmp.height = 8;
    bigXmp.xmp = zyxsamplegen::xmpWithDocumentAncestors(2000);
    write("document-ancestors.tif", zyxsamplegen::tiffWithMetadata(bigXmp));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s corpus-folder [metadata]\n", argv[0]);
        return 1;
    }
    const std::string dir = argv[1];
    if (argc > 2 && std::string(argv[2]) == "metadata") {
        writeMetadataSeeds(dir);
        return 0;
    }
    cv::Mat rgb(24, 40, CV_8UC3), rgb16(12, 20, CV_16UC3), grey(16, 16, CV_8UC1);
    cv::randu(rgb, 0, 255);
    cv::randu(rgb16, 0, 65535);
    cv::randu(grey, 0, 255);
    std::vector<uchar> bytes;
    cv::imencode(".jpg", rgb, bytes);
    writeSeed(dir, "plain.jpg", 2, bytes);
    writeSeed(dir, "plain-small.jpg", 1, bytes);
    cv::imencode(".jpg", rgb, bytes, {cv::IMWRITE_JPEG_PROGRESSIVE, 1});
    writeSeed(dir, "progressive.jpg", 6, bytes);
    // Wide enough for the 1/8 reduction of small loads, which reads a progressive file's DC scans only.
    cv::Mat wide(16, 8200, CV_8UC3, cv::Scalar(40, 120, 200));
    cv::imencode(".jpg", wide, bytes, {cv::IMWRITE_JPEG_PROGRESSIVE, 1});
    writeSeed(dir, "progressive-wide-small.jpg", 1, bytes);
    cv::imencode(".jpg", grey, bytes);
    writeSeed(dir, "grey.jpg", 2, bytes);
    cv::imencode(".tif", rgb, bytes);
    writeSeed(dir, "plain.tif", 2, bytes);
    cv::imencode(".tif", rgb16, bytes, {cv::IMWRITE_TIFF_COMPRESSION, 5});
    writeSeed(dir, "lzw16.tif", 6, bytes);
    // Read from a file (bit 4): the reduced and coarse TIFF loads, and the coarse and full JPEG loads of a
    // progressive file.
    bytes = stripedTiff(dir + "/tmp-tall.tif", 16, 2400, 2);
    writeSeed(dir, "tall-file-small.tif", 16 | 1, bytes);
    writeSeed(dir, "tall-file-coarse.tif", 16 | 3, bytes);
    cv::imencode(".jpg", rgb, bytes, {cv::IMWRITE_JPEG_PROGRESSIVE, 1});
    writeSeed(dir, "progressive-coarse.jpg", 3, bytes);
    writeSeed(dir, "progressive-file-coarse.jpg", 16 | 3, bytes);
    writeSeed(dir, "progressive-file-full.jpg", 16 | 2, bytes);
    // Without colour subsampling a progressive file's coefficients are kept packed: noise (rows kept
    // whole) and a smooth picture (rows packed).
    bytes = zyxsamplegen::encodeJpeg(rgb, 92, true, false);
    writeSeed(dir, "progressive444-noise-full.jpg", 2, bytes);
    cv::Mat smooth(48, 64, CV_8UC3);
    for (int y = 0; y < smooth.rows; ++y)
        for (int x = 0; x < smooth.cols; ++x)
            smooth.at<cv::Vec3b>(y, x) = cv::Vec3b(uchar(4 * x), uchar(5 * y), uchar(2 * (x + y)));
    bytes = zyxsamplegen::encodeJpeg(smooth, 92, true, false);
    writeSeed(dir, "progressive444-smooth-full.jpg", 2, bytes);
    writeSeed(dir, "progressive444-smooth-small.jpg", 1, bytes);

    // Files written by the framework carry EXIF, XMP and an ICC profile.
    Zyx::PixelData* pixels = Zyx::PixelData::Create(Zyx::kSampleTypeUInt8, Zyx::kSampleLayoutInterleavedRGB, 16, 8);
    Zyx::Image* image = Zyx::CreateImageFromPixelData(pixels);
    pixels->Release();
    Zyx::Exif* exif = image->GetExif();
    exif->SetValue(Zyx::Exif::kMetaDataMakerKey, Zyx::Value("Maker"));
    exif->SetValue(Zyx::Exif::kMetaDataOrientationKey, Zyx::Value(6));
    exif->SetValue(Zyx::Exif::kMetaDataFocalLengthKey, Zyx::Value(24.0));
    exif->SetValue(Zyx::Exif::kMetaDataZyxLensInfoKey, Zyx::Value(Zyx::ValueArray{24.0, 70.0, 2.8, 2.8}));
    exif->SetXMPPacket("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                       "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description rdf:about=\"\" "
                       "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmp:Rating=\"3\"/></rdf:RDF></x:xmpmeta>");
    Zyx::ColorSpace* srgb = Zyx::ColorSpace::CreateSRGB();
    image->SetColorSpace(srgb);
    srgb->Release();
    Zyx::ImageStatus status;
    for (const char* ext : {"jpg", "tif"}) {
        const std::string path = dir + "/tmp-meta." + ext;
        if (image->Save(path, -1, Zyx::Dictionary(), &status)) {
            writeSeed(dir, std::string("meta.") + ext, 6, readAll(path));
            writeSeed(dir, std::string("meta-info.") + ext, 12, readAll(path));
            std::remove(path.c_str());
        }
    }
    // A profile converting through a multi-process pipeline (D2B0), the kind whose elements are bounded.
    Zyx::ColorSpace* pipeline = new Zyx::ColorSpace(zyxsamplegen::manyElementProfile(4, 3));
    image->SetColorSpace(pipeline);
    pipeline->Release();
    const std::string pipelinePath = dir + "/tmp-pipeline.jpg";
    if (image->Save(pipelinePath, -1, Zyx::Dictionary(), &status)) {
        writeSeed(dir, "profile-pipeline.jpg", 6, readAll(pipelinePath));
        std::remove(pipelinePath.c_str());
    }
    image->Release();

    // Metadata a trusting reader would pay for many times over: EXIF entries sharing their bytes (TIFF and
    // JPEG, a maker note's), a TIFF's own XMP, and XMP side files (bit 5: the second byte splits picture and side file).
    zyxsamplegen::TiffMetadataLayout layout;
    layout.width = layout.height = 16;
    layout.sharedEntries = 8;
    layout.xmp = zyxsamplegen::xmpWithProperties(4);
    bytes = zyxsamplegen::tiffWithMetadata(layout);
    writeSeed(dir, "shared-exif.tif", 4 | 8, bytes);
    writeSeed(dir, "shared-exif-file.tif", 16 | 4 | 8, bytes);
    zyxsamplegen::TiffMetadataLayout makerNote = layout;
    makerNote.makerNoteSharedEntries = 4;
    writeSeed(dir, "maker-note.tif", 4 | 8, zyxsamplegen::tiffWithMetadata(makerNote));
    // Maker notes as each make shapes them, in a TIFF (an Olympus one with sub-directories, a Canon one
    // with its camera settings, the same as DNG private data), in RAW containers, and in a JPEG each.
    makerNote = layout;
    makerNote.olympusSubDirectoryEntries = 3;
    writeSeed(dir, "maker-note-olympus.tif", 4 | 8, zyxsamplegen::tiffWithMetadata(makerNote));
    makerNote = layout;
    makerNote.canonArrayBytes = 120;
    writeSeed(dir, "maker-note-canon.tif", 4 | 8, zyxsamplegen::tiffWithMetadata(makerNote));
    makerNote.makerNoteAsDngPrivateData = true;
    writeSeed(dir, "dng-private-data.tif", 4 | 8, zyxsamplegen::tiffWithMetadata(makerNote));
    writeSeed(dir, "container.mrw", 4 | 8, zyxsamplegen::minoltaRawWithTiff(zyxsamplegen::tiffWithMetadata(layout)));
    writeSeed(dir, "container.crw", 4 | 8, zyxsamplegen::canonCrw(2));
    cv::imencode(".jpg", rgb, bytes);
    writeSeed(dir, "container.raf", 4 | 8, zyxsamplegen::fujifilmRawWithJpeg(zyxsamplegen::jpegWithSharedExifEntries(bytes, 2)));
    for (const zyxsamplegen::MakerNoteHeader& h : zyxsamplegen::makerNoteHeaders()) {
        std::string name = std::string("maker-note-") + h.name + ".jpg";
        std::replace_if(name.begin(), name.end(), [](char c) { return c == ' ' || c == ','; }, '-');
        writeSeed(dir, name, 4 | 8 | 2, zyxsamplegen::jpegWithMakerNote(bytes, h.make, h.header));
    }
    writeSeed(dir, "shared-exif.jpg", 4 | 8 | 2, zyxsamplegen::jpegWithSharedExifEntries(bytes, 8));
    for (const auto& picture : {std::make_pair(std::string("side.jpg"), bytes),
                                std::make_pair(std::string("side.tif"), zyxsamplegen::tiffWithMetadata(layout))}) {
        // Split in the middle: the picture padded with zeros, the side file with line ends, to one length.
        std::vector<uchar> image = picture.second;
        const std::string packet = zyxsamplegen::xmpWithProperties(6);
        std::vector<uchar> side(packet.begin(), packet.end());
        const size_t half = std::max(image.size(), side.size());
        image.resize(half, 0);
        side.resize(half, '\n');
        std::vector<uchar> seed = {128};
        seed.insert(seed.end(), image.begin(), image.end());
        seed.insert(seed.end(), side.begin(), side.end());
        writeSeed(dir, picture.first, 32 | 16 | 4, seed);
    }
    return 0;
}
