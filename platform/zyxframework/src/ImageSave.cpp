// Writing JPEG and TIFF files with their metadata, never harming an existing file on failure.

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <fcntl.h>
#include <opencv2/imgproc.hpp>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "ExifImpl.h"
#include "JpegEncoder.h"
#include "TiffEncoder.h"
#include "PixelConvert.h"
#include "ZyxFramework/Image.h"
#include "ZyxFramework/ImageWriter.h"
#include "ZyxFramework/Logging.h"

namespace Zyx {

namespace {

void setStatus(ImageStatus* status, ImageStatusCode code, const std::string& message, int systemError = 0)
{
    if (status)
        status->Set(code, message, systemError);
}

// Tags that describe the pixel layout of the file the metadata came from; the writer makes its own.
bool isImageStructureTag(const Exiv2::Exifdatum& d)
{
    if (d.groupName() == "Thumbnail")  // the old thumbnail shows the old pixels
        return true;
    if (d.groupName() != "Image")
        return false;
    switch (d.tag()) {
    case 0x00fe: case 0x00ff: case 0x0100: case 0x0101: case 0x0102: case 0x0103: case 0x0106: case 0x010a:
    case 0x0111: case 0x0115: case 0x0116: case 0x0117: case 0x011c: case 0x013d: case 0x0142: case 0x0143:
    case 0x0144: case 0x0145: case 0x014a: case 0x0152: case 0x0153: case 0x015b: case 0x0201: case 0x0202:
    case 0x0211: case 0x0212: case 0x0213: case 0x8773:  // InterColorProfile is written from the profile itself
        return true;
    default:
        return false;
    }
}

Exiv2::ExifData exifForWriting(const Exif::Impl& d, unsigned width, unsigned height, bool keepMakerNote)
{
    Exiv2::ExifData out;
    for (const Exiv2::Exifdatum& datum : d.exif) {
        if (isImageStructureTag(datum))
            continue;
        if (!keepMakerNote && (datum.key() == "Exif.Photo.MakerNote" || Exiv2::ExifTags::isMakerGroup(datum.groupName())))
            continue;
        out.add(datum);
    }
    out["Exif.Photo.PixelXDimension"] = static_cast<uint32_t>(width);
    out["Exif.Photo.PixelYDimension"] = static_cast<uint32_t>(height);
    return out;
}

Exiv2::XmpData xmpForWriting(const Exif::Impl& d, unsigned width, unsigned height)
{
    Exiv2::XmpData xmp = d.xmp;
    if (xmp.empty())
        return xmp;
    for (const char* key : {"Xmp.exif.PixelXDimension", "Xmp.tiff.ImageWidth"}) {
        auto it = xmp.findKey(Exiv2::XmpKey(key));
        if (it != xmp.end())
            it->setValue(std::to_string(width));
    }
    for (const char* key : {"Xmp.exif.PixelYDimension", "Xmp.tiff.ImageLength"}) {
        auto it = xmp.findKey(Exiv2::XmpKey(key));
        if (it != xmp.end())
            it->setValue(std::to_string(height));
    }
    return xmp;
}

// Puts the metadata into the encoded file bytes; false leaves bytes unchanged.
bool addMetadata(std::vector<uchar>& bytes, const Exif& exif, const ColorSpace* profile, unsigned width,
                 unsigned height, bool keepMakerNote, std::string* error)
{
    detail::InitializeExiv2();
    try {
        std::unique_ptr<Exiv2::Image> image = detail::OpenExiv2(bytes.data(), bytes.size());
        if (!image) {
            *error = "the encoded image cannot be opened for its metadata";
            return false;
        }
        image->readMetadata();
        const Exif::Impl& d = exif.GetImpl();
        image->setExifData(exifForWriting(d, width, height, keepMakerNote));
        image->setXmpData(xmpForWriting(d, width, height));
        image->setIptcData(d.iptc);
        if (profile && profile->GetByteCount() > 0) {
            Exiv2::DataBuf icc(profile->GetBytes(), static_cast<long>(profile->GetByteCount()));
            image->setIccProfile(icc, false);
        }
        image->writeMetadata();
        Exiv2::BasicIo& io = image->io();
        io.seek(0, Exiv2::BasicIo::beg);
        const long size = io.size();
        std::vector<uchar> out(static_cast<size_t>(size));
        if (size <= 0 || io.read(out.data(), size) != size) {
            *error = "the image with metadata cannot be read back";
            return false;
        }
        bytes.swap(out);
        return true;
    } catch (const std::exception& e) {
        *error = e.what();
        return false;
    }
}

bool writeAll(int fd, const uchar* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The process's file-creation mask, read without changing it: umask() would set it process-wide, and
// saves run on worker threads while other threads may create files.
mode_t currentUmask()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8) & 0777);
    }
    return 022;
}

