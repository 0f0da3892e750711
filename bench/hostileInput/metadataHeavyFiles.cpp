/*
 * Writes image files and XMP side files with bulky or unusual metadata, colour profiles or pixel
 * data, and can load an image and save it as JPEG. The JPEG cases build on one small rendered
 * photograph, either by splicing a run of marker segments in after its first two bytes or by
 * handing its bytes to the sample generator. The TIFF cases go through libtiff row by row or come
 * from the generator as finished bytes. A failure to write ends the process through qFatal,
 * whereas the load-and-save step returns its outcome as text.
 */
#include "metadataHeavyFiles.h"

#include <ZyxFramework/ZyxFramework.h>
#include <zyxsamplegen/costlyColourProfiles.h>
#include <zyxsamplegen/hostileMetadata.h>
#include <zyxsamplegen/misreadMakerNotes.h>
#include <zyxsamplegen/sampleImages.h>

#include <QFile>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <tiffio.h>

#include <cstring>
#include <vector>

namespace hostileFiles {

namespace {

// Width and height in pixels of the large TIFFs: 14000 x 14000 x 3 bytes is 588,000,000 bytes of
// decoded RGB.
constexpr int kSide = 14000;

// Builds one JPEG marker segment. The big-endian length counts its own two bytes but not the
// marker, so a payload may hold at most 65533 bytes: that gives 65535, stored as FF FF, and a
// longer one would not fit the field.
QByteArray segment(unsigned char marker, const QByteArray& payload)
{
    QByteArray s;
    const int length = payload.size() + 2;
    s.append(char(0xFF)).append(char(marker)).append(char(length >> 8)).append(char(length & 0xFF));
    return s + payload;
}

// The photograph's bytes, written beside the path and read back.
QByteArray photographBytes(const QString& path)
{
    // A temporary name derived from the target, so the target itself is not touched until the
    // bytes have been read back and the temporary removed.
    const QString plain = path + QStringLiteral(".plain.jpg");
    writePhotograph(plain);
    QFile in(plain);
    if (!in.open(QIODevice::ReadOnly))
        qFatal("cannot read the photograph");
    const QByteArray bytes = in.readAll();
    in.close();
    QFile::remove(plain);
    return bytes;
}

// The photograph with the segments put right after its start-of-image marker.
void writeWithSegments(const QString& path, const QByteArray& segments)
{
    const QByteArray bytes = photographBytes(path);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes.left(2) + segments + bytes.mid(2)) <= 0)
        qFatal("cannot write the photograph");
}

// An empty matrix stands for an all-black picture. Any other must hold 8-bit RGB rows and be at
// least kSide wide and high, because the size is taken from the constant and not from the matrix.
void writeTiff(const QString& path, const cv::Mat& rgb)
{
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tif)
        qFatal("cannot write the TIFF");
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(kSide));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(kSide));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    TIFFSetField(tif, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_ADOBE_DEFLATE));
    // This tag belongs to the deflate codec, so it can be set only after the compression has been
    // chosen; 9 is the strongest level.
    TIFFSetField(tif, TIFFTAG_ZIPQUALITY, 9);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(64));
    // One row of 42,000 zero bytes is reused for the whole height, so the black picture needs no
    // full-size buffer.
    std::vector<unsigned char> zeros(size_t(kSide) * 3, 0);
    for (int y = 0; y < kSide; ++y) {
        // libtiff takes the row through a non-const pointer, hence the cast.
        void* row = rgb.empty() ? zeros.data() : const_cast<unsigned char*>(rgb.ptr(y));
        if (TIFFWriteScanline(tif, row, uint32_t(y), 0) < 0)
            qFatal("cannot write the TIFF");
    }
    TIFFClose(tif);
}

} // namespace

void writePhotograph(const QString& path)
{
    zyxsamplegen::FacadeOptions facade;
    facade.width = 1500;
    facade.height = 1000;
    std::string error;
    if (!zyxsamplegen::writeJpegWithExif(QFile::encodeName(path).toStdString(), zyxsamplegen::renderFacade(facade),
                                         zyxsamplegen::ExifFields(), 90, &error))
        qFatal("cannot write the photograph: %s", error.c_str());
}

