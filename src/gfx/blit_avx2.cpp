// AVX2 kernels: eight pixels per step, the ragged end of a row done with masked loads and
// stores (two rows to a step where it is narrow). Chosen at run time only on processors that report AVX2.
#if defined(__x86_64__)

#include <immintrin.h>

#include <cstddef>

#include "gfx/blit_kernels.h"

namespace gfx {

#define SSS_AVX2 __attribute__((target("avx2")))

namespace {

// Lanes 0..n-1 set (n 0..8).
SSS_AVX2 inline __m256i headMask(int n) {
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

SSS_AVX2 inline __m256i load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
SSS_AVX2 inline void store(uint32_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
SSS_AVX2 inline __m256i loadPart(const uint32_t* p, __m256i mask) {
    return _mm256_maskload_epi32(reinterpret_cast<const int*>(p), mask);
}
SSS_AVX2 inline void storePart(uint32_t* p, __m256i mask, __m256i v) {
    _mm256_maskstore_epi32(reinterpret_cast<int*>(p), mask, v);
}

// Words holding byte `lane` of each pixel (0..3) in all four of that pixel's channel words,
// for the pixels that unpacklo (low = true) or unpackhi bring out of each 128-bit half.
template <int lane, bool low>
SSS_AVX2 inline __m256i spreadByte(__m256i v) {
    constexpr char z = char(0x80), a = char(lane + (low ? 0 : 8)), b = char(lane + (low ? 4 : 12));
    const __m256i control = _mm256_setr_epi8(a, z, a, z, a, z, a, z, b, z, b, z, b, z, b, z,  //
                                             a, z, a, z, a, z, a, z, b, z, b, z, b, z, b, z);
    return _mm256_shuffle_epi8(v, control);
}

// d + (((s - d) * e) >> 8) on words, as (2(s - d) * 128e) >> 16: both factors fit int16 and
// the high product floors like the arithmetic shift.
SSS_AVX2 inline __m256i mixWords(__m256i d, __m256i s, __m256i e128) {
    const __m256i diff = _mm256_slli_epi16(_mm256_sub_epi16(s, d), 1);
    return _mm256_add_epi16(d, _mm256_mulhi_epi16(diff, e128));
}

// Eight pixels mixed per channel with the weight in byte `lane` of each pixel of `weights`
// (the source itself for its alpha, lane 3, or a vector of weights in lane 0).
template <int lane>
SSS_AVX2 inline __m256i mix8(__m256i d, __m256i s, __m256i weights) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i el = _mm256_slli_epi16(spreadByte<lane, true>(weights), 7);
    const __m256i eh = _mm256_slli_epi16(spreadByte<lane, false>(weights), 7);
    const __m256i lo = mixWords(_mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi8(s, zero), el);
    const __m256i hi = mixWords(_mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi8(s, zero), eh);
    return _mm256_packus_epi16(lo, hi);
}

// Where a step's eight lanes lie in memory. Whole: eight neighbouring pixels of one row, read
// and written plainly.
struct Whole {
    uint32_t* dst;
    const uint32_t* src;

    SSS_AVX2 inline __m256i source() const { return load(src); }
    SSS_AVX2 inline __m256i destination() const { return load(dst); }
    SSS_AVX2 inline void store(__m256i v) const { ::gfx::store(dst, v); }
};

// The first lanes of one row's ragged end, through masked loads and stores.
struct Part {
    uint32_t* dst;
    const uint32_t* src;
    __m256i mask;

    SSS_AVX2 inline __m256i source() const { return loadPart(src, mask); }
    SSS_AVX2 inline __m256i destination() const { return loadPart(dst, mask); }
    SSS_AVX2 inline void store(__m256i v) const { storePart(dst, mask, v); }
};

// The ragged ends of two rows, four lanes each, so a narrow end (sprites 18 pixels wide leave 2)
// takes half a step per row. A second row that is not there is neither addressed nor touched.
struct Pair {
    uint32_t* dst;
    const uint32_t* src;
    int dstStride, srcStride;
    bool second;
    __m128i mask;

    SSS_AVX2 static inline __m256i both(const uint32_t* p, int stride, bool second, __m128i mask) {
        const __m128i first = _mm_maskload_epi32(reinterpret_cast<const int*>(p), mask);
        if (!second) return _mm256_castsi128_si256(first);
        return _mm256_inserti128_si256(_mm256_castsi128_si256(first),
                                       _mm_maskload_epi32(reinterpret_cast<const int*>(p + stride), mask), 1);
    }
    SSS_AVX2 inline __m256i source() const { return both(src, srcStride, second, mask); }
    SSS_AVX2 inline __m256i destination() const { return both(dst, dstStride, second, mask); }
    SSS_AVX2 inline void store(__m256i v) const {
        _mm_maskstore_epi32(reinterpret_cast<int*>(dst), mask, _mm256_castsi256_si128(v));
        if (second) _mm_maskstore_epi32(reinterpret_cast<int*>(dst + dstStride), mask, _mm256_extracti128_si256(v, 1));
    }
};

// Any area: whole steps along each row, then the ragged ends, two rows to a step where they are
// at most four pixels wide. Every pixel is worked out from itself and its source pixel alone, so
// the order the steps take does not matter.
template <typename Step>
SSS_AVX2 inline void overArea(const Step& step, uint32_t* dst, int dstStride, const uint32_t* src, int srcStride, int w,
                              int h) {
    const int whole = w & ~7, end = w & 7;
    const bool narrowEnd = end != 0 && end <= 4;
    const __m256i endMask = headMask(end);
    for (int r = 0; r < h; ++r) {
        uint32_t* d = dst + std::ptrdiff_t(r) * dstStride;
        const uint32_t* s = src + std::ptrdiff_t(r) * srcStride;
        for (int i = 0; i < whole; i += 8) step(Whole{d + i, s + i});
        if (end != 0 && !narrowEnd) step(Part{d + whole, s + whole, endMask});
    }
    if (!narrowEnd) return;
    const __m128i pairMask = _mm256_castsi256_si128(endMask);
    for (int r = 0; r < h; r += 2) {
        step(Pair{dst + std::ptrdiff_t(r) * dstStride + whole, src + std::ptrdiff_t(r) * srcStride + whole, dstStride,
                  srcStride, r + 1 < h, pairMask});
    }
}

// Weights up to 127 fit a signed byte: e * s - e * d per channel is one multiply-add of the
// interleaved source and destination bytes against the byte pair (e, -e), and its floor over 256
// is added to d bytewise (the sum is the mixed channel, within 0..255, so it cannot wrap).
SSS_AVX2 inline __m256i mixLight8(__m256i d, __m256i s, __m256i e) {
    // e * 0xFF01 leaves e in the low byte of its word and -e in the high one.
    const __m256i pairs = _mm256_mullo_epi16(e, _mm256_set1_epi32(0xFF01));
    const __m256i wl = _mm256_shuffle_epi8(pairs, _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5, 0, 1,
                                                                   0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5));
    const __m256i wh =
        _mm256_shuffle_epi8(pairs, _mm256_setr_epi8(8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13, 8, 9, 8, 9,
                                                    8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13));
    const __m256i tl = _mm256_srai_epi16(_mm256_maddubs_epi16(_mm256_unpacklo_epi8(s, d), wl), 8);
    const __m256i th = _mm256_srai_epi16(_mm256_maddubs_epi16(_mm256_unpackhi_epi8(s, d), wh), 8);
    return _mm256_add_epi8(d, _mm256_packs_epi16(tl, th));
}

template <blit::Weight weight>
struct AlphaStep {
    __m256i multiplier, colourBits, bits;

