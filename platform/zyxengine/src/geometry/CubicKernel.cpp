#include "CubicKernel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ZYX_CUBIC_X86 1
#endif

namespace Zyx {
namespace Geometry {

namespace {

constexpr int kTabBits = 5;             // the map rounded to 1/32 pixel
constexpr int kTab = 1 << kTabBits;
constexpr int kFixedBits = 15;          // 8-bit pixels: weights in 1/32768
constexpr int kFixedOne = 1 << kFixedBits;

// Keys' cubic convolution weights, a = -0.75, for a sample at fraction x past the second tap.
void cubicWeights(float x, float* w)
{
    const float a = -0.75f;
    w[0] = ((a * (x + 1) - 5 * a) * (x + 1) + 8 * a) * (x + 1) - 4 * a;
    w[1] = ((a + 2) * x - (a + 3)) * x * x + 1;
    w[2] = ((a + 2) * (1 - x) - (a + 3)) * (1 - x) * (1 - x) + 1;
    w[3] = 1.f - w[0] - w[1] - w[2];
}

// The 4 x 4 weights of every fraction pair (row-major: y fraction times 32 plus x fraction), as
// single-precision products and as fixed-point values whose sum is exactly one.
struct Weights {
    alignas(32) float real[kTab * kTab][16];
    alignas(32) int16_t fixed[kTab * kTab][16];
    // The fixed-point weights of each tap row as the multiply-add of pixel pairs takes them: the pair
    // (w0, w1) four times, then (w2, w3) four times.
    alignas(32) int32_t pairs[kTab * kTab][4][8];