void writeWithIccChunks(const QString& path)
{
    // The chunk number and the chunk count take one byte each in the segment, so 255 is the most a
    // profile can be split into.
    const int chunks = 255;
    // A segment's 65535 bytes less the length field and the 14-byte chunk header leave 65519 for
    // profile data, so the whole profile comes to 255 x 65519 = 16,707,345 bytes.
    const int chunkBytes = 65535 - 2 - 14;
    QByteArray profile(chunks * chunkBytes, 'p');
    // A profile header that promises all of it.
    const quint32 size = quint32(profile.size());
    // The ICC size field is big-endian: 16,707,345 is written as 00 FE EF 11.
    profile[0] = char(size >> 24);
    profile[1] = char(size >> 16);
    profile[2] = char(size >> 8);
    profile[3] = char(size);
    // The signature that an ICC header carries at offset 36; the bytes around it stay filler.
    std::memcpy(profile.data() + 36, "acsp", 4);
    QByteArray segments;
    for (int i = 0; i < chunks; ++i) {
        // Twelve bytes take in the literal's terminating zero, which is part of the identifier.
        QByteArray payload("ICC_PROFILE", 12);
        // Chunk numbers start at 1, not 0.
        payload.append(char(i + 1)).append(char(chunks));
        segments += segment(0xE2, payload + profile.mid(i * chunkBytes, chunkBytes));
    }
    writeWithSegments(path, segments);
}

// With zero elements the file gets the plain sRGB profile, which gives an ordinary counterpart
// written by the same route. A TIFF holds the profile whole in one tag, while a JPEG needs it cut
// into numbered chunks.
void writeWithColourProfile(const QString& path, unsigned elements, bool tiff)
{
    const std::vector<uint8_t> profile =
        elements ? zyxsamplegen::manyElementProfile(elements) : zyxsamplegen::srgbProfile();
    if (tiff) {
        zyxsamplegen::FacadeOptions facade;
        facade.width = 1500;
        facade.height = 1000;
        cv::Mat rgb;
        // OpenCV keeps pixels in BGR order, but the TIFF is declared as RGB.
        cv::cvtColor(zyxsamplegen::renderFacade(facade), rgb, cv::COLOR_BGR2RGB);
        TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
        if (!tif)
            qFatal("cannot write the TIFF");
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(rgb.cols));
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(rgb.rows));
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(64));
        TIFFSetField(tif, TIFFTAG_ICCPROFILE, uint32_t(profile.size()), profile.data());
        for (int y = 0; y < rgb.rows; ++y)
            if (TIFFWriteScanline(tif, rgb.ptr(y), uint32_t(y), 0) < 0)
                qFatal("cannot write the TIFF");
        TIFFClose(tif);
        return;
    }
    const int chunkBytes = 65535 - 2 - 14;
    // Rounds up, so a profile of 65520 bytes takes two chunks, the second holding a single byte.
    // The count must stay within 255 to fit its byte in the header.
    const int chunks = int((profile.size() + chunkBytes - 1) / chunkBytes);
    const QByteArray bytes(reinterpret_cast<const char*>(profile.data()), int(profile.size()));
    QByteArray segments;
    for (int i = 0; i < chunks; ++i) {
        QByteArray payload("ICC_PROFILE", 12);
        payload.append(char(i + 1)).append(char(chunks));
        segments += segment(0xE2, payload + bytes.mid(i * chunkBytes, chunkBytes));
    }
    writeWithSegments(path, segments);
}

void writeWithComments(const QString& path)
{
    QByteArray segments;
    // The largest payload a segment can carry, which makes each comment 65537 bytes with its
    // marker and length.
    const QByteArray comment(65533, 'c');
    // The shift binds before the comparison, so the limit is 52,428,800 bytes. The loop passes it
    // with the 800th comment, at 52,429,600 bytes.
    while (segments.size() < 50 << 20)
        segments += segment(0xFE, comment);
    writeWithSegments(path, segments);
}

