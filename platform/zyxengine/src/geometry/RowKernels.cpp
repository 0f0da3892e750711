#include "RowKernels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ZYX_ROWS_X86 1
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

void linearWeights(float x, float* w)
{
    w[0] = 1.f - x;
    w[1] = x;
}

// The taps x taps weights of every fraction pair (row-major: y fraction times 32 plus x fraction), as
// single-precision products and as fixed-point values.
template <int taps>
struct Weights {
    static constexpr int kCount = taps * taps;
    alignas(32) float real[kTab * kTab][kCount];
    alignas(32) int16_t fixed[kTab * kTab][kCount];
    // The fixed-point weights as the multiply-add of pixel pairs takes them, four at a time: for weights
    // 4v..4v+3 (a cubic's tap row v, or both rows of the bilinear square) the pair (w0, w1) four times,
    // then (w2, w3) four times.
    alignas(32) int32_t pairs[kTab * kTab][kCount / 4][8];

    Weights()
    {
        float one[kTab][taps];
        for (int i = 0; i < kTab; ++i) (taps == 4 ? cubicWeights : linearWeights)(float(i) / kTab, one[i]);
        for (int fy = 0; fy < kTab; ++fy)
            for (int fx = 0; fx < kTab; ++fx) {
                const int f = fy * kTab + fx;
                int sum = 0;
                for (int k = 0; k < taps; ++k)
                    for (int j = 0; j < taps; ++j) {
                        const float v = one[fy][k] * one[fx][j];
                        real[f][k * taps + j] = v;
                        fixed[f][k * taps + j] = cv::saturate_cast<int16_t>(v * kFixedOne);
                        sum += fixed[f][k * taps + j];
                    }
                // Rounding may leave a cubic sum off one by a unit or two: the largest (or smallest) of
                // the four centre-right taps takes the difference, so that a flat area stays flat. (The
                // bilinear weights are exact; the one sum a unit short, 32767 at fraction zero, leaves
                // every 8-bit value as it is, as in remap.)
                if (taps == 4 && sum != kFixedOne) {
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
                for (int v = 0; v < kCount / 4; ++v)
                    for (int h = 0; h < 2; ++h) {
                        const uint32_t a = uint16_t(fixed[f][4 * v + 2 * h]), b = uint16_t(fixed[f][4 * v + 2 * h + 1]);
                        std::fill_n(pairs[f][v] + 4 * h, 4, int32_t(a | (b << 16)));
                    }
            }
    }
};

template <int taps>
const Weights<taps>& weights()
{
    static const Weights<taps> w;
    return w;
}

struct Tap {
    int sx, sy, f;  // the top-left tap and the fraction pair
};

inline bool inside(float u, float v, float xMax, float yMax)
{
    return u >= -0.5f && v >= -0.5f && u <= xMax && v <= yMax;
}

// The map value rounded to 1/32 pixel (to nearest, ties to even, as the vector path rounds); the first
// tap lies `before` pixels before the one the value falls in.
inline Tap tapOf(float u, float v, int before)
{
    const int X = int(std::nearbyint(u * kTab)), Y = int(std::nearbyint(v * kTab));
    return Tap{(X >> kTabBits) - before, (Y >> kTabBits) - before, (Y & (kTab - 1)) * kTab + (X & (kTab - 1))};
}

// The two orders a 16-bit pixel's products are summed in, each kept by every path. Resampled at once
// (every tap on the picture, see Reach): the even taps' products and the odd taps' apart, row after
// row, the two sums added last, as the vector lanes hold them. At the edge: tap after tap along each
// row, row after row, as remap sums them. 8-bit pixels are summed in integers, exact in either order.
enum class Order { Lanes, Remap };

// One pixel, the edge pixels repeated where taps fall beyond the edge.
template <int taps, Order order, typename T>
void pixel(const cv::Mat& src, const Tap& t, int cn, T* d)
{
    int xs[taps], ys[taps];
    for (int i = 0; i < taps; ++i) {
        xs[i] = std::min(std::max(t.sx + i, 0), src.cols - 1) * cn;
        ys[i] = std::min(std::max(t.sy + i, 0), src.rows - 1);
    }
    const Weights<taps>& w = weights<taps>();
    for (int c = 0; c < cn; ++c) {
        if (sizeof(T) == 1) {
            const int16_t* k = w.fixed[t.f];
            int sum = 0;
            for (int i = 0; i < taps; ++i, k += taps) {
                const T* s = src.ptr<T>(ys[i]) + c;
                for (int j = 0; j < taps; ++j) sum += s[xs[j]] * k[j];
            }
            d[c] = cv::saturate_cast<T>((sum + (1 << (kFixedBits - 1))) >> kFixedBits);
        } else if (order == Order::Remap) {
            const float* k = w.real[t.f];
            float sum = 0;
            for (int i = 0; i < taps; ++i, k += taps) {
                const T* s = src.ptr<T>(ys[i]) + c;
                float part = 0;
                for (int j = 0; j < taps; ++j) part += s[xs[j]] * k[j];
                sum += part;
            }
            d[c] = cv::saturate_cast<T>(sum);
        } else {
            const float* k = w.real[t.f];
            float even = 0, odd = 0;
            for (int i = 0; i < taps; ++i, k += taps) {
                const T* s = src.ptr<T>(ys[i]) + c;
                float e = s[xs[0]] * k[0], o = s[xs[1]] * k[1];
                if (taps == 4) {
                    e += s[xs[2]] * k[2];
                    o += s[xs[3]] * k[3];
                }
                even += e;
                odd += o;
            }
            d[c] = cv::saturate_cast<T>(even + odd);
        }
    }
}

// The first taps a pixel may have and still be resampled at once: every tap on the picture, and the
// vector path's loads clear of the row's end (those of 3-channel pixels read past the last tap: 16
// bytes from the first of four 8-bit taps, 8 bytes from the first of two, 16 bytes from each pair of
// 16-bit taps). Every path makes the same split, so that each pixel is summed in the same order.
struct Reach {
    int x, y;  // first taps at or beyond these go through the edge-aware form
};

Reach reachOf(int taps, const cv::Mat& src)
{
    const int W = src.cols;
    int x = 0;
    switch (src.type()) {
    case CV_8UC3: x = taps == 4 ? W - 5 : W - 2; break;
    case CV_8UC4: x = taps == 4 ? W - 3 : W - 1; break;
    case CV_16UC3: x = taps == 4 ? W - 4 : W - 2; break;
    case CV_16UC4: x = taps == 4 ? W - 3 : W - 1; break;
    }
    return Reach{std::max(0, x), std::max(0, src.rows - taps + 1)};
}

// How a pixel is made: cleared (its map value outside the picture), resampled at once, or through the
// edge-aware form.
enum Kind : int32_t { Clear = 0, Fast = 1, Edge = 2 };

inline Kind kindOf(float u, float v, float xMax, float yMax, const Reach& r, int before, Tap& t)
{
    if (!inside(u, v, xMax, yMax)) return Clear;
    t = tapOf(u, v, before);
    return t.sx >= 0 && t.sx < r.x && t.sy >= 0 && t.sy < r.y ? Fast : Edge;
}

// The portable row: every pixel on its own, summed as the vector path sums it.
template <int taps, typename T>
void portableRow(const cv::Mat& src, const cv::Vec2f* map, int n, T* d)
{
    const int cn = src.channels();
    const float xMax = float(src.cols) - 0.5f, yMax = float(src.rows) - 0.5f;
    const Reach reach = reachOf(taps, src);
    for (int x = 0; x < n; ++x, d += cn) {
        Tap t{0, 0, 0};
        switch (kindOf(map[x][0], map[x][1], xMax, yMax, reach, taps / 2 - 1, t)) {
        case Clear: std::memset(d, 0, sizeof(T) * cn); break;
        case Fast: pixel<taps, Order::Lanes>(src, t, cn, d); break;
        case Edge: pixel<taps, Order::Remap>(src, t, cn, d); break;
        }
    }
}

#ifdef ZYX_ROWS_X86

// Up to eight pixels' taps, worked out together: where each one's taps start, its fraction pair, and
// whether it is cleared (outside), resampled at once (every tap on the picture, and the loads of its
// rows clear of the row's end) or through the edge-aware form.
struct TapBlock {
    alignas(32) int32_t sx[8], sy[8], f[8], kind[8];
};

__attribute__((target("avx2"))) inline void tapBlock(const cv::Vec2f* map, int count, float xMax, float yMax,
                                                     const Reach& reach, int before, TapBlock& b)
{
    if (count < 8) {
        for (int i = 0; i < count; ++i) {
            Tap t{0, 0, 0};
            b.kind[i] = kindOf(map[i][0], map[i][1], xMax, yMax, reach, before, t);
            b.sx[i] = t.sx;
            b.sy[i] = t.sy;
            b.f[i] = t.f;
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
    const __m256i one = _mm256_set1_epi32(1), mask = _mm256_set1_epi32(kTab - 1), first = _mm256_set1_epi32(before);
    const __m256i sx = _mm256_sub_epi32(_mm256_srai_epi32(X, kTabBits), first);
    const __m256i sy = _mm256_sub_epi32(_mm256_srai_epi32(Y, kTabBits), first);
    const __m256i f = _mm256_or_si256(_mm256_slli_epi32(_mm256_and_si256(Y, mask), kTabBits), _mm256_and_si256(X, mask));
    const __m256i minusOne = _mm256_set1_epi32(-1);
    const __m256i fast = _mm256_and_si256(
        _mm256_and_si256(_mm256_cmpgt_epi32(sx, minusOne), _mm256_cmpgt_epi32(_mm256_set1_epi32(reach.x), sx)),
        _mm256_and_si256(_mm256_cmpgt_epi32(sy, minusOne), _mm256_cmpgt_epi32(_mm256_set1_epi32(reach.y), sy)));
    // Clear 0, fast 1, edge 2.
    const __m256i inI = _mm256_castps_si256(in);
    const __m256i kind = _mm256_and_si256(inI, _mm256_sub_epi32(_mm256_set1_epi32(2), _mm256_and_si256(fast, one)));
    _mm256_store_si256(reinterpret_cast<__m256i*>(b.sx), sx);
    _mm256_store_si256(reinterpret_cast<__m256i*>(b.sy), sy);
    _mm256_store_si256(reinterpret_cast<__m256i*>(b.f), f);
    _mm256_store_si256(reinterpret_cast<__m256i*>(b.kind), kind);
}

// The row of every kernel: eight pixels' taps at a time; cleared and edge pixels here, the others
// through the kernel's fast form, handed the first tap's address, the fraction pair, the destination
// and whether the pixel is the row's last.
template <int taps, typename T, int cn, class FastForm>
__attribute__((target("avx2"))) void avx2Row(const cv::Mat& src, const cv::Vec2f* map, int n, T* d, const FastForm& fast)
{
    const size_t step = src.step;
    const float xMax = float(src.cols) - 0.5f, yMax = float(src.rows) - 0.5f;
    const Reach reach = reachOf(taps, src);
    TapBlock b;
    for (int x0 = 0; x0 < n; x0 += 8) {
        const int count = std::min(8, n - x0);
        tapBlock(map + x0, count, xMax, yMax, reach, taps / 2 - 1, b);
        for (int i = 0; i < count; ++i, d += cn) {
            if (b.kind[i] == Fast)
                fast(src.data + size_t(b.sy[i]) * step + size_t(b.sx[i]) * cn * sizeof(T), b.f[i], d, x0 + i + 1 == n);
            else if (b.kind[i] == Clear)
                std::memset(d, 0, sizeof(T) * cn);
            else
                pixel<taps, Order::Remap>(src, Tap{b.sx[i], b.sy[i], b.f[i]}, cn, d);
        }
    }
}

// The byte shuffle that pairs, in each 128-bit half, the channels of the half's two taps (3- or
// 4-channel pixels from the half's first byte) as 16-bit values: tap 0's and tap 1's channel 0, ...
template <int cn>
__attribute__((target("avx2"))) inline __m256i pairTaps(int lowFirst, int highFirst)
{
    alignas(32) int8_t m[32];
    for (int h = 0; h < 2; ++h)
        for (int c = 0; c < 4; ++c) {
            const int at = h ? highFirst : lowFirst;
            const bool used = c < cn;
            m[16 * h + 4 * c] = int8_t(used ? at + c : -1);
            m[16 * h + 4 * c + 1] = -1;
            m[16 * h + 4 * c + 2] = int8_t(used ? at + cn + c : -1);
            m[16 * h + 4 * c + 3] = -1;
        }
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(m));
}

// Four pairs' sums in each half, added, rounded and written as 8-bit channels. A 3-channel pixel
// written as four bytes spills into the next one, written after it.
template <int cn>
__attribute__((target("avx2"))) inline void store8(__m256i acc, uchar* d, bool last)
{
    __m128i sum = _mm_add_epi32(_mm256_castsi256_si128(acc), _mm256_extracti128_si256(acc, 1));
    sum = _mm_srai_epi32(_mm_add_epi32(sum, _mm_set1_epi32(1 << (kFixedBits - 1))), kFixedBits);
    sum = _mm_packus_epi16(_mm_packs_epi32(sum, sum), sum);
    const int32_t out = _mm_cvtsi128_si32(sum);
    // Sizes the compiler knows: a call per pixel would cost more than the pixel.
    if (cn == 4 || !last) std::memcpy(d, &out, 4);
    else std::memcpy(d, &out, 3);
}

// The cubic kernel, 8-bit pixels: for each tap row one 16-byte load holds the four taps; the shuffle
// pairs the first two taps' channels in the low half and the last two's in the high half, and one
// multiply-add with that row's weight pairs sums each pair. The sums are exact integers, so the result
// is remap's to the bit.
template <int cn>
struct Cubic8 {
    const Weights<4>& w = weights<4>();
    size_t step;
    __m256i shuffle;
    __attribute__((target("avx2"))) explicit Cubic8(size_t s) : step(s), shuffle(pairTaps<cn>(0, 2 * cn)) {}
    __attribute__((target("avx2"))) __m256i tapRow(const uchar* p, const int32_t* pairs) const
    {
        const __m256i px = _mm256_shuffle_epi8(
            _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))), shuffle);
        return _mm256_madd_epi16(px, _mm256_load_si256(reinterpret_cast<const __m256i*>(pairs)));
    }
    __attribute__((target("avx2"))) void operator()(const uchar* s, int f, uchar* d, bool last) const
    {
        const int32_t(*k)[8] = w.pairs[f];
        const __m256i acc = _mm256_add_epi32(_mm256_add_epi32(tapRow(s, k[0]), tapRow(s + step, k[1])),
                                             _mm256_add_epi32(tapRow(s + 2 * step, k[2]), tapRow(s + 3 * step, k[3])));
        store8<cn>(acc, d, last);
    }
};