    template <typename At>
    SSS_AVX2 inline void operator()(const At& at) const {
        // Pictures are mostly runs of clear or solid pixels: those blocks never read the
        // destination.
        const __m256i alphaByte = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
        const __m256i s = at.source();
        if (_mm256_testz_si256(s, alphaByte)) return;
        const __m256i zero = _mm256_setzero_si256();
        if constexpr (weight != blit::Weight::Alpha) {
            const __m256i e = _mm256_srli_epi32(_mm256_mullo_epi16(_mm256_srli_epi32(s, 24), multiplier), 8);
            if (_mm256_testz_si256(e, e)) return;
            const __m256i d = at.destination();
            const __m256i mixed = weight == blit::Weight::Light ? mixLight8(d, s, e) : mix8<0>(d, s, e);
            const __m256i r = _mm256_or_si256(_mm256_and_si256(mixed, colourBits), bits);
            at.store(_mm256_blendv_epi8(r, d, _mm256_cmpeq_epi32(e, zero)));
        } else {
            const __m256i a = _mm256_and_si256(s, alphaByte);
            if (_mm256_testc_si256(s, alphaByte)) {
                at.store(s);
                return;
            }
            const __m256i d = at.destination();
            __m256i r = _mm256_or_si256(_mm256_and_si256(mix8<3>(d, s, s), colourBits), bits);
            r = _mm256_blendv_epi8(r, s, _mm256_cmpeq_epi32(a, alphaByte));
            at.store(_mm256_blendv_epi8(r, d, _mm256_cmpeq_epi32(a, zero)));
        }
    }
};

SSS_AVX2 void alphaArea(uint32_t* dst, int dstStride, const uint32_t* src, int srcStride, int w, int h, int m,
                        uint32_t alphaBits) {
    const __m256i multiplier = _mm256_set1_epi32(m), colourBits = _mm256_set1_epi32(0x00FFFFFF);
    const __m256i bits = _mm256_set1_epi32(static_cast<int>(alphaBits));
    if (m <= 128) {
        overArea(AlphaStep<blit::Weight::Light>{multiplier, colourBits, bits}, dst, dstStride, src, srcStride, w, h);
    } else if (m < 256) {
        overArea(AlphaStep<blit::Weight::Weighted>{multiplier, colourBits, bits}, dst, dstStride, src, srcStride, w, h);
    } else {
        overArea(AlphaStep<blit::Weight::Alpha>{multiplier, colourBits, bits}, dst, dstStride, src, srcStride, w, h);
    }
}

SSS_AVX2 void alphaRow(uint32_t* dst, const uint32_t* src, int n, int m, uint32_t alphaBits) {
    alphaArea(dst, 0, src, 0, n, 1, m, alphaBits);
}

struct FillStep {
    __m256i keep, cw;