void writeWithExtendedXmp(const QString& path)
{
    QByteArray segments;
    // The identifier is 34 characters and its terminating zero, followed by 32 characters that
    // name the packet. They are the same in each segment, which marks the parts as belonging
    // together.
    const QByteArray head = QByteArray("http://ns.adobe.com/xmp/extension/", 35) + QByteArray(32, 'A');
    // The 8 bytes are the total length and the offset added below: 65533 - 67 - 8 leaves 65458
    // bytes of text in a part.
    const int part = 65533 - head.size() - 8;
    const quint32 total = 50u << 20;
    // Offsets run 0, 65458, 130916 and so on, so the parts follow each other without gaps.
    for (quint32 offset = 0; offset < total; offset += quint32(part)) {
        QByteArray payload = head;
        // Both numbers are big-endian, the full length first and then this part's offset.
        for (quint32 v : {total, offset})
            payload.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
        segments += segment(0xE1, payload + QByteArray(part, 'x'));
    }
    writeWithSegments(path, segments);
}

// Passes an empty matrix to select the black rows. Zeros deflate extremely well, so a small file
// unpacks to 588,000,000 bytes.
void writeDeflateZeros(const QString& path)
{
    writeTiff(path, cv::Mat());
}

// Has the same dimensions as the black TIFF but real picture content. The rendered BGR image and
// its RGB copy are both in memory during the conversion, each of them 588,000,000 bytes if
// rendered at 8 bits per channel.
void writeLargePhotograph(const QString& path)
{
    zyxsamplegen::FacadeOptions facade;
    facade.width = kSide;
    facade.height = kSide;
    facade.storeys = 30;
    facade.windowsPerStorey = 30;
    cv::Mat rgb;
    cv::cvtColor(zyxsamplegen::renderFacade(facade), rgb, cv::COLOR_BGR2RGB);
    writeTiff(path, rgb);
}

namespace {

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile out(path);
    // Opening truncates an existing file, and a write that falls short of the full size counts as
    // a failure.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

void writeBytes(const QString& path, const std::vector<unsigned char>& bytes)
{
    writeBytes(path, QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size())));
}

} // namespace

void writeTiffWithMetadata(const QString& path, unsigned sharedEntries, unsigned xmpProperties)
{
    zyxsamplegen::TiffMetadataLayout layout;
    layout.width = layout.height = 1000;
    layout.sharedEntries = sharedEntries;
    // Zero properties leave the layout's XMP at its default.
    if (xmpProperties > 0)
        layout.xmp = zyxsamplegen::xmpWithProperties(xmpProperties);
    writeBytes(path, zyxsamplegen::tiffWithMetadata(layout));
}

void writeTiffWithMakerNote(const QString& path, unsigned olympusEntries, unsigned canonArrayBytes,
                            bool asDngPrivateData)
{
    zyxsamplegen::TiffMetadataLayout layout;
    layout.width = layout.height = 1000;
    layout.olympusSubDirectoryEntries = olympusEntries;
    layout.canonArrayBytes = canonArrayBytes;
    layout.makerNoteAsDngPrivateData = asDngPrivateData;
    writeBytes(path, zyxsamplegen::tiffWithMetadata(layout));
}

// Any kind other than MRW and RAF gives a CRW file. The harmless variant passes a count of 0 to
// the same builder, so the two files differ in that argument and not in the way they are made.
void writeRawContainer(const QString& path, const QString& kind, bool hostile)
{
    if (kind == QLatin1String("MRW")) {
        zyxsamplegen::TiffMetadataLayout layout;
        layout.width = layout.height = 1000;
        layout.sharedEntries = hostile ? 200 : 0;
        writeBytes(path, zyxsamplegen::minoltaRawWithTiff(zyxsamplegen::tiffWithMetadata(layout)));
    } else if (kind == QLatin1String("RAF")) {
        const QByteArray bytes = photographBytes(path);
        writeBytes(path, zyxsamplegen::fujifilmRawWithJpeg(zyxsamplegen::jpegWithSharedExifEntries(
                             std::vector<unsigned char>(bytes.begin(), bytes.end()), hostile ? 200 : 0)));
    } else {
        writeBytes(path, zyxsamplegen::canonCrw(hostile ? 64 : 0));
    }
}