// The bilinear kernel, 8-bit pixels: the two taps of the upper row in the low half, those of the lower
// row in the high half (one 8-byte load each), one multiply-add: exact integers as remap's.
template <int cn>
struct Linear8 {
    const Weights<2>& w = weights<2>();
    size_t step;
    __m256i shuffle;
    __attribute__((target("avx2"))) explicit Linear8(size_t s) : step(s), shuffle(pairTaps<cn>(0, 0)) {}
    __attribute__((target("avx2"))) void operator()(const uchar* s, int f, uchar* d, bool last) const
    {
        const __m256i rows = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s))),
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + step)), 1);
        store8<cn>(_mm256_madd_epi16(_mm256_shuffle_epi8(rows, shuffle),
                                     _mm256_load_si256(reinterpret_cast<const __m256i*>(w.pairs[f][0]))),
                   d, last);
    }
};

// 16-bit pixels are summed in single precision, as remap sums them: the accumulator's lanes hold the
// channels of two taps (3 or 4 each); its upper tap folds onto the lower, rounded and written.
template <int cn>
__attribute__((target("avx2"))) inline void store16(__m256 acc, uint16_t* d, bool last)
{
    const __m256i fold = cn == 3 ? _mm256_setr_epi32(3, 4, 5, 6, 7, 0, 0, 0) : _mm256_setr_epi32(4, 5, 6, 7, 0, 0, 0, 0);
    acc = _mm256_add_ps(acc, _mm256_permutevar8x32_ps(acc, fold));
    const __m128i sum = _mm_cvtps_epi32(_mm256_castps256_ps128(acc));
    const __m128i packed = _mm_packus_epi32(sum, sum);
    if (cn == 4 || !last) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(d), packed);
    } else {
        uint16_t out[4];
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), packed);
        std::memcpy(d, out, sizeof(uint16_t) * 3);
    }
}

