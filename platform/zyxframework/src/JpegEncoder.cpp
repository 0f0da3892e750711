#include "JpegEncoder.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "JpegErrors.h"

namespace Zyx {
namespace detail {

bool EncodeJpeg(const uint8_t* rgb, unsigned width, unsigned height, size_t rowBytes, int quality,
                std::vector<uint8_t>* out, std::string* error)
{
    jpeg_compress_struct cinfo;
    JpegErrorManager err;
    cinfo.err = InstallJpegErrorManager(&err);
    // libjpeg grows the output with malloc; the buffer's cell outlives a longjmp, and the buffer is freed
    // on every path.
    struct Output {
        unsigned char* buffer = nullptr;
        unsigned long size = 0;
    };
    Output* volatile output = new (std::nothrow) Output;
    if (!output) {
        *error = "not enough memory for the encoder";
        return false;
    }
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(output->buffer);
        delete output;
        *error = err.message;
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &output->buffer, &output->size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, std::clamp(quality, 1, 100), TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    constexpr unsigned kRowsPerCall = 16;
    JSAMPROW rows[kRowsPerCall];
    while (cinfo.next_scanline < height) {
        const unsigned count = std::min(kRowsPerCall, height - cinfo.next_scanline);
        for (unsigned i = 0; i < count; ++i)
            rows[i] = const_cast<uint8_t*>(rgb + rowBytes * (cinfo.next_scanline + i));
        jpeg_write_scanlines(&cinfo, rows, count);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    bool ok = true;
    try {
        out->assign(output->buffer, output->buffer + output->size);
    } catch (const std::bad_alloc&) {
        *error = "not enough memory for the encoded image";
        ok = false;
    }
    std::free(output->buffer);
    delete output;
    return ok;
}

} // namespace detail
} // namespace Zyx
