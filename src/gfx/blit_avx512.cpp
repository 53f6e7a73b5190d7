// AVX-512 kernels for the alpha blend and the dodge: sixteen pixels per step, and the mask
// registers decide per pixel what is loaded and stored, so pixels the rule leaves alone are never
// written and a ragged row end needs no separate path. The fill and the cross-fade are bound by
// memory, not arithmetic, and keep their AVX2 forms. Chosen at run time only on processors that
// report AVX-512 BW and VL.
#if defined(__x86_64__)

// GCC 12 warns inside its own AVX-512 headers, whose broadcasts start from a deliberately
// undefined vector (its bug 105593); nothing of ours is uninitialised here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <immintrin.h>

#include <cstddef>

#include "gfx/blit_kernels.h"

namespace gfx {

#define SSS_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl")))

namespace {

// Lanes 0..n-1 set (n 0..16).
SSS_AVX512 inline __mmask16 headMask(int n) { return static_cast<__mmask16>((1u << n) - 1u); }

// Where a step's sixteen lanes lie in memory. A Run is sixteen neighbouring pixels of one row.
struct Run {
    uint32_t* dst;
    const uint32_t* src;

    SSS_AVX512 inline __m512i source(__mmask16 lanes) const { return _mm512_maskz_loadu_epi32(lanes, src); }
    SSS_AVX512 inline __m512i destination(__mmask16 lanes) const { return _mm512_maskz_loadu_epi32(lanes, dst); }
    SSS_AVX512 inline void store(__mmask16 lanes, __m512i v) const { _mm512_mask_storeu_epi32(dst, lanes, v); }
};

// The ends of four rows, four lanes each (lanes 4k..4k+3 are row k's), so a narrow ragged end
// (sprites 18 pixels wide leave 2) costs a quarter of a step per row instead of a whole one.
// Rows past `rows` are neither addressed nor touched.
struct Quad {
    uint32_t* dst;
    const uint32_t* src;
    int dstStride, srcStride, rows;

    SSS_AVX512 static inline __m512i gather(const uint32_t* p, int stride, int rows, __mmask16 lanes) {
        __m512i v = _mm512_castsi128_si512(_mm_maskz_loadu_epi32(lanes & 0xF, p));
        if (rows > 1) v = _mm512_inserti32x4(v, _mm_maskz_loadu_epi32((lanes >> 4) & 0xF, p + stride), 1);
        if (rows > 2) v = _mm512_inserti32x4(v, _mm_maskz_loadu_epi32((lanes >> 8) & 0xF, p + 2 * stride), 2);
        if (rows > 3) v = _mm512_inserti32x4(v, _mm_maskz_loadu_epi32((lanes >> 12) & 0xF, p + 3 * stride), 3);
        return v;
    }
    SSS_AVX512 inline __m512i source(__mmask16 lanes) const { return gather(src, srcStride, rows, lanes); }
    SSS_AVX512 inline __m512i destination(__mmask16 lanes) const { return gather(dst, dstStride, rows, lanes); }
    SSS_AVX512 inline void store(__mmask16 lanes, __m512i v) const {
        _mm_mask_storeu_epi32(dst, lanes & 0xF, _mm512_castsi512_si128(v));
        if (rows > 1) _mm_mask_storeu_epi32(dst + dstStride, (lanes >> 4) & 0xF, _mm512_extracti32x4_epi32(v, 1));
        if (rows > 2) _mm_mask_storeu_epi32(dst + 2 * dstStride, (lanes >> 8) & 0xF, _mm512_extracti32x4_epi32(v, 2));
        if (rows > 3) _mm_mask_storeu_epi32(dst + 3 * dstStride, (lanes >> 12) & 0xF, _mm512_extracti32x4_epi32(v, 3));
    }
};

// Words holding byte `lane` of each pixel (0..3) in all four of that pixel's channel words, for
// the pixels that unpacklo (low = true) or unpackhi bring out of each 128-bit quarter.
template <int lane, bool low>
SSS_AVX512 inline __m512i spreadByte(__m512i v) {
    constexpr char z = char(0x80), a = char(lane + (low ? 0 : 8)), b = char(lane + (low ? 4 : 12));
    const __m128i control = _mm_setr_epi8(a, z, a, z, a, z, a, z, b, z, b, z, b, z, b, z);
    return _mm512_shuffle_epi8(v, _mm512_broadcast_i32x4(control));
}

// d + (((s - d) * e) >> 8) on words, as (2(s - d) * 128e) >> 16 (see the AVX2 kernels).
SSS_AVX512 inline __m512i mixWords(__m512i d, __m512i s, __m512i e128) {
    const __m512i diff = _mm512_slli_epi16(_mm512_sub_epi16(s, d), 1);
    return _mm512_add_epi16(d, _mm512_mulhi_epi16(diff, e128));
}

// Sixteen pixels mixed per channel with the weight in byte `lane` of each pixel of `weights`.
template <int lane>
SSS_AVX512 inline __m512i mix16(__m512i d, __m512i s, __m512i weights) {
    const __m512i zero = _mm512_setzero_si512();
    const __m512i el = _mm512_slli_epi16(spreadByte<lane, true>(weights), 7);
    const __m512i eh = _mm512_slli_epi16(spreadByte<lane, false>(weights), 7);
    const __m512i lo = mixWords(_mm512_unpacklo_epi8(d, zero), _mm512_unpacklo_epi8(s, zero), el);
    const __m512i hi = mixWords(_mm512_unpackhi_epi8(d, zero), _mm512_unpackhi_epi8(s, zero), eh);
    return _mm512_packus_epi16(lo, hi);
}

// Weights up to 127 fit a signed byte: e * s - e * d per channel is one multiply-add of the
// interleaved source and destination bytes against the byte pair (e, -e), and its floor over 256
// is added to d bytewise (the sum is the mixed channel, within 0..255, so it cannot wrap).
SSS_AVX512 inline __m512i mixLight16(__m512i d, __m512i s, __m512i e) {
    // e * 0xFF01 leaves e in the low byte of its word and -e in the high one.
    const __m512i pairs = _mm512_mullo_epi16(e, _mm512_set1_epi32(0xFF01));
    const __m128i low = _mm_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5);
    const __m128i high = _mm_setr_epi8(8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13);
    const __m512i wl = _mm512_shuffle_epi8(pairs, _mm512_broadcast_i32x4(low));
    const __m512i wh = _mm512_shuffle_epi8(pairs, _mm512_broadcast_i32x4(high));
    const __m512i tl = _mm512_srai_epi16(_mm512_maddubs_epi16(_mm512_unpacklo_epi8(s, d), wl), 8);
    const __m512i th = _mm512_srai_epi16(_mm512_maddubs_epi16(_mm512_unpackhi_epi8(s, d), wh), 8);
    return _mm512_add_epi8(d, _mm512_packs_epi16(tl, th));
}

template <blit::Weight weight>
struct AlphaStep {
    __m512i multiplier, colourBits, bits;