// Two neighbouring 16-bit taps (from p) widened to floats.
__attribute__((target("avx2"))) inline __m256 twoTaps16(const uchar* p)
{
    return _mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))));
}

// The lane weights of two taps: weight a for the first tap's channels, b for the second's.
template <int cn>
__attribute__((target("avx2"))) inline __m256 laneWeights(const __m256& k, int a, int b)
{
    const __m256i index = cn == 3 ? _mm256_setr_epi32(a, a, a, b, b, b, b, b) : _mm256_setr_epi32(a, a, a, a, b, b, b, b);
    return _mm256_permutevar8x32_ps(k, index);
}

// The cubic kernel, 16-bit pixels: each tap row read as taps 0-1 and taps 2-3.
template <int cn>
struct Cubic16 {
    const Weights<4>& w = weights<4>();
    size_t step;
    explicit Cubic16(size_t s) : step(s) {}
    __attribute__((target("avx2"))) void operator()(const uchar* s, int f, uint16_t* d, bool last) const
    {
        const float* k4 = w.real[f];
        const __m256 rows[2] = {_mm256_load_ps(k4), _mm256_load_ps(k4 + 8)};
        __m256 acc = _mm256_setzero_ps();
        for (int r = 0; r < 4; ++r, s += step) {
            const __m256 k = rows[r >> 1];
            const int at = 4 * (r & 1);
            acc = _mm256_add_ps(acc, _mm256_add_ps(_mm256_mul_ps(twoTaps16(s), laneWeights<cn>(k, at, at + 1)),
                                                   _mm256_mul_ps(twoTaps16(s + 2 * cn * sizeof(uint16_t)),
                                                                 laneWeights<cn>(k, at + 2, at + 3))));
        }
        store16<cn>(acc, d, last);
    }
};