void writeWithSharedExifEntries(const QString& path, unsigned sharedEntries)
{
    const QByteArray bytes = photographBytes(path);
    writeBytes(path, zyxsamplegen::jpegWithSharedExifEntries(std::vector<unsigned char>(bytes.begin(), bytes.end()),
                                                             sharedEntries));
}

void writeSmallJpeg(const QString& path)
{
    cv::Mat rgb(240, 320, CV_8UC3);
    // Noise stands in for a picture, so the channel order does not matter; the blur then smooths
    // it before encoding.
    cv::randu(rgb, 0, 255);
    cv::GaussianBlur(rgb, rgb, cv::Size(9, 9), 3);
    std::vector<unsigned char> bytes;
    cv::imencode(".jpg", rgb, bytes);
    writeBytes(path, bytes);
}

void writeSideFile(const QString& path, unsigned properties, unsigned items)
{
    std::string xmp = zyxsamplegen::xmpWithProperties(properties);
    if (items > 0) {
        // Declares the dc prefix on the element itself, so the packet need not know it; the rdf
        // prefix must come from the packet. Two items give "keyword 0" and "keyword 1".
        std::string bag = "<dc:subject xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><rdf:Bag>";
        for (unsigned i = 0; i < items; ++i)
            bag += "<rdf:li>keyword " + std::to_string(i) + "</rdf:li>";
        bag += "</rdf:Bag></dc:subject>";
        // Goes in before the first closing description tag. The packet must contain one, since
        // inserting at a position that was not found throws std::out_of_range.
        xmp.insert(xmp.find("</rdf:Description>"), bag);
    }
    writeBytes(path, QByteArray::fromStdString(xmp));
}

// The kind is cast to the generator's enumeration unchecked, so callers must pass one of its
// values.
void writeMisreadMakerNote(const QString& path, int kind, bool hostile, unsigned hostileBytes)
{
    writeBytes(path, zyxsamplegen::tiffWithMisreadMakerNote(zyxsamplegen::MisreadMakerNote(kind), hostile, hostileBytes));
}

void writeTiffWithLongXmp(const QString& path, unsigned properties, unsigned valueLength)
{
    zyxsamplegen::TiffMetadataLayout layout;
    layout.width = layout.height = 1000;
    layout.xmp = zyxsamplegen::xmpWithProperties(properties, valueLength);
    writeBytes(path, zyxsamplegen::tiffWithMetadata(layout));
}

void writeTiffWithLargeExif(const QString& path, unsigned makerNoteBytes, unsigned textBytes, unsigned texts)
{
    // The parentheses matter: 3 texts of 1000 bytes become {1000, 1000, 1000}, whereas braces
    // would make a list of the two numbers.
    writeBytes(path, zyxsamplegen::tiffWithLargeExif(makerNoteBytes, std::vector<uint32_t>(texts, textBytes)));
}

// Loads the file with its EXIF data and maker note requested, then saves it as JPEG. Returns
// "saved", or which of the two steps failed together with the library's message.
QString savedAsJpeg(const QString& from, const QString& to)
{
    Zyx::Dictionary options;
    options.SetValueForKey(Zyx::kImageLoadOptionEXIFData, Zyx::Value(true));
    options.SetValueForKey(Zyx::kImageLoadOptionEXIFMakerNote, Zyx::Value(true));
    Zyx::ImageStatus status;
    Zyx::Image* image = Zyx::LoadFullImage(from.toStdString(), -1, options, &status);
    if (!image)
        return QStringLiteral("not loaded: ") + QString::fromStdString(status.GetMessage());
    const bool saved = image->Save(to.toStdString(), Zyx::kFileFormatJPEG, Zyx::Dictionary(), &status);
    // Released whether or not the save succeeded; the message is read from the separate status
    // object, which outlives the image.
    image->Release();
    return saved ? QStringLiteral("saved") : QStringLiteral("not saved: ") + QString::fromStdString(status.GetMessage());
}

} // namespace hostileFiles
