#include "JpegDecoder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "HeaderProbe.h"
#include "JpegCoefficientMemory.h"
#include "JpegErrors.h"
#include "PixelMemory.h"
#include "ZyxFramework/ThreadGraph.h"

namespace Zyx {
namespace detail {

namespace {

// Asked by libjpeg while it reads the scans (and by the loops below): stops a decode that goes past the
// scan limit or whose progress was cancelled, through the error manager's jump.
struct DecodeMonitor {
    jpeg_progress_mgr pub;
    const Progress* progress = nullptr;
    JpegDecodeFailure stop = kJpegDecoded;
};

void stopIfDue(j_decompress_ptr cinfo)
{
    auto* monitor = reinterpret_cast<DecodeMonitor*>(cinfo->progress);
    auto* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    if (cinfo->input_scan_number > kMaxJpegScans) {
        monitor->stop = kJpegBroken;
        std::snprintf(err->message, sizeof err->message, "more than %d scans", kMaxJpegScans);
        longjmp(err->jump, 1);
    }
    if (monitor->progress && monitor->progress->IsCancelled()) {
        monitor->stop = kJpegCancelled;
        std::snprintf(err->message, sizeof err->message, "cancelled");
        longjmp(err->jump, 1);
    }
}

void onProgress(j_common_ptr cinfo)
{
    if (cinfo->is_decompressor)
        stopIfDue(reinterpret_cast<j_decompress_ptr>(cinfo));
}

// Every component's DC coefficients have come with their full precision.
bool dcComplete(const jpeg_decompress_struct& cinfo)
{
    for (int c = 0; c < cinfo.num_components; ++c) {
        if (cinfo.coef_bits[c][0] != 0)
            return false;
    }
    return true;
}

// Every component's DC coefficients have come, perhaps without their last bits of precision (libjpeg's
// usual script refines them only after most of the AC scans): enough for a first look at the picture,
// though subsampled chroma, which libjpeg scales with its lowest AC coefficients, is coarser than in a
// reduced decode.
bool dcArrived(const jpeg_decompress_struct& cinfo)
{
    for (int c = 0; c < cinfo.num_components; ++c) {
        if (cinfo.coef_bits[c][0] < 0)
            return false;
    }
    return true;
}

} // namespace

bool IsProgressiveJpeg(const uint8_t* data, size_t size)
{
    jpeg_decompress_struct cinfo;
    JpegErrorManager err;
    cinfo.err = InstallJpegErrorManager(&err);
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    const bool progressive = cinfo.progressive_mode;
    jpeg_destroy_decompress(&cinfo);
    return progressive;
}

bool DecodeJpeg(const uint8_t* data, size_t size, const JpegDecodeOptions& options, DecodedPixels* out,
                std::string* error, JpegDecodeFailure* failure)
{
    *failure = kJpegDecoded;
    jpeg_decompress_struct cinfo;
    JpegErrorManager err;
    cinfo.err = InstallJpegErrorManager(&err);
    DecodeMonitor monitor;
    monitor.pub.progress_monitor = onProgress;
    monitor.progress = options.progress;
    // Everything that must be freed after a longjmp lives outside the jump's scope.
    std::shared_ptr<uint8_t>* volatile storage = nullptr;
    std::vector<uint8_t> cmykRow;
    JpegCoefficientMemory coefficients;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        delete storage;
        *error = err.message;
        *failure = coefficients.outOfMemory ? kJpegOutOfMemory : monitor.stop == kJpegDecoded ? kJpegBroken : monitor.stop;
        return false;
    }
    jpeg_create_decompress(&cinfo);
    InstallJpegCoefficientMemory(&cinfo, &coefficients);
    cinfo.progress = &monitor.pub;
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    // The header read has taken only the decoder's small tables: the frame it will decode is checked now.
    const unsigned frameWidth = cinfo.image_width, frameHeight = cinfo.image_height;
    const uint64_t codedBytes = cinfo.src->bytes_in_buffer;  // from the first scan's data to the end
    const char* refusal = nullptr;
    if (!ImageSizeWithinLimits(frameWidth, frameHeight)) {
        *failure = kJpegTooLarge;
        refusal = "the frame's size is beyond the limits";
    } else if (options.frameWidth && (frameWidth != options.frameWidth || frameHeight != options.frameHeight)) {
        refusal = "the frame the decoder reads is not the one its header check saw";
    } else if (!JpegDataCanHold(codedBytes, frameWidth, frameHeight)) {
        refusal = "its data is far too short for the frame's size";
    }
    if (refusal) {
        jpeg_destroy_decompress(&cinfo);
        *error = refusal;
        if (*failure == kJpegDecoded)
            *failure = kJpegBroken;
        return false;
    }
    if (options.firstScansOnly && !cinfo.progressive_mode) {
        jpeg_destroy_decompress(&cinfo);
        *error = "the file has no first scans to show";
        *failure = kJpegNotProgressive;
        return false;
    }

    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    cinfo.scale_num = 1;
    cinfo.scale_denom = options.firstScansOnly ? 8 : options.scaleDenominator;
    if (options.fast || options.firstScansOnly) {
        cinfo.dct_method = JDCT_IFAST;
        cinfo.do_fancy_upsampling = FALSE;
        cinfo.do_block_smoothing = FALSE;
    }
    // At 1/8 every output pixel is its block's DC coefficient alone. A progressive file sends the DC
    // coefficients in its first scans: once they have come the AC scans, most of the data, need no
    // decoding (libjpeg's buffered-image mode). A baseline file interleaves them; its entropy data has to
    // be decoded whole.
    const bool dcOnly = cinfo.scale_denom == 8 && cinfo.progressive_mode;
    if (dcOnly)
        cinfo.buffered_image = TRUE;
    // Of a component whose output takes its DC coefficients alone (at 1/8 all but subsampled colour,
    // which libjpeg scales with its lowest AC coefficients; in the first scans every one, whose AC
    // coefficients have not come), the blocks keep no more but where their AC coefficients are not zero,
    // which refining them takes. Every other decode without buffered-image mode has all its scans in
    // before its output begins.
    jpeg_calc_output_dimensions(&cinfo);
    const int arrays = std::min(cinfo.num_components, JpegCoefficientMemory::kMaxArrays);
    for (int c = 0; c < arrays; ++c) {
        if (dcOnly && (options.firstScansOnly || cinfo.comp_info[c].DCT_scaled_size == 1))
            coefficients.arrays[c].keeping = JpegArrayKeeping::DcOnly;
    }
    coefficients.releaseBehindOutput = !cinfo.buffered_image;
    // The whole picture's coefficients take 128 bytes a block: as many bytes as the pixels with colour
    // subsampled both ways, more without subsampling or in a reduced decode. Such arrays are kept sparse,
    // so that the decode of a progressive file never holds much more than its pixels (the first scans'
    // picture, which the program shows meanwhile, is held beside the full decode). Their bytes against
    // the pixels': 1 with colour subsampled both ways (4:2:0; a few per cent more for the blocks that pad
    // its edges to whole MCUs), 1.33 subsampled one way (4:2:2), 2 not subsampled, 4 and more in a reduced
    // decode. 1.25 keeps the first whole, as cheap as its pixels, and packs the others.
    double coefficientBytes = 0;
    for (int c = 0; c < cinfo.num_components; ++c)
        coefficientBytes += double(cinfo.comp_info[c].width_in_blocks) * cinfo.comp_info[c].height_in_blocks
                            * sizeof(JBLOCK);
    const bool sparse = coefficientBytes > 1.25 * double(cinfo.output_width) * cinfo.output_height * 3;
    for (int c = 0; c < arrays; ++c) {
        JpegCoefficientArray& array = coefficients.arrays[c];
        if (sparse && array.keeping == JpegArrayKeeping::Whole)
            array.keeping = JpegArrayKeeping::Sparse;
        array.iMcuRows = unsigned(cinfo.comp_info[c].v_samp_factor);
    }
    jpeg_start_decompress(&cinfo);
    if (dcOnly) {
        // A scan's entry in coef_bits is set when its header is read: the scan counts once it is complete.
        for (;;) {
            stopIfDue(&cinfo);
            const int result = jpeg_consume_input(&cinfo);
            if (result == JPEG_REACHED_EOI || result == JPEG_SUSPENDED
                || (result == JPEG_SCAN_COMPLETED && (options.firstScansOnly ? dcArrived(cinfo) : dcComplete(cinfo))))
                break;
        }
        jpeg_start_output(&cinfo, cinfo.input_scan_number);
    }