// Whether the user may write an existing file. The superuser passes access() for every file, so the
// file's own write bit for the user's class still decides: a write-protected file stays protected.
bool mayWrite(const std::string& path, const struct stat& st)
{
    // The effective identity is the one that writes.
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        return false;
    const mode_t bit = st.st_uid == geteuid() ? S_IWUSR : st.st_gid == getegid() ? S_IWGRP : S_IWOTH;
    return (st.st_mode & bit) != 0;
}

// Makes a rename in the folder durable: without it a crash right after the save may lose the new entry.
void syncFolder(const std::string& dir)
{
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// A temporary file beside the target, renamed over it only when completely written.
bool replaceFile(const std::string& target, const std::vector<uchar>& bytes, std::string* error, int* systemError)
{
    // Saving over a symbolic link replaces the file it points to and keeps the link.
    std::string path = target;
    struct stat linkStat;
    if (lstat(target.c_str(), &linkStat) == 0 && S_ISLNK(linkStat.st_mode)) {
        if (char* resolved = realpath(target.c_str(), nullptr)) {
            path = resolved;
            std::free(resolved);
        }
    }
    struct stat existing;
    if (stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) && !mayWrite(path, existing)) {
        *error = "the file is write-protected";
        // Told apart from a folder that refuses the new file (EACCES, EROFS).
        *systemError = EPERM;
        return false;
    }
    const size_t slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string tmp = (slash == std::string::npos ? std::string() : dir) + "." + name + ".zyxtmp-XXXXXX";
    std::vector<char> tmpl(tmp.begin(), tmp.end());
    tmpl.push_back('\0');
    const int fd = mkstemp(tmpl.data());
    if (fd < 0) {
        *systemError = errno;
        *error = std::string("cannot create a file in the target folder: ") + std::strerror(*systemError);
        return false;
    }
    tmp = tmpl.data();
    // Permissions: those of the file replaced, else what a new file gets under the umask.
    struct stat st;
    mode_t mode;
    if (stat(path.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        mode = 0666 & ~currentUmask();
    }
    fchmod(fd, mode);
    const bool ok = writeAll(fd, bytes.data(), bytes.size()) && fsync(fd) == 0;
    const int savedErrno = errno;
    if (::close(fd) != 0 || !ok) {
        *systemError = ok ? errno : savedErrno;
        *error = std::string("cannot write the file: ") + std::strerror(*systemError);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        *systemError = errno;
        *error = std::string("cannot replace the target: ") + std::strerror(*systemError);
        ::unlink(tmp.c_str());
        return false;
    }
    syncFolder(dir);
    return true;
}

} // namespace

// ---- ImageWriter ----

struct ImageWriter::Impl {
    std::string path;
    FileFormat format = kFileFormatUnknown;
    unsigned width = 0;
    unsigned height = 0;
    int depth = CV_8U;
    Dictionary options;
    unsigned rowsWritten = 0;
    bool open = false;  // from a successful Begin to a failure or the file's completion
    detail::JpegEncoder jpeg;
    cv::Mat eightBit;  // a band of 16-bit rows made 8-bit for the JPEG encoder, reused band after band
    detail::TiffEncoder tiff;

    bool fail(ImageStatus* status, ImageStatusCode code, const std::string& message, int systemError = 0)
    {
        open = false;
        setStatus(status, code, message, systemError);
        return false;
    }
};

ImageWriter::ImageWriter() : d(new Impl) {}

ImageWriter::~ImageWriter() = default;

bool ImageWriter::Begin(const std::string& path, FileFormat format, unsigned width, unsigned height,
                        unsigned bitsPerSample, const Dictionary& options, ImageStatus* status)
{
    if (status)
        status->Clear();
    d.reset(new Impl);
    if (path.empty())
        return d->fail(status, kImageStatusInvalidArgument, "No file was given");
    if (format == kFileFormatUnknown)
        format = GetFileFormatFromPath(path);
    if (format != kFileFormatJPEG && format != kFileFormatTIFF)
        return d->fail(status, kImageStatusUnsupported, "Images can be written as JPEG or TIFF only");
    if (width == 0 || height == 0 || (bitsPerSample != 8 && bitsPerSample != 16)
        || uint64_t(width) * height > kMaxImagePixels)
        return d->fail(status, kImageStatusInvalidArgument, "The image has no pixels that can be written");
    d->path = path;
    d->format = format;
    d->width = width;
    d->height = height;
    d->depth = bitsPerSample == 16 ? CV_16U : CV_8U;
    d->options = options;
    if (format == kFileFormatJPEG) {
        const Value quality = options.GetValueForKey(kImageSaveOptionJPEGQuality);
        std::string error;
        if (!d->jpeg.Start(width, height, quality.IsValid() ? std::clamp(quality.AsInt(), 1, 100) : 90, &error))
            return d->fail(status, kImageStatusCannotWrite, "The image could not be encoded: " + error);
    } else {
        const bool compress = options.GetValueForKey(kImageSaveOptionTIFFCompression).AsBool();
        std::string error;
        if (!d->tiff.Start(width, height, bitsPerSample, compress, &error))
            return d->fail(status, kImageStatusCannotWrite, "The image could not be encoded: " + error);
    }
    d->open = true;
    return true;
}