    // The destination pixels of `lanes` under their source pixels.
    template <typename At>
    SSS_AVX512 inline void operator()(const At& at, __mmask16 lanes) const {
        const __m512i s = at.source(lanes);
        const __m512i a = _mm512_srli_epi32(s, 24);
        const __m512i e = weight == blit::Weight::Alpha ? a : _mm512_srli_epi32(_mm512_mullo_epi16(a, multiplier), 8);
        const __mmask16 touched = _mm512_mask_test_epi32_mask(lanes, e, e);
        if (touched == 0) return;
        // The alpha byte is then replaced: (mix & colour) | bits.
        if constexpr (weight == blit::Weight::Light) {
            const __m512i d = at.destination(touched);
            at.store(touched, _mm512_ternarylogic_epi32(mixLight16(d, s, e), colourBits, bits, 0xEA));
        } else if constexpr (weight == blit::Weight::Weighted) {
            const __m512i d = at.destination(touched);
            at.store(touched, _mm512_ternarylogic_epi32(mix16<0>(d, s, e), colourBits, bits, 0xEA));
        } else {
            const __mmask16 whole = _mm512_mask_cmpeq_epi32_mask(touched, e, _mm512_set1_epi32(255));
            if (whole == touched) {
                at.store(touched, s);
                return;
            }
            const __m512i d = at.destination(touched);
            const __m512i r = _mm512_ternarylogic_epi32(mix16<3>(d, s, s), colourBits, bits, 0xEA);
            at.store(touched, _mm512_mask_blend_epi32(whole, r, s));
        }
    }
};

// Any area: whole steps along each row, then the ragged ends, four rows to a step where they
// are at most four pixels wide. Every pixel is worked out from itself and its source pixel
// alone, so the order the steps take does not matter.
template <typename Step>
SSS_AVX512 inline void overArea(const Step& step, uint32_t* dst, int dstStride, const uint32_t* src, int srcStride,
                                int w, int h) {
    const int whole = w & ~15, end = w & 15;
    const bool narrowEnd = end != 0 && end <= 4;
    for (int r = 0; r < h; ++r) {
        uint32_t* d = dst + std::ptrdiff_t(r) * dstStride;
        const uint32_t* s = src + std::ptrdiff_t(r) * srcStride;
        for (int i = 0; i < whole; i += 16) step(Run{d + i, s + i}, 0xFFFF);
        if (end != 0 && !narrowEnd) step(Run{d + whole, s + whole}, headMask(end));
    }
    if (!narrowEnd) return;
    const __mmask16 rowEnds = static_cast<__mmask16>(headMask(end) * 0x1111u);
    for (int r = 0; r < h; r += 4) {
        const int rows = h - r < 4 ? h - r : 4;
        const Quad at{dst + std::ptrdiff_t(r) * dstStride + whole, src + std::ptrdiff_t(r) * srcStride + whole,
                      dstStride, srcStride, rows};
        step(at, static_cast<__mmask16>(rowEnds & headMask(4 * rows)));
    }
}

SSS_AVX512 void alphaArea(uint32_t* dst, int dstStride, const uint32_t* src, int srcStride, int w, int h, int m,
                          uint32_t alphaBits) {
    const __m512i multiplier = _mm512_set1_epi32(m), colourBits = _mm512_set1_epi32(0x00FFFFFF);
    const __m512i bits = _mm512_set1_epi32(static_cast<int>(alphaBits));
    if (m <= 128) {
        overArea(AlphaStep<blit::Weight::Light>{multiplier, colourBits, bits}, dst, dstStride, src, srcStride, w, h);
    } else if (m < 256) {
        overArea(AlphaStep<blit::Weight::Weighted>{multiplier, colourBits, bits}, dst, dstStride, src, srcStride, w, h);
    } else {
        overArea(AlphaStep<blit::Weight::Alpha>{multiplier, colourBits, bits}, dst, dstStride, src, srcStride, w, h);
    }
}

SSS_AVX512 void alphaRow(uint32_t* dst, const uint32_t* src, int n, int m, uint32_t alphaBits) {
    alphaArea(dst, 0, src, 0, n, 1, m, alphaBits);
}

// 256c / f as 256c times 1 / f, biased by 1/512 (why that is exact: the AVX2 kernels); not yet
// clamped to 255.
template <int shift>
SSS_AVX512 inline __m512i dodgeChannel(__m512i d, __m512 inverse) {
    // 256c: the channel moved to bits 8..15 and the rest cleared.
    __m512i c256 = d;
    if constexpr (shift > 8) c256 = _mm512_srli_epi32(d, shift - 8);
    if constexpr (shift < 8) c256 = _mm512_slli_epi32(d, 8 - shift);
    c256 = _mm512_and_si512(c256, _mm512_set1_epi32(0xFF00));
    const __m512 q = _mm512_add_ps(_mm512_mul_ps(_mm512_cvtepi32_ps(c256), inverse), _mm512_set1_ps(1.0f / 512.0f));
    return _mm512_cvttps_epi32(q);
}

// Blue, green, red (each 0..65280) and the alpha byte as pixels: the saturating packs clamp the
// channels (to 32767 as words, then to 255 as bytes), then each quarter's bytes go from channel
// order to pixel order.
SSS_AVX512 inline __m512i dodgedPixels(__m512i blue, __m512i green, __m512i red, __m512i alpha) {
    const __m512i planar = _mm512_packus_epi16(_mm512_packs_epi32(blue, green), _mm512_packs_epi32(red, alpha));
    const __m128i order = _mm_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
    return _mm512_shuffle_epi8(planar, _mm512_broadcast_i32x4(order));
}

struct DodgeStep {
    __m512i multiplier, alpha;  // alpha: the alpha byte to set, as a number