    SSS_AVX2 inline __m256i operator()(__m256i d) const {
        const __m256i zero = _mm256_setzero_si256();
        const __m256i lo =
            _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), keep), cw), 8);
        const __m256i hi =
            _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), keep), cw), 8);
        return _mm256_or_si256(_mm256_packus_epi16(lo, hi), _mm256_set1_epi32(static_cast<int>(0xFF000000u)));
    }
};

SSS_AVX2 void fillAlphaRow(uint32_t* dst, int n, uint32_t colour, int weight) {
    const __m256i c = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(colour)), _mm256_setzero_si256());
    const FillStep step{_mm256_set1_epi16(static_cast<short>(256 - weight)),
                        _mm256_mullo_epi16(c, _mm256_set1_epi16(static_cast<short>(weight)))};
    int i = 0;
    for (; i + 8 <= n; i += 8) store(dst + i, step(load(dst + i)));
    if (i < n) {
        const __m256i mask = headMask(n - i);
        storePart(dst + i, mask, step(loadPart(dst + i, mask)));
    }
}

// 256c / f as 256c times 1 / f: one division for the three channels. Below 256 the product
// lies within 4e-5 of the quotient, whose fraction is 0 or at least 1/255 away from both
// integers, so a bias of 1/512 lets truncation find the quotient's integer part exactly; larger
// quotients are clamped to 255 later.
template <int shift>
SSS_AVX2 inline __m256i dodgeChannel(__m256i d, __m256 inverse) {
    // 256c: the channel moved to bits 8..15 and the rest cleared.
    __m256i c256 = d;
    if constexpr (shift > 8) c256 = _mm256_srli_epi32(d, shift - 8);
    if constexpr (shift < 8) c256 = _mm256_slli_epi32(d, 8 - shift);
    c256 = _mm256_and_si256(c256, _mm256_set1_epi32(0xFF00));
    const __m256 q = _mm256_add_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(c256), inverse), _mm256_set1_ps(1.0f / 512.0f));
    return _mm256_cvttps_epi32(q);
}

// Blue, green, red (each 0..65280) and the alpha byte as pixels: the saturating packs clamp the
// channels (to 32767 as words, then to 255 as bytes), then each half's bytes go from channel order
// to pixel order.
SSS_AVX2 inline __m256i dodgedPixels(__m256i blue, __m256i green, __m256i red, __m256i alpha) {
    const __m256i planar = _mm256_packus_epi16(_mm256_packs_epi32(blue, green), _mm256_packs_epi32(red, alpha));
    const __m256i order = _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 0, 4, 8, 12, 1, 5, 9,
                                           13, 2, 6, 10, 14, 3, 7, 11, 15);
    return _mm256_shuffle_epi8(planar, order);
}

