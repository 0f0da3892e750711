/*
 * Compresses an 8-bit BGR picture to JPEG bytes in memory. encodeJpeg sets up the compressor,
 * feeds it one row at a time and copies the finished stream into a vector, while onError turns a
 * fatal libjpeg error into a jump back into encodeJpeg.
 */
#include "zyxsamplegen/jpegEncoding.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace zyxsamplegen {

namespace {

struct ErrorJump {
    // Has to stay the first member: onError gets a pointer to this part and casts it to the whole
    // ErrorJump.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

void onError(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<ErrorJump*>(cinfo->err)->jump, 1);
}

} // namespace

std::vector<unsigned char> encodeJpeg(const cv::Mat& bgr, int quality, bool progressive, bool subsampledColour)
{
    if (bgr.empty() || bgr.type() != CV_8UC3)
        return {};
    jpeg_compress_struct cinfo;
    ErrorJump err;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = onError;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
        return {};
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(bgr.cols);
    cinfo.image_height = JDIMENSION(bgr.rows);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    const int sampling = subsampledColour ? 2 : 1;
    // Component 0 is the luma. A factor of 2 against the chroma's 1 halves the chroma both ways,
    // and jpeg_set_defaults has to run first because it resets these factors.
    cinfo.comp_info[0].h_samp_factor = sampling;
    cinfo.comp_info[0].v_samp_factor = sampling;
    if (progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(bgr.ptr<unsigned char>(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<unsigned char> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

} // namespace zyxsamplegen