    template <typename At>
    SSS_AVX512 inline void operator()(const At& at, __mmask16 lanes) const {
        const __m512i a = _mm512_srli_epi32(at.source(lanes), 24);
        __mmask16 live = _mm512_mask_test_epi32_mask(lanes, a, a);
        if (live == 0) return;
        const __m512i d = at.destination(live);
        live = _mm512_mask_test_epi32_mask(live, d, d);
        if (live == 0) return;
        const __m512i f = _mm512_max_epi32(
            _mm512_sub_epi32(_mm512_set1_epi32(255), _mm512_srli_epi32(_mm512_mullo_epi16(a, multiplier), 8)),
            _mm512_set1_epi32(1));
        // 1 / f from the 14-bit estimate and one Newton step (about 28 bits, as good as the
        // division for the rounding argument and without its long wait).
        const __m512 divisor = _mm512_cvtepi32_ps(f);
        const __m512 guess = _mm512_rcp14_ps(divisor);
        const __m512 inverse = _mm512_mul_ps(guess, _mm512_fnmadd_ps(divisor, guess, _mm512_set1_ps(2.0f)));
        at.store(live, dodgedPixels(dodgeChannel<0>(d, inverse), dodgeChannel<8>(d, inverse),
                                    dodgeChannel<16>(d, inverse), alpha));
    }
};

SSS_AVX512 void dodgeArea(uint32_t* dst, int dstStride, const uint32_t* src, int srcStride, int w, int h, int m,
                          uint32_t alphaBits) {
    const DodgeStep step{_mm512_set1_epi32(m), _mm512_set1_epi32(static_cast<int>(alphaBits >> 24))};
    overArea(step, dst, dstStride, src, srcStride, w, h);
}

SSS_AVX512 void dodgeRow(uint32_t* dst, const uint32_t* src, int n, int m, uint32_t alphaBits) {
    dodgeArea(dst, 0, src, 0, n, 1, m, alphaBits);
}

}  // namespace

namespace blit {
const Kernels& avx512Kernels() {
    static const Kernels kAvx512{"avx512",  alphaRow, avx2Kernels().fillAlphaRow, dodgeRow, avx2Kernels().crossFade,
                                 alphaArea, dodgeArea};
    return kAvx512;
}
}  // namespace blit

}  // namespace gfx

#endif