// The bilinear kernel, 16-bit pixels: both taps of each row in one load.
template <int cn>
struct Linear16 {
    const Weights<2>& w = weights<2>();
    size_t step;
    explicit Linear16(size_t s) : step(s) {}
    __attribute__((target("avx2"))) void operator()(const uchar* s, int f, uint16_t* d, bool last) const
    {
        const __m256 k = _mm256_castps128_ps256(_mm_load_ps(w.real[f]));
        const __m256 acc = _mm256_add_ps(_mm256_mul_ps(twoTaps16(s), laneWeights<cn>(k, 0, 1)),
                                         _mm256_mul_ps(twoTaps16(s + step), laneWeights<cn>(k, 2, 3)));
        store16<cn>(acc, d, last);
    }
};

template <int taps>
__attribute__((target("avx2"))) void avx2Dispatch(const cv::Mat& src, const cv::Vec2f* map, int n, uchar* dst)
{
    uint16_t* dst16 = reinterpret_cast<uint16_t*>(dst);
    const size_t step = src.step;
    if (taps == 4) {
        switch (src.type()) {
        case CV_8UC3: avx2Row<4, uchar, 3>(src, map, n, dst, Cubic8<3>(step)); return;
        case CV_8UC4: avx2Row<4, uchar, 4>(src, map, n, dst, Cubic8<4>(step)); return;
        case CV_16UC3: avx2Row<4, uint16_t, 3>(src, map, n, dst16, Cubic16<3>(step)); return;
        case CV_16UC4: avx2Row<4, uint16_t, 4>(src, map, n, dst16, Cubic16<4>(step)); return;
        }
    } else {
        switch (src.type()) {
        case CV_8UC3: avx2Row<2, uchar, 3>(src, map, n, dst, Linear8<3>(step)); return;
        case CV_8UC4: avx2Row<2, uchar, 4>(src, map, n, dst, Linear8<4>(step)); return;
        case CV_16UC3: avx2Row<2, uint16_t, 3>(src, map, n, dst16, Linear16<3>(step)); return;
        case CV_16UC4: avx2Row<2, uint16_t, 4>(src, map, n, dst16, Linear16<4>(step)); return;
        }
    }
}