    Weights()
    {
        float one[kTab][4];
        for (int i = 0; i < kTab; ++i) cubicWeights(float(i) / kTab, one[i]);
        for (int fy = 0; fy < kTab; ++fy)
            for (int fx = 0; fx < kTab; ++fx) {
                const int f = fy * kTab + fx;
                int sum = 0;
                for (int k = 0; k < 4; ++k)
                    for (int j = 0; j < 4; ++j) {
                        const float v = one[fy][k] * one[fx][j];
                        real[f][k * 4 + j] = v;
                        fixed[f][k * 4 + j] = cv::saturate_cast<int16_t>(v * kFixedOne);
                        sum += fixed[f][k * 4 + j];
                    }
                // Rounding may leave the sum off one by a unit or two: the largest (or smallest) of the
                // four centre-right taps takes the difference, so that a flat area stays flat.
                if (sum != kFixedOne) {
                    const int diff = sum - kFixedOne;
                    int lo = 2 * 4 + 2, hi = 2 * 4 + 2;
                    for (int k = 2; k < 4; ++k)
                        for (int j = 2; j < 4; ++j) {
                            const int t = k * 4 + j;
                            if (fixed[f][t] < fixed[f][lo]) lo = t;
                            else if (fixed[f][t] > fixed[f][hi]) hi = t;
                        }
                    if (diff < 0) fixed[f][hi] = int16_t(fixed[f][hi] - diff);
                    else fixed[f][lo] = int16_t(fixed[f][lo] - diff);
                }
                for (int k = 0; k < 4; ++k)
                    for (int h = 0; h < 2; ++h) {
                        const uint32_t a = uint16_t(fixed[f][k * 4 + 2 * h]), b = uint16_t(fixed[f][k * 4 + 2 * h + 1]);
                        std::fill_n(pairs[f][k] + 4 * h, 4, int32_t(a | (b << 16)));
                    }
            }
    }
};

const Weights& weights()
{
    static const Weights w;
    return w;
}

struct Tap {
    int sx, sy, f;  // the top-left tap and the fraction pair
};

inline bool inside(float u, float v, float xMax, float yMax)
{
    return u >= -0.5f && v >= -0.5f && u <= xMax && v <= yMax;
}

// The map value rounded to 1/32 pixel (to nearest, ties to even, as the vector path rounds).
inline Tap tapOf(float u, float v)
{
    const int X = int(std::nearbyint(u * kTab)), Y = int(std::nearbyint(v * kTab));
    return Tap{(X >> kTabBits) - 1, (Y >> kTabBits) - 1, (Y & (kTab - 1)) * kTab + (X & (kTab - 1))};
}

// One pixel where some taps fall beyond the edge: the edge pixels repeated, summed in remap's order.
template <typename T>
void edgePixel(const cv::Mat& src, const Tap& t, int cn, T* d)
{
    int xs[4], ys[4];
    for (int i = 0; i < 4; ++i) {
        xs[i] = std::min(std::max(t.sx + i, 0), src.cols - 1) * cn;
        ys[i] = std::min(std::max(t.sy + i, 0), src.rows - 1);
    }
    const Weights& w = weights();
    for (int c = 0; c < cn; ++c) {
        if (sizeof(T) == 1) {
            const int16_t* k = w.fixed[t.f];
            int sum = 0;
            for (int i = 0; i < 4; ++i, k += 4) {
                const T* s = src.ptr<T>(ys[i]) + c;
                sum += s[xs[0]] * k[0] + s[xs[1]] * k[1] + s[xs[2]] * k[2] + s[xs[3]] * k[3];
            }
            d[c] = cv::saturate_cast<T>((sum + (1 << (kFixedBits - 1))) >> kFixedBits);
        } else {
            const float* k = w.real[t.f];
            float sum = 0;
            for (int i = 0; i < 4; ++i, k += 4) {
                const T* s = src.ptr<T>(ys[i]) + c;
                sum += s[xs[0]] * k[0] + s[xs[1]] * k[1] + s[xs[2]] * k[2] + s[xs[3]] * k[3];
            }
            d[c] = cv::saturate_cast<T>(sum);
        }
    }
}

// The portable row: every pixel through the edge-aware form.
template <typename T>
void plainRow(const cv::Mat& src, const cv::Vec2f* map, int n, T* d)
{
    const int cn = src.channels();
    const float xMax = float(src.cols) - 0.5f, yMax = float(src.rows) - 0.5f;
    for (int x = 0; x < n; ++x, d += cn) {
        const float u = map[x][0], v = map[x][1];
        if (!inside(u, v, xMax, yMax)) {
            std::memset(d, 0, sizeof(T) * cn);
            continue;
        }
        edgePixel(src, tapOf(u, v), cn, d);
    }
}

#ifdef ZYX_CUBIC_X86

// Up to eight pixels' taps, worked out together: where each one's 4 x 4 taps start, its fraction pair,
// and whether it is cleared (outside), resampled at once (every tap on the picture, and the loads of its
// rows clear of the row's end) or through the edge-aware form.
struct TapBlock {
    enum Kind : int32_t { Clear = 0, Fast = 1, Edge = 2 };
    alignas(32) int32_t sx[8], sy[8], f[8], kind[8];
};

__attribute__((target("avx2"))) inline void tapBlock(const cv::Vec2f* map, int count, float xMax, float yMax,
                                                     int xFast, int yFast, TapBlock& b)
{
    if (count < 8) {
        for (int i = 0; i < count; ++i) {
            const float u = map[i][0], v = map[i][1];
            if (!inside(u, v, xMax, yMax)) {
                b.kind[i] = TapBlock::Clear;
                continue;
            }
            const Tap t = tapOf(u, v);
            b.sx[i] = t.sx;
            b.sy[i] = t.sy;
            b.f[i] = t.f;
            b.kind[i] = t.sx >= 0 && t.sx < xFast && t.sy >= 0 && t.sy < yFast ? TapBlock::Fast : TapBlock::Edge;
        }
        return;
    }
    const __m256 a = _mm256_loadu_ps(&map[0][0]), c = _mm256_loadu_ps(&map[4][0]);
    // (u0 v0 u1 v1 u2 v2 u3 v3), (u4 ... v7) to (u0 ... u7) and (v0 ... v7).
    const __m256 u = _mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(_mm256_shuffle_ps(a, c, _MM_SHUFFLE(2, 0, 2, 0))), 0xD8));
    const __m256 v = _mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(_mm256_shuffle_ps(a, c, _MM_SHUFFLE(3, 1, 3, 1))), 0xD8));
    const __m256 low = _mm256_set1_ps(-0.5f);
    const __m256 in = _mm256_and_ps(_mm256_and_ps(_mm256_cmp_ps(u, low, _CMP_GE_OQ), _mm256_cmp_ps(v, low, _CMP_GE_OQ)),
                                    _mm256_and_ps(_mm256_cmp_ps(u, _mm256_set1_ps(xMax), _CMP_LE_OQ),
                                                  _mm256_cmp_ps(v, _mm256_set1_ps(yMax), _CMP_LE_OQ)));
    const __m256 scale = _mm256_set1_ps(float(kTab));
    // Outside pixels are cleared without their taps: zero them first, so that no value is out of range.
    const __m256i X = _mm256_cvtps_epi32(_mm256_and_ps(in, _mm256_mul_ps(u, scale)));
    const __m256i Y = _mm256_cvtps_epi32(_mm256_and_ps(in, _mm256_mul_ps(v, scale)));
    const __m256i one = _mm256_set1_epi32(1), mask = _mm256_set1_epi32(kTab - 1);
    const __m256i sx = _mm256_sub_epi32(_mm256_srai_epi32(X, kTabBits), one);
    const __m256i sy = _mm256_sub_epi32(_mm256_srai_epi32(Y, kTabBits), one);
    const __m256i f = _mm256_or_si256(_mm256_slli_epi32(_mm256_and_si256(Y, mask), kTabBits), _mm256_and_si256(X, mask));
    const __m256i minusOne = _mm256_set1_epi32(-1);
    const __m256i fast = _mm256_and_si256(
        _mm256_and_si256(_mm256_cmpgt_epi32(sx, minusOne), _mm256_cmpgt_epi32(_mm256_set1_epi32(xFast), sx)),
        _mm256_and_si256(_mm256_cmpgt_epi32(sy, minusOne), _mm256_cmpgt_epi32(_mm256_set1_epi32(yFast), sy)));
    // Clear 0, fast 1, edge 2.
    const __m256i inI = _mm256_castps_si256(in);
    const __m256i kind = _mm256_and_si256(inI, _mm256_sub_epi32(_mm256_set1_epi32(2), _mm256_and_si256(fast, one)));
    _mm256_store_si256(reinterpret_cast<__m256i*>(b.sx), sx);
    _mm256_store_si256(reinterpret_cast<__m256i*>(b.sy), sy);
    _mm256_store_si256(reinterpret_cast<__m256i*>(b.f), f);
    _mm256_store_si256(reinterpret_cast<__m256i*>(b.kind), kind);
}