bool ImageWriter::WriteRows(const void* rows, unsigned count, size_t rowBytes, ImageStatus* status)
{
    if (!d->open || !rows || count > d->height - d->rowsWritten)
        return d->fail(status, kImageStatusInvalidArgument, "Rows the image does not expect");
    if (count == 0)
        return true;
    try {
        const cv::Mat band(int(count), int(d->width), CV_MAKETYPE(d->depth, 3), const_cast<void*>(rows), rowBytes);
        if (d->format == kFileFormatJPEG) {
            const cv::Mat* eight = &band;
            if (d->depth == CV_16U) {
                band.convertTo(d->eightBit, CV_8U, 1.0 / 257.0);
                eight = &d->eightBit;
            }
            std::string error;
            if (!d->jpeg.Write(eight->data, count, eight->step[0], &error))
                return d->fail(status, kImageStatusCannotWrite, "The image could not be encoded: " + error);
        } else {
            std::string error;
            if (!d->tiff.Write(rows, count, rowBytes, &error))
                return d->fail(status, kImageStatusCannotWrite, "The image could not be encoded: " + error);
        }
    } catch (const cv::Exception& e) {
        return d->fail(status, kImageStatusCannotWrite, std::string("The image could not be encoded: ") + e.what());
    }
    d->rowsWritten += count;
    return true;
}

bool ImageWriter::Finish(const Exif& exif, const ColorSpace* profile, ImageStatus* status)
{
    if (!d->open || d->rowsWritten != d->height)
        return d->fail(status, kImageStatusInvalidArgument, "The image's rows are incomplete");
    std::vector<uchar> bytes;
    if (d->format == kFileFormatJPEG) {
        std::string error;
        if (!d->jpeg.Finish(&bytes, &error))
            return d->fail(status, kImageStatusCannotWrite, "The image could not be encoded: " + error);
    } else {
        std::string error;
        if (!d->tiff.Finish(&bytes, &error))
            return d->fail(status, kImageStatusCannotWrite, "The image could not be encoded: " + error);
    }

    ColorSpace* exifProfile = profile ? nullptr : exif.GetICCProfileCopy();
    if (!profile)
        profile = exifProfile;
    std::string error;
    bool ok = addMetadata(bytes, exif, profile, d->width, d->height, true, &error);
    if (!ok) {
        // Maker notes of some cameras cannot be rewritten; everything else is kept.
        Log("ImageSave", kLogLevelWarning, "Metadata with maker note not written (%s), retrying without", error.c_str());
        ok = addMetadata(bytes, exif, profile, d->width, d->height, false, &error);
    }
    Object::Release(exifProfile);
    if (!ok)
        return d->fail(status, kImageStatusMetadataError, "The metadata could not be written: " + error);
    int systemError = 0;
    if (!replaceFile(d->path, bytes, &error, &systemError))
        return d->fail(status, kImageStatusCannotWrite, "The file " + d->path + " could not be written: " + error,
                       systemError);
    d->open = false;  // one file per Begin
    return true;
}

// ---- Image::Save ----

bool Image::Save(const std::string& path, FileFormat format, const Dictionary& options, ImageStatus* status) const
{
    cv::Mat rgb;
    const bool hasPixels = detail::ToRgbMat(*this, &rgb);
    ImageWriter writer;
    if (!writer.Begin(path, format, hasPixels ? unsigned(rgb.cols) : 0, hasPixels ? unsigned(rgb.rows) : 0,
                      rgb.depth() == CV_16U ? 16 : 8, options, status))
        return false;
    return writer.WriteRows(rgb.data, unsigned(rgb.rows), rgb.step[0], status)
        && writer.Finish(*m_exif, m_colorSpace, status);
}

} // namespace Zyx