#endif

bool runsHere(RowPath path)
{
    switch (path) {
    case RowPath::Portable: return true;
    case RowPath::Avx2:
#ifdef ZYX_ROWS_X86
        return __builtin_cpu_supports("avx2");
#else
        return false;
#endif
    }
    return false;
}

template <int taps>
void row(RowPath path, const cv::Mat& src, const cv::Vec2f* map, int n, uchar* dst)
{
    CV_Assert(rowKernelSupports(src.type()));
#ifdef ZYX_ROWS_X86
    if (path == RowPath::Avx2) {
        avx2Dispatch<taps>(src, map, n, dst);
        return;
    }
#endif
    if (src.depth() == CV_8U) portableRow<taps>(src, map, n, dst);
    else portableRow<taps>(src, map, n, reinterpret_cast<uint16_t*>(dst));
}

} // namespace

bool rowKernelSupports(int type)
{
    return type == CV_8UC3 || type == CV_8UC4 || type == CV_16UC3 || type == CV_16UC4;
}

std::vector<RowPath> rowPathsHere()
{
    std::vector<RowPath> paths;
    for (const RowPath p : {RowPath::Portable, RowPath::Avx2})
        if (runsHere(p)) paths.push_back(p);
    return paths;
}

const char* rowPathName(RowPath path)
{
    switch (path) {
    case RowPath::Portable: return "portable";
    case RowPath::Avx2: return "avx2";
    }
    return "?";
}