struct DodgeStep {
    __m256i multiplier, alpha;  // alpha: the alpha byte to set, as a number

    template <typename At>
    SSS_AVX2 inline void operator()(const At& at) const {
        const __m256i zero = _mm256_setzero_si256();
        const __m256i a = _mm256_srli_epi32(at.source(), 24);
        if (_mm256_testz_si256(a, a)) return;
        const __m256i d = at.destination();
        const __m256i idle = _mm256_or_si256(_mm256_cmpeq_epi32(a, zero), _mm256_cmpeq_epi32(d, zero));
        if (_mm256_movemask_epi8(idle) == -1) return;
        const __m256i f = _mm256_max_epi32(
            _mm256_sub_epi32(_mm256_set1_epi32(255), _mm256_srli_epi32(_mm256_mullo_epi16(a, multiplier), 8)),
            _mm256_set1_epi32(1));
        const __m256 inverse = _mm256_div_ps(_mm256_set1_ps(1.0f), _mm256_cvtepi32_ps(f));
        const __m256i r =
            dodgedPixels(dodgeChannel<0>(d, inverse), dodgeChannel<8>(d, inverse), dodgeChannel<16>(d, inverse), alpha);
        at.store(_mm256_blendv_epi8(r, d, idle));
    }
};

SSS_AVX2 void dodgeArea(uint32_t* dst, int dstStride, const uint32_t* src, int srcStride, int w, int h, int m,
                        uint32_t alphaBits) {
    const DodgeStep step{_mm256_set1_epi32(m), _mm256_set1_epi32(static_cast<int>(alphaBits >> 24))};
    overArea(step, dst, dstStride, src, srcStride, w, h);
}

SSS_AVX2 void dodgeRow(uint32_t* dst, const uint32_t* src, int n, int m, uint32_t alphaBits) {
    dodgeArea(dst, 0, src, 0, n, 1, m, alphaBits);
}

SSS_AVX2 inline __m256i crossFade8(__m256i bg, __m256i sv, __m256i weight) {
    const __m256i zero = _mm256_setzero_si256();
    // A byte unpacked into the high half of a word is v << 8; its high product with b is
    // (v * b) >> 8.
    const __m256i svl = _mm256_unpacklo_epi8(zero, sv), svh = _mm256_unpackhi_epi8(zero, sv);
    const __m256i lo = _mm256_sub_epi16(
        _mm256_add_epi16(_mm256_srli_epi16(svl, 8), _mm256_mulhi_epu16(_mm256_unpacklo_epi8(zero, bg), weight)),
        _mm256_mulhi_epu16(svl, weight));
    const __m256i hi = _mm256_sub_epi16(
        _mm256_add_epi16(_mm256_srli_epi16(svh, 8), _mm256_mulhi_epu16(_mm256_unpackhi_epi8(zero, bg), weight)),
        _mm256_mulhi_epu16(svh, weight));
    return _mm256_packus_epi16(lo, hi);
}

SSS_AVX2 void crossFade(uint32_t* frame, const uint32_t* background, const uint32_t* saved, int count, int b) {
    const __m256i weight = _mm256_set1_epi16(static_cast<short>(b));
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        store(frame + i, crossFade8(load(background + i), load(saved + i), weight));
        store(frame + i + 8, crossFade8(load(background + i + 8), load(saved + i + 8), weight));
    }
    for (; i + 8 <= count; i += 8) store(frame + i, crossFade8(load(background + i), load(saved + i), weight));
    if (i < count) {
        const __m256i mask = headMask(count - i);
        storePart(frame + i, mask, crossFade8(loadPart(background + i, mask), loadPart(saved + i, mask), weight));
    }
}

const blit::Kernels kAvx2{"avx2", alphaRow, fillAlphaRow, dodgeRow, crossFade, alphaArea, dodgeArea};

}  // namespace

namespace blit {
const Kernels& avx2Kernels() { return kAvx2; }
}  // namespace blit

}  // namespace gfx

#endif