// One tap row of an 8-bit pixel: its channels paired, weighted and each pair summed.
__attribute__((target("avx2"))) inline __m256i tapRow8(const uchar* p, __m256i shuffle, const int32_t* pairs)
{
    const __m256i px = _mm256_shuffle_epi8(
        _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))), shuffle);
    return _mm256_madd_epi16(px, _mm256_load_si256(reinterpret_cast<const __m256i*>(pairs)));
}

// 8-bit pixels, 3 or 4 channels. For each tap row one 16-byte load holds the four taps; a byte shuffle
// pairs the first two taps' channels in the low half and the last two's in the high half as 16-bit
// values, and one multiply-add with that row's weight pairs sums each pair. The sums are exact
// integers, so the result is remap's to the bit.
template <int cn>
__attribute__((target("avx2"))) void avx2Row8(const cv::Mat& src, const cv::Vec2f* map, int n, uchar* d)
{
    const Weights& w = weights();
    const int W = src.cols, H = src.rows;
    const size_t step = src.step;
    // A 16-byte load from the first tap must stay on the source row: 3-channel pixels read past the
    // fourth tap.
    const int xFast = std::max(0, cn == 3 ? W - 5 : W - 3), yFast = std::max(0, H - 3);
    const float xMax = float(W) - 0.5f, yMax = float(H) - 0.5f;
    const __m256i shuffle = cn == 3
        ? _mm256_setr_epi8(0, -1, 3, -1, 1, -1, 4, -1, 2, -1, 5, -1, -1, -1, -1, -1,
                           6, -1, 9, -1, 7, -1, 10, -1, 8, -1, 11, -1, -1, -1, -1, -1)
        : _mm256_setr_epi8(0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1,
                           8, -1, 12, -1, 9, -1, 13, -1, 10, -1, 14, -1, 11, -1, 15, -1);
    const __m128i half = _mm_set1_epi32(1 << (kFixedBits - 1));
    TapBlock b;
    for (int x0 = 0; x0 < n; x0 += 8) {
        const int count = std::min(8, n - x0);
        tapBlock(map + x0, count, xMax, yMax, xFast, yFast, b);
        for (int i = 0; i < count; ++i, d += cn) {
            if (b.kind[i] != TapBlock::Fast) {
                if (b.kind[i] == TapBlock::Clear) std::memset(d, 0, cn);
                else edgePixel(src, Tap{b.sx[i], b.sy[i], b.f[i]}, cn, d);
                continue;
            }
            const uchar* s = src.data + size_t(b.sy[i]) * step + size_t(b.sx[i]) * cn;
            const int32_t(*k)[8] = w.pairs[b.f[i]];
            __m256i acc = _mm256_add_epi32(tapRow8(s, shuffle, k[0]), tapRow8(s + step, shuffle, k[1]));
            acc = _mm256_add_epi32(acc, _mm256_add_epi32(tapRow8(s + 2 * step, shuffle, k[2]),
                                                         tapRow8(s + 3 * step, shuffle, k[3])));
            __m128i sum = _mm_add_epi32(_mm256_castsi256_si128(acc), _mm256_extracti128_si256(acc, 1));
            sum = _mm_srai_epi32(_mm_add_epi32(sum, half), kFixedBits);
            sum = _mm_packus_epi16(_mm_packs_epi32(sum, sum), sum);
            const int32_t out = _mm_cvtsi128_si32(sum);
            // A 3-channel pixel written as four bytes spills into the next one, written after it.
            std::memcpy(d, &out, (cn == 4 || x0 + i + 1 < n) ? 4 : 3);
        }
    }
}