RowPath activeRowPath()
{
    static const RowPath active = [] {
        const std::vector<RowPath> here = rowPathsHere();
        const char* named = std::getenv("ZOX2_ROW_KERNELS");
        if (!named || !*named) return here.back();
        for (const RowPath p : here)
            if (std::strcmp(named, rowPathName(p)) == 0) return p;
        // Said, not ignored: whoever set it compares paths and must know this run is not the one asked.
        std::fprintf(stderr, "ZOX2_ROW_KERNELS=\"%s\" names no path this processor runs; the rows take \"%s\"\n", named,
                     rowPathName(here.back()));
        return here.back();
    }();
    return active;
}

void resampleRow(RowPath path, int taps, const cv::Mat& src, const cv::Vec2f* map, int n, uchar* dst)
{
    CV_Assert(runsHere(path) && (taps == 2 || taps == 4));
    if (taps == 4) row<4>(path, src, map, n, dst);
    else row<2>(path, src, map, n, dst);
}

void cubicRow(const cv::Mat& src, const cv::Vec2f* map, int n, uchar* dst) { row<4>(activeRowPath(), src, map, n, dst); }

void linearRow(const cv::Mat& src, const cv::Vec2f* map, int n, uchar* dst) { row<2>(activeRowPath(), src, map, n, dst); }

} // namespace Geometry
} // namespace Zyx
