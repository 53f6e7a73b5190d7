// AVX-512 row kernels for the alpha blend and the dodge: sixteen pixels per step, and the mask
// registers decide per pixel what is stored, so pixels the rule leaves alone are never written
// and a ragged end costs no more than a full step. The fill and the cross-fade are bound by
// memory, not arithmetic, and keep their AVX2 forms. Chosen at run time only on processors that
// report AVX-512 BW and VL.
#if defined(__x86_64__)

// GCC 12 warns inside its own AVX-512 headers, whose broadcasts start from a deliberately
// undefined vector (its bug 105593); nothing of ours is uninitialised here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <immintrin.h>

#include "gfx/blit_kernels.h"

namespace gfx {

#define SSS_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl")))

namespace {

// Lanes 0..n-1 set (n 0..16).
SSS_AVX512 inline __mmask16 headMask(int n) { return static_cast<__mmask16>((1u << n) - 1u); }

SSS_AVX512 inline __m512i loadPart(const uint32_t* p, __mmask16 lanes) { return _mm512_maskz_loadu_epi32(lanes, p); }
SSS_AVX512 inline void storePart(uint32_t* p, __mmask16 lanes, __m512i v) { _mm512_mask_storeu_epi32(p, lanes, v); }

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

template <bool weighted>
struct AlphaStep {
    __m512i multiplier, colourBits, bits;

    // The pixels of `lanes` at dst under those at src.
    SSS_AVX512 inline void operator()(uint32_t* dst, const uint32_t* src, __mmask16 lanes) const {
        const __m512i s = loadPart(src, lanes);
        const __m512i a = _mm512_srli_epi32(s, 24);
        const __m512i e = weighted ? _mm512_srli_epi32(_mm512_mullo_epi16(a, multiplier), 8) : a;
        const __mmask16 touched = _mm512_mask_test_epi32_mask(lanes, e, e);
        if (touched == 0) return;
        const __mmask16 whole = _mm512_mask_cmpeq_epi32_mask(touched, e, _mm512_set1_epi32(255));
        if (whole == touched) {
            storePart(dst, touched, s);
            return;
        }
        const __m512i d = loadPart(dst, touched);
        __m512i r;
        if constexpr (weighted) {
            r = _mm512_ternarylogic_epi32(mix16<0>(d, s, e), colourBits, bits, 0xEA);  // (mix & colour) | bits
        } else {
            r = _mm512_or_si512(mix16<3>(d, s, s), bits);
        }
        storePart(dst, touched, _mm512_mask_blend_epi32(whole, r, s));
    }
};

// Any row length: whole steps, then one step over the ragged end.
template <typename Step>
SSS_AVX512 inline void overArea(const Step& step, uint32_t* dst, int dstStride, const uint32_t* src, int srcStride,
                                int w, int h) {
    const int whole = w & ~15;
    const __mmask16 end = headMask(w & 15);
    for (int r = 0; r < h; ++r, dst += dstStride, src += srcStride) {
        for (int i = 0; i < whole; i += 16) step(dst + i, src + i, 0xFFFF);
        if (end != 0) step(dst + whole, src + whole, end);
    }
}

SSS_AVX512 void alphaArea(uint32_t* dst, int dstStride, const uint32_t* src, int srcStride, int w, int h, int m,
                          uint32_t alphaBits) {
    const __m512i multiplier = _mm512_set1_epi32(m), colourBits = _mm512_set1_epi32(0x00FFFFFF);
    const __m512i bits = _mm512_set1_epi32(static_cast<int>(alphaBits));
    if (m == 256 && alphaBits == 0xFF000000u) {
        overArea(AlphaStep<false>{multiplier, colourBits, bits}, dst, dstStride, src, srcStride, w, h);
    } else {
        overArea(AlphaStep<true>{multiplier, colourBits, bits}, dst, dstStride, src, srcStride, w, h);
    }
}

SSS_AVX512 void alphaRow(uint32_t* dst, const uint32_t* src, int n, int m, uint32_t alphaBits) {
    alphaArea(dst, 0, src, 0, n, 1, m, alphaBits);
}

// 256c / f as 256c times 1 / f, biased by 1/512 (why that is exact: the AVX2 kernels).
template <int shift>
SSS_AVX512 inline __m512i dodgeChannel(__m512i d, __m512 inverse) {
    const __m512i c = _mm512_and_si512(_mm512_srli_epi32(d, shift), _mm512_set1_epi32(0xFF));
    const __m512 q = _mm512_add_ps(_mm512_mul_ps(_mm512_cvtepi32_ps(_mm512_slli_epi32(c, 8)), inverse),
                                   _mm512_set1_ps(1.0f / 512.0f));
    const __m512i v = _mm512_min_epi32(_mm512_cvttps_epi32(q), _mm512_set1_epi32(255));
    return _mm512_slli_epi32(v, shift);
}

struct DodgeStep {
    __m512i multiplier, bits;

    SSS_AVX512 inline void operator()(uint32_t* dst, const uint32_t* src, __mmask16 lanes) const {
        const __m512i a = _mm512_srli_epi32(loadPart(src, lanes), 24);
        __mmask16 live = _mm512_mask_test_epi32_mask(lanes, a, a);
        if (live == 0) return;
        const __m512i d = loadPart(dst, live);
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
        const __m512i r = _mm512_or_si512(_mm512_or_si512(dodgeChannel<16>(d, inverse), dodgeChannel<8>(d, inverse)),
                                          _mm512_or_si512(dodgeChannel<0>(d, inverse), bits));
        storePart(dst, live, r);
    }
};

SSS_AVX512 void dodgeArea(uint32_t* dst, int dstStride, const uint32_t* src, int srcStride, int w, int h, int m,
                          uint32_t alphaBits) {
    const DodgeStep step{_mm512_set1_epi32(m), _mm512_set1_epi32(static_cast<int>(alphaBits))};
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