// 16-bit pixels, 3 or 4 channels, in single precision as remap sums them. Each tap row is read as two
// 8-value loads (taps 0-1 and taps 2-3), widened to floats and weighted per tap; the two halves of
// the accumulator then add up to the pixel.
template <int cn>
__attribute__((target("avx2"))) void avx2Row16(const cv::Mat& src, const cv::Vec2f* map, int n, uint16_t* d)
{
    const Weights& w = weights();
    const int W = src.cols, H = src.rows;
    const size_t step = src.step;
    const int xFast = std::max(0, cn == 3 ? W - 4 : W - 3), yFast = std::max(0, H - 3);
    const float xMax = float(W) - 0.5f, yMax = float(H) - 0.5f;
    // Per tap row r (weights 4r..4r+3 of the row's pair of rows): the weight of each lane.
    const __m256i lowTaps[2] = {cn == 3 ? _mm256_setr_epi32(0, 0, 0, 1, 1, 1, 1, 1) : _mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1),
                                cn == 3 ? _mm256_setr_epi32(4, 4, 4, 5, 5, 5, 5, 5) : _mm256_setr_epi32(4, 4, 4, 4, 5, 5, 5, 5)};
    const __m256i highTaps[2] = {cn == 3 ? _mm256_setr_epi32(2, 2, 2, 3, 3, 3, 3, 3) : _mm256_setr_epi32(2, 2, 2, 2, 3, 3, 3, 3),
                                 cn == 3 ? _mm256_setr_epi32(6, 6, 6, 7, 7, 7, 7, 7) : _mm256_setr_epi32(6, 6, 6, 6, 7, 7, 7, 7)};
    const __m256i fold = cn == 3 ? _mm256_setr_epi32(3, 4, 5, 6, 7, 0, 0, 0) : _mm256_setr_epi32(4, 5, 6, 7, 0, 0, 0, 0);
    TapBlock b;
    for (int x = 0; x < n; ++x, d += cn) {
        const int i = x & 7;
        if (i == 0) tapBlock(map + x, std::min(8, n - x), xMax, yMax, xFast, yFast, b);
        if (b.kind[i] != TapBlock::Fast) {
            if (b.kind[i] == TapBlock::Clear) std::memset(d, 0, sizeof(uint16_t) * cn);
            else edgePixel(src, Tap{b.sx[i], b.sy[i], b.f[i]}, cn, d);
            continue;
        }
        const uchar* s = src.data + size_t(b.sy[i]) * step + size_t(b.sx[i]) * cn * sizeof(uint16_t);
        const float* k4 = w.real[b.f[i]];
        const __m256 rows[2] = {_mm256_load_ps(k4), _mm256_load_ps(k4 + 8)};
        __m256 acc = _mm256_setzero_ps();
        for (int r = 0; r < 4; ++r, s += step) {
            const __m256 k = rows[r >> 1];
            const __m256 low = _mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s))));
            const __m256 high = _mm256_cvtepi32_ps(
                _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 2 * cn * sizeof(uint16_t)))));
            acc = _mm256_add_ps(acc, _mm256_add_ps(_mm256_mul_ps(low, _mm256_permutevar8x32_ps(k, lowTaps[r & 1])),
                                                   _mm256_mul_ps(high, _mm256_permutevar8x32_ps(k, highTaps[r & 1]))));
        }
        acc = _mm256_add_ps(acc, _mm256_permutevar8x32_ps(acc, fold));
        const __m128i sum = _mm_cvtps_epi32(_mm256_castps256_ps128(acc));
        const __m128i packed = _mm_packus_epi32(sum, sum);
        if (cn == 4 || x + 1 < n) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(d), packed);
        } else {
            uint16_t out[4];
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out), packed);
            std::memcpy(d, out, sizeof(uint16_t) * 3);
        }
    }
}

bool hasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

#endif

} // namespace

bool cubicRowSupports(int type)
{
    return type == CV_8UC3 || type == CV_8UC4 || type == CV_16UC3 || type == CV_16UC4;
}

void cubicRow(const cv::Mat& src, const cv::Vec2f* map, int n, uchar* dst)
{
    CV_Assert(cubicRowSupports(src.type()));
#ifdef ZYX_CUBIC_X86
    if (hasAvx2()) {
        switch (src.type()) {
        case CV_8UC3: avx2Row8<3>(src, map, n, dst); return;
        case CV_8UC4: avx2Row8<4>(src, map, n, dst); return;
        case CV_16UC3: avx2Row16<3>(src, map, n, reinterpret_cast<uint16_t*>(dst)); return;
        case CV_16UC4: avx2Row16<4>(src, map, n, reinterpret_cast<uint16_t*>(dst)); return;
        }
    }
#endif
    if (src.depth() == CV_8U) plainRow(src, map, n, dst);
    else plainRow(src, map, n, reinterpret_cast<uint16_t*>(dst));
}

} // namespace Geometry
} // namespace Zyx
