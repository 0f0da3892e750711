#include "JpegEncoder.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "JpegErrors.h"

namespace Zyx {
namespace detail {

// On the heap, so that libjpeg's jump target and the output cells stay where they are between calls.
struct JpegEncoder::State {
    jpeg_compress_struct cinfo;
    JpegErrorManager err;
    // libjpeg grows the output with malloc; freed with the state on every path.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    bool created = false;
    bool finished = false;
    bool failed = false;
};

JpegEncoder::JpegEncoder() = default;

JpegEncoder::~JpegEncoder()
{
    if (!m_state)
        return;
    // libjpeg's memory destination hands its current buffer out only when it ends: a writer given up
    // before Finish would otherwise free the first buffer again, which libjpeg freed when it grew.
    if (m_state->created && !m_state->finished && m_state->cinfo.dest)
        m_state->cinfo.dest->term_destination(&m_state->cinfo);
    if (m_state->created)
        jpeg_destroy_compress(&m_state->cinfo);
    std::free(m_state->buffer);
}

bool JpegEncoder::Start(unsigned width, unsigned height, int quality, std::string* error)
{
    m_state.reset(new (std::nothrow) State);
    if (!m_state) {
        *error = "not enough memory for the encoder";
        return false;
    }
    State& s = *m_state;
    jpeg_compress_struct& cinfo = s.cinfo;
    cinfo.err = InstallJpegErrorManager(&s.err);
    if (setjmp(s.err.jump)) {
        s.failed = true;
        *error = s.err.message;
        return false;
    }
    jpeg_create_compress(&cinfo);
    s.created = true;
    jpeg_mem_dest(&cinfo, &s.buffer, &s.size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, std::clamp(quality, 1, 100), TRUE);
    // libjpeg halves the colour's resolution both ways by default (4:2:0). From a high quality on, the
    // colour keeps the picture's full resolution (4:4:4), as libvips and the photo editors write it there:
    // whoever asks for that quality does not want fine coloured detail blurred.
    if (quality >= kFullColourResolutionQuality) {
        cinfo.comp_info[0].h_samp_factor = 1;
        cinfo.comp_info[0].v_samp_factor = 1;
    }
    jpeg_start_compress(&cinfo, TRUE);
    return true;
}

bool JpegEncoder::Write(const uint8_t* rgb, unsigned count, size_t rowBytes, std::string* error)
{
    if (!m_state || m_state->failed || count > m_state->cinfo.image_height - m_state->cinfo.next_scanline) {
        *error = "rows the encoder does not expect";
        return false;
    }
    State& s = *m_state;
    if (setjmp(s.err.jump)) {
        s.failed = true;
        *error = s.err.message;
        return false;
    }
    constexpr unsigned kRowsPerCall = 16;
    JSAMPROW rows[kRowsPerCall];
    for (unsigned done = 0; done < count;) {
        const unsigned n = std::min(kRowsPerCall, count - done);
        for (unsigned i = 0; i < n; ++i)
            rows[i] = const_cast<uint8_t*>(rgb + rowBytes * (done + i));
        const unsigned written = jpeg_write_scanlines(&s.cinfo, rows, n);
        if (written == 0) {
            *error = "the encoder took no rows";
            return false;
        }
        done += written;
    }
    return true;
}

bool JpegEncoder::Finish(std::vector<uint8_t>* out, std::string* error)
{
    if (!m_state || m_state->failed || m_state->cinfo.next_scanline != m_state->cinfo.image_height) {
        *error = "the picture's rows are incomplete";
        return false;
    }
    State& s = *m_state;
    if (setjmp(s.err.jump)) {
        s.failed = true;
        *error = s.err.message;
        return false;
    }
    jpeg_finish_compress(&s.cinfo);
    s.finished = true;
    try {
        out->assign(s.buffer, s.buffer + s.size);
    } catch (const std::bad_alloc&) {
        *error = "not enough memory for the encoded image";
        return false;
    }
    return true;
}

} // namespace detail
} // namespace Zyx
