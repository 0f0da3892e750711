/*
 * Edits the baseline frame header of a JPEG held in memory, either overwriting its size or
 * building a file in which two ways of reading an unusual marker meet different frame headers.
 * Both functions first locate the header and return an empty vector if there is none, as with a
 * progressive JPEG.
 */
#include "zyxsamplegen/hostileJpeg.h"

#include <cstddef>

namespace zyxsamplegen {

namespace {

// Where the baseline frame header's marker lies (0: none).
size_t findFrameHeader(const std::vector<unsigned char>& jpeg)
{
    // Starting past the start-of-image marker keeps 0 free to mean none, and the bound keeps the
    // size fields, up to i + 8, inside the vector.
    for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0)
            return i;
    }
    return 0;
}

void setFrameSize(std::vector<unsigned char>* bytes, size_t sof, unsigned width, unsigned height)
{
    (*bytes)[sof + 5] = static_cast<unsigned char>(height >> 8);
    (*bytes)[sof + 6] = static_cast<unsigned char>(height & 0xFF);
    (*bytes)[sof + 7] = static_cast<unsigned char>(width >> 8);
    (*bytes)[sof + 8] = static_cast<unsigned char>(width & 0xFF);
}

} // namespace

std::vector<unsigned char> jpegWithFrameSize(std::vector<unsigned char> jpeg, unsigned width, unsigned height)
{
    const size_t sof = findFrameHeader(jpeg);
    if (sof == 0)
        return {};
    setFrameSize(&jpeg, sof, width, height);
    return jpeg;
}

std::vector<unsigned char> jpegHidingItsFrame(const std::vector<unsigned char>& jpeg, unsigned width, unsigned height)
{
    const size_t sof = findFrameHeader(jpeg);
    if (sof == 0)
        return {};
    const size_t sofBytes = 2 + (size_t(jpeg[sof + 2]) << 8 | jpeg[sof + 3]);
    const std::vector<unsigned char> own(jpeg.begin() + long(sof), jpeg.begin() + long(sof + sofBytes));
    std::vector<unsigned char> hidden = own;
    setFrameSize(&hidden, 0, width, height);
    // The "segment" FF 00 claims: its length field, the hidden frame header and the comment's start.
    const size_t claimed = 2 + hidden.size() + 4;
    // With three components the header is 19 bytes, so claimed is 25 and comment 21. A reader that
    // skips FF 00 as a segment lands on the real header; one that ignores FF 00 and looks for the
    // next marker meets the hidden header, then skips the real one as a comment.
    const size_t comment = 2 + own.size();
    std::vector<unsigned char> out{0xFF, 0xD8, 0xFF, 0x00, static_cast<unsigned char>(claimed >> 8),
                                   static_cast<unsigned char>(claimed & 0xFF)};
    out.insert(out.end(), hidden.begin(), hidden.end());
    out.insert(out.end(), {0xFF, 0xFE, static_cast<unsigned char>(comment >> 8), static_cast<unsigned char>(comment & 0xFF)});
    out.insert(out.end(), own.begin(), own.end());
    // The rest of the file without its start marker and frame header.
    out.insert(out.end(), jpeg.begin() + 2, jpeg.begin() + long(sof));
    out.insert(out.end(), jpeg.begin() + long(sof + sofBytes), jpeg.end());
    return out;
}

} // namespace zyxsamplegen
