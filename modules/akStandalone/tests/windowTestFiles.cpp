#include "windowTestFiles.h"

#include <QFile>

// jpeglib.h needs FILE and size_t first.
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace Zyx {
namespace detail {
// The framework's choice of checking program for tests: another program, or one that is not there;
// empty goes back to the one found.
void SetMetadataCheckProgramForTests(const std::string& path);
} // namespace detail
} // namespace Zyx

CMetadataCheckingProgram::CMetadataCheckingProgram(const QString& program)
{
    Zyx::detail::SetMetadataCheckProgramForTests(QFile::encodeName(program).toStdString());
}

CMetadataCheckingProgram::~CMetadataCheckingProgram()
{
    Zyx::detail::SetMetadataCheckProgramForTests(std::string());
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeProgressiveWithRepeatedScans(const QString& progressive, const QString& path)
{
    QByteArray bytes = bytesOf(progressive);
    // Every FF DA starts a scan (entropy data follows an FF with 00): the last one repeats.
    const int lastScan = bytes.lastIndexOf(QByteArray("\xFF\xDA", 2));
    if (lastScan <= 0)
        return false;
    const QByteArray scan = bytes.mid(lastScan, bytes.size() - 2 - lastScan);
    QByteArray repeated;
    for (int i = 0; i < 500; ++i)
        repeated += scan;
    bytes.insert(bytes.size() - 2, repeated);
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

namespace {

// A JPEG written with libjpeg: each row filled by fill(row, y), the colour profile embedded if any.
bool writeJpeg(const QString& path, unsigned width, unsigned height, int components, J_COLOR_SPACE space,
               const QByteArray& profile, const std::function<void(std::vector<JSAMPLE>&, unsigned)>& fill)
{
    FILE* out = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!out)
        return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr error;
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = components;
    cinfo.in_color_space = space;
    jpeg_set_defaults(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    if (!profile.isEmpty())
        jpeg_write_icc_profile(&cinfo, reinterpret_cast<const JOCTET*>(profile.constData()), unsigned(profile.size()));
    std::vector<JSAMPLE> row(size_t(width) * size_t(components));
    while (cinfo.next_scanline < cinfo.image_height) {
        fill(row, cinfo.next_scanline);
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fclose(out) == 0;
}

} // namespace

bool writeCmykJpeg(const QString& path)
{
    return writeJpeg(path, 64, 48, 4, JCS_CMYK, QByteArray(),
                     [](std::vector<JSAMPLE>& row, unsigned) { std::fill(row.begin(), row.end(), JSAMPLE(128)); });
}

bool writeJpegWithProfile(const QString& path, const QByteArray& profile)
{
    return writeJpeg(path, 96, 64, 3, JCS_RGB, profile, [](std::vector<JSAMPLE>& row, unsigned y) {
        for (size_t i = 0; i < row.size(); ++i)
            row[i] = JSAMPLE((i * 3 + y * 2) % 256);
    });
}

QByteArray damagedProfile()
{
    QByteArray profile(132 + 12, '\0');
    const auto put32 = [&profile](int at, quint32 value) {
        for (int i = 0; i < 4; ++i)
            profile[at + i] = char((value >> (24 - 8 * i)) & 0xff);
    };
    put32(0, quint32(profile.size()));
    put32(8, 0x02100000);      // version 2.1
    put32(12, 0x6d6e7472);     // 'mntr'
    put32(16, 0x52474220);     // 'RGB '
    put32(20, 0x58595a20);     // 'XYZ '
    put32(36, 0x61637370);     // 'acsp'
    put32(128, 0x7fffffff);    // the tag count
    return profile;
}
