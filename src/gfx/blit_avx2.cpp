// AVX2 row kernels: eight pixels per step, the ragged end of a row done with masked loads and
// stores. Chosen at run time only on processors that report AVX2.
#if defined(__x86_64__)

#include <immintrin.h>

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

template <bool weighted>
struct AlphaStep {
    __m256i multiplier, colourBits, bits;

    SSS_AVX2 inline __m256i weights(__m256i s) const {
        const __m256i a = _mm256_srli_epi32(s, 24);
        return weighted ? _mm256_srli_epi32(_mm256_mullo_epi16(a, multiplier), 8) : a;
    }

    // Eight destination pixels under eight source pixels with weights e (one per 32-bit lane).
    SSS_AVX2 inline __m256i operator()(__m256i s, __m256i d, __m256i e) const {
        __m256i r;
        if constexpr (weighted) {
            r = _mm256_or_si256(_mm256_and_si256(mix8<0>(d, s, e), colourBits), bits);
        } else {
            r = _mm256_or_si256(mix8<3>(d, s, s), bits);
        }
        r = _mm256_blendv_epi8(r, s, _mm256_cmpeq_epi32(e, _mm256_set1_epi32(255)));
        return _mm256_blendv_epi8(r, d, _mm256_cmpeq_epi32(e, _mm256_setzero_si256()));
    }
};

template <bool weighted>
SSS_AVX2 void alphaRowImpl(uint32_t* dst, const uint32_t* src, int n, int m, uint32_t alphaBits) {
    const AlphaStep<weighted> step{_mm256_set1_epi32(m), _mm256_set1_epi32(0x00FFFFFF),
                                   _mm256_set1_epi32(static_cast<int>(alphaBits))};
    const __m256i alphaByte = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        // Pictures are mostly runs of clear or solid pixels: those blocks never read the
        // destination.
        const __m256i s = load(src + i);
        if (_mm256_testz_si256(s, alphaByte)) continue;
        if (!weighted && _mm256_testc_si256(s, alphaByte)) {
            store(dst + i, s);
            continue;
        }
        const __m256i e = step.weights(s);
        if (weighted && _mm256_testz_si256(e, e)) continue;
        store(dst + i, step(s, load(dst + i), e));
    }
    if (i < n) {
        // Lanes past the end load as 0, are left alone and are not stored.
        const __m256i mask = headMask(n - i);
        const __m256i s = loadPart(src + i, mask);
        storePart(dst + i, mask, step(s, loadPart(dst + i, mask), step.weights(s)));
    }
}

SSS_AVX2 void alphaRow(uint32_t* dst, const uint32_t* src, int n, int m, uint32_t alphaBits) {
    if (m == 256 && alphaBits == 0xFF000000u) {
        alphaRowImpl<false>(dst, src, n, m, alphaBits);
    } else {
        alphaRowImpl<true>(dst, src, n, m, alphaBits);
    }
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
// quotients are clamped to 255 anyway.
template <int shift>
SSS_AVX2 inline __m256i dodgeChannel(__m256i d, __m256 inverse) {
    const __m256i c = _mm256_and_si256(_mm256_srli_epi32(d, shift), _mm256_set1_epi32(0xFF));
    const __m256 q = _mm256_add_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_slli_epi32(c, 8)), inverse),
                                   _mm256_set1_ps(1.0f / 512.0f));
    const __m256i v = _mm256_min_epi32(_mm256_cvttps_epi32(q), _mm256_set1_epi32(255));
    return _mm256_slli_epi32(v, shift);
}

struct DodgeStep {
    __m256i multiplier, bits;

    SSS_AVX2 inline __m256i operator()(__m256i s, __m256i d, bool& changed) const {
        const __m256i zero = _mm256_setzero_si256();
        const __m256i a = _mm256_srli_epi32(s, 24);
        const __m256i idle = _mm256_or_si256(_mm256_cmpeq_epi32(a, zero), _mm256_cmpeq_epi32(d, zero));
        changed = _mm256_movemask_epi8(idle) != -1;
        if (!changed) return d;
        const __m256i f = _mm256_max_epi32(
            _mm256_sub_epi32(_mm256_set1_epi32(255), _mm256_srli_epi32(_mm256_mullo_epi16(a, multiplier), 8)),
            _mm256_set1_epi32(1));
        const __m256 inverse = _mm256_div_ps(_mm256_set1_ps(1.0f), _mm256_cvtepi32_ps(f));
        const __m256i r = _mm256_or_si256(_mm256_or_si256(dodgeChannel<16>(d, inverse), dodgeChannel<8>(d, inverse)),
                                          _mm256_or_si256(dodgeChannel<0>(d, inverse), bits));
        return _mm256_blendv_epi8(r, d, idle);
    }
};

SSS_AVX2 void dodgeRow(uint32_t* dst, const uint32_t* src, int n, int m, uint32_t alphaBits) {
    const DodgeStep step{_mm256_set1_epi32(m), _mm256_set1_epi32(static_cast<int>(alphaBits))};
    int i = 0;
    bool changed;
    for (; i + 8 <= n; i += 8) {
        const __m256i r = step(load(src + i), load(dst + i), changed);
        if (changed) store(dst + i, r);
    }
    if (i < n) {
        const __m256i mask = headMask(n - i);
        const __m256i r = step(loadPart(src + i, mask), loadPart(dst + i, mask), changed);
        if (changed) storePart(dst + i, mask, r);
    }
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

const blit::Kernels kAvx2{
    "avx2", alphaRow, fillAlphaRow, dodgeRow, crossFade, blit::rowByRow<alphaRow>, blit::rowByRow<dodgeRow>};

}  // namespace

namespace blit {
const Kernels& avx2Kernels() { return kAvx2; }
}  // namespace blit

}  // namespace gfx

#endif
