// Writing JPEG and TIFF files with their metadata, never harming an existing file on failure.

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <fcntl.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "ExifImpl.h"
#include "JpegEncoder.h"
#include "PixelConvert.h"
#include "ZyxFramework/Image.h"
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

bool Image::Save(const std::string& path, FileFormat format, const Dictionary& options, ImageStatus* status) const
{
    if (status)
        status->Clear();
    if (path.empty()) {
        setStatus(status, kImageStatusInvalidArgument, "No file was given");
        return false;
    }
    if (format == kFileFormatUnknown)
        format = GetFileFormatFromPath(path);
    if (format != kFileFormatJPEG && format != kFileFormatTIFF) {
        setStatus(status, kImageStatusUnsupported, "Images can be written as JPEG or TIFF only");
        return false;
    }
    cv::Mat rgb;
    if (!detail::ToRgbMat(*this, &rgb)) {
        setStatus(status, kImageStatusInvalidArgument, "The image has no pixels that can be written");
        return false;
    }

    std::vector<uchar> bytes;
    const Value jpegQuality = options.GetValueForKey(kImageSaveOptionJPEGQuality);
    const int quality = jpegQuality.IsValid() ? std::clamp(jpegQuality.AsInt(), 1, 100) : 90;
    if (format == kFileFormatJPEG && rgb.depth() == CV_8U) {
        // 8-bit RGB goes to the encoder as it stands.
        std::string error;
        if (!detail::EncodeJpeg(rgb.data, static_cast<unsigned>(rgb.cols), static_cast<unsigned>(rgb.rows), rgb.step[0],
                                quality, &bytes, &error)) {
            setStatus(status, kImageStatusCannotWrite, "The image could not be encoded: " + error);
            return false;
        }
    } else {
        try {
            cv::Mat bgr;
            if (format == kFileFormatJPEG && rgb.depth() == CV_16U)
                rgb.convertTo(rgb, CV_8U, 1.0 / 257.0);
            cv::cvtColor(rgb, bgr, cv::COLOR_RGB2BGR);
            std::vector<int> params;
            if (format == kFileFormatJPEG) {
                params = {cv::IMWRITE_JPEG_QUALITY, quality};
            } else {
                const bool compress = options.GetValueForKey(kImageSaveOptionTIFFCompression).AsBool();
                params = {cv::IMWRITE_TIFF_COMPRESSION, compress ? 5 /* LZW */ : 1 /* none */};
            }
            if (!cv::imencode(format == kFileFormatJPEG ? ".jpg" : ".tif", bgr, bytes, params) || bytes.empty()) {
                setStatus(status, kImageStatusCannotWrite, "The image could not be encoded");
                return false;
            }
        } catch (const cv::Exception& e) {
            setStatus(status, kImageStatusCannotWrite, std::string("The image could not be encoded: ") + e.what());
            return false;
        } catch (const std::bad_alloc&) {
            setStatus(status, kImageStatusOutOfMemory, "Not enough memory to encode the image");
            return false;
        }
    }

    ColorSpace* profile = m_colorSpace;
    ColorSpace* exifProfile = m_exif->GetICCProfileCopy();
    if (!profile)
        profile = exifProfile;
    std::string error;
    bool ok = addMetadata(bytes, *m_exif, profile, m_pixelWidth, m_pixelHeight, true, &error);
    if (!ok) {
        // Maker notes of some cameras cannot be rewritten; everything else is kept.
        Log("ImageSave", kLogLevelWarning, "Metadata with maker note not written (%s), retrying without", error.c_str());
        ok = addMetadata(bytes, *m_exif, profile, m_pixelWidth, m_pixelHeight, false, &error);
    }
    Object::Release(exifProfile);
    if (!ok) {
        setStatus(status, kImageStatusMetadataError, "The metadata could not be written: " + error);
        return false;
    }
    int systemError = 0;
    if (!replaceFile(path, bytes, &error, &systemError)) {
        setStatus(status, kImageStatusCannotWrite, "The file " + path + " could not be written: " + error, systemError);
        return false;
    }
    return true;
}

} // namespace Zyx