    const unsigned w = cinfo.output_width, h = cinfo.output_height;
    const size_t rowBytes = (size_t(w) * 3 + 15) & ~size_t(15);
    storage = new (std::nothrow) std::shared_ptr<uint8_t>(w && h ? AllocatePixelMemory(rowBytes * h) : nullptr);
    uint8_t* const pixels = storage ? storage->get() : nullptr;
    if (!pixels || w == 0 || h == 0) {
        *failure = pixels == nullptr ? kJpegOutOfMemory : kJpegBroken;
        jpeg_destroy_decompress(&cinfo);
        delete storage;
        *error = "not enough memory for the pixels";
        return false;
    }
    if (cmyk)
        cmykRow.resize(size_t(w) * 4);
    // Several rows a call: a single row at a time makes libjpeg upsample chroma into a spare row and
    // copy it out.
    constexpr unsigned kRowsPerCall = 16;
    while (cinfo.output_scanline < h) {
        uint8_t* row = pixels + rowBytes * cinfo.output_scanline;
        if (!cmyk) {
            JSAMPROW rows[kRowsPerCall];
            const unsigned count = std::min(kRowsPerCall, h - cinfo.output_scanline);
            for (unsigned i = 0; i < count; ++i)
                rows[i] = row + rowBytes * i;
            jpeg_read_scanlines(&cinfo, rows, count);
            continue;
        }
        JSAMPROW rows[1] = {cmykRow.data()};
        jpeg_read_scanlines(&cinfo, rows, 1);
        // Files with the Adobe marker store inverted CMYK, which is what writers of CMYK JPEGs use.
        const bool inverted = cinfo.saw_Adobe_marker;
        for (unsigned x = 0; x < w; ++x) {
            unsigned c = cmykRow[4 * x], m = cmykRow[4 * x + 1], y = cmykRow[4 * x + 2], k = cmykRow[4 * x + 3];
            if (!inverted) {
                c = 255 - c;
                m = 255 - m;
                y = 255 - y;
                k = 255 - k;
            }
            row[3 * x] = static_cast<uint8_t>(c * k / 255);
            row[3 * x + 1] = static_cast<uint8_t>(m * k / 255);
            row[3 * x + 2] = static_cast<uint8_t>(y * k / 255);
        }
    }
    // Finishing a DC-only decompression would decode the remaining scans: it is dropped as it stands.
    if (!dcOnly)
        jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);

    out->width = w;
    out->height = h;
    out->rowBytes = rowBytes;
    out->data = pixels;
    out->storage = std::move(*storage);
    delete storage;
    return true;
}

} // namespace detail
} // namespace Zyx
