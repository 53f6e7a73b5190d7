// SSE2 row kernels: four pixels per step. SSE2 is part of every x86-64 processor, so these need
// no run-time check.
#if defined(__x86_64__)

#include <emmintrin.h>

#include "gfx/blit_kernels.h"

namespace gfx {

namespace {

// Mask lanes here come from compares and are all ones or all zeros, so each lane takes ifSet or
// ifClear whole.
inline __m128i select(__m128i mask, __m128i ifSet, __m128i ifClear) {
    return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, ifClear));
}

// Words holding each pixel's low byte of `bytes32` in all four of its channel lanes.
inline __m128i spreadLow(__m128i words) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(words, 0x00), 0x00); }
// Word 3 of each four-word pixel is its alpha channel, so spreadHigh copies each pixel's alpha
// into all four of its lanes.
inline __m128i spreadHigh(__m128i words) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(words, 0xFF), 0xFF); }

// d + (((s - d) * e) >> 8) on words: (2(s - d) * 128e) >> 16 keeps both factors inside int16
// and floors exactly like the arithmetic shift.
inline __m128i mixWords(__m128i d, __m128i s, __m128i e128) {
    // Example: d = 0, s = 255 and e = 128 give diff 510 and e128 16384, whose high product is 127,
    // so the channel becomes 127.
    const __m128i diff = _mm_slli_epi16(_mm_sub_epi16(s, d), 1);
    return _mm_add_epi16(d, _mm_mulhi_epi16(diff, e128));
}

// Four pixels mixed per channel; `weighted` false uses the source alpha as the weight,
// otherwise e32 holds the weight in each pixel's low byte.
template <bool weighted>
inline __m128i mix4(__m128i d, __m128i s, __m128i e32) {
    const __m128i zero = _mm_setzero_si128();
    // Widening bytes to words puts pixels 0 and 1 in the low halves and pixels 2 and 3 in the high
    // halves.
    const __m128i dl = _mm_unpacklo_epi8(d, zero), dh = _mm_unpackhi_epi8(d, zero);
    const __m128i sl = _mm_unpacklo_epi8(s, zero), sh = _mm_unpackhi_epi8(s, zero);
    __m128i el, eh;
    if constexpr (weighted) {
        el = spreadLow(_mm_unpacklo_epi8(e32, zero));
        eh = spreadLow(_mm_unpackhi_epi8(e32, zero));
    } else {
        // On the unweighted path e32 is ignored, and the source's own alpha word is the weight.
        el = spreadHigh(sl);
        eh = spreadHigh(sh);
    }
    // The weight is multiplied by 128 because mixWords expects that form; 255 << 7 still fits
    // int16.
    el = _mm_slli_epi16(el, 7);
    eh = _mm_slli_epi16(eh, 7);
    // The alpha channel is mixed as well; the callers overwrite it.
    return _mm_packus_epi16(mixWords(dl, sl, el), mixWords(dh, sh, eh));
}

template <bool weighted>
void alphaRowImpl(uint32_t* dst, const uint32_t* src, int n, int m, uint32_t alphaBits) {
    const __m128i alphaByte = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i colourBits = _mm_set1_epi32(0x00FFFFFF);
    const __m128i bits = _mm_set1_epi32(static_cast<int>(alphaBits));
    const __m128i multiplier = _mm_set1_epi32(m);
    const __m128i full = _mm_set1_epi32(255);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        // The weight is the source alpha; on the weighted path it is scaled by m and shifted down
        // 8. The 16-bit multiply works because both factors sit in each lane's low word, and for m
        // up to 256 the product 255 * m fits 16 bits.
        __m128i e = _mm_srli_epi32(s, 24);
        if constexpr (weighted) e = _mm_srli_epi32(_mm_mullo_epi16(e, multiplier), 8);
        const __m128i skip = _mm_cmpeq_epi32(e, _mm_setzero_si128());
        const int skipBits = _mm_movemask_epi8(skip);
        // When all four pixels have zero weight, nothing is read or written.
        if (skipBits == 0xFFFF) continue;
        const __m128i copy = _mm_cmpeq_epi32(e, full);
        __m128i* out = reinterpret_cast<__m128i*>(dst + i);
        // When all four pixels have full weight, the source is stored straight through, alpha byte
        // included, without loading the destination.
        if (_mm_movemask_epi8(copy) == 0xFFFF) {
            _mm_storeu_si128(out, s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(out);
        __m128i r = mix4<weighted>(d, s, e);
        // Weighted blends take their alpha byte from alphaBits, while the plain path makes every
        // blended pixel opaque.
        if constexpr (weighted) {
            r = _mm_or_si128(_mm_and_si128(r, colourBits), bits);
        } else {
            r = _mm_or_si128(r, alphaByte);
        }
        // Per lane, full weight keeps the source as it is and zero weight puts the destination
        // back.
        r = select(copy, s, r);
        if (skipBits != 0) r = select(skip, d, r);
        _mm_storeu_si128(out, r);
    }
    // The last one to three pixels go through the reference row kernel.
    if (i < n) blit_reference::alphaRow(dst + i, src + i, n - i, m, alphaBits);
}

void alphaRow(uint32_t* dst, const uint32_t* src, int n, int m, uint32_t alphaBits) {
    // Only this exact pair takes the source-alpha path; m = 256 with other alpha bits gives the
    // same weights but writes those bits.
    if (m == 256 && alphaBits == 0xFF000000u) {
        alphaRowImpl<false>(dst, src, n, m, alphaBits);
    } else {
        alphaRowImpl<true>(dst, src, n, m, alphaBits);
    }
}

void fillAlphaRow(uint32_t* dst, int n, uint32_t colour, int weight) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i c = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(colour)), zero);
    // Per channel the result is (d * (256 - weight) + c * weight) >> 8. For weight 0..256 the sum
    // stays at or below 65,280, which fits an unsigned word; d = 0, c = 255 and weight 128 give
    // 127.
    const __m128i cw = _mm_mullo_epi16(c, _mm_set1_epi16(static_cast<short>(weight)));
    const __m128i keep = _mm_set1_epi16(static_cast<short>(256 - weight));
    const __m128i alphaByte = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i* p = reinterpret_cast<__m128i*>(dst + i);
        const __m128i d = _mm_loadu_si128(p);
        const __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), keep), cw), 8);
        const __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), keep), cw), 8);
        // Alpha is forced to 0xFF whatever the mix gave.
        _mm_storeu_si128(p, _mm_or_si128(_mm_packus_epi16(lo, hi), alphaByte));
    }
    if (i < n) blit_reference::fillAlphaRow(dst + i, n - i, colour, weight);
}

// Exact: 256c / f is below 65,536 and correctly rounded, so truncation never crosses an integer.
template <int shift>
inline __m128i dodgeChannel(__m128i d, __m128 f) {
    // Example: c = 100 and f = 200 give 128, while c = 128 and f = 128 give 256, which is clamped
    // to 255.
    const __m128i c = _mm_and_si128(_mm_srli_epi32(d, shift), _mm_set1_epi32(0xFF));
    const __m128 q = _mm_div_ps(_mm_cvtepi32_ps(_mm_slli_epi32(c, 8)), f);
    const __m128i v = _mm_cvttps_epi32(q);
    const __m128i over = _mm_cmpgt_epi32(v, _mm_set1_epi32(255));
    return _mm_slli_epi32(select(over, _mm_set1_epi32(255), v), shift);
}

void dodgeRow(uint32_t* dst, const uint32_t* src, int n, int m, uint32_t alphaBits) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i multiplier = _mm_set1_epi32(m);
    const __m128i bits = _mm_set1_epi32(static_cast<int>(alphaBits));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i a = _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)), 24);
        __m128i* p = reinterpret_cast<__m128i*>(dst + i);
        const __m128i d = _mm_loadu_si128(p);
        // Lanes with zero source alpha, or whose destination pixel is zero in all 32 bits, keep
        // the destination.
        const __m128i idle = _mm_or_si128(_mm_cmpeq_epi32(a, zero), _mm_cmpeq_epi32(d, zero));
        if (_mm_movemask_epi8(idle) == 0xFFFF) continue;
        // The divisor is 255 minus the alpha scaled by m over 256. With a = 128 and m = 256 it is
        // 127, so a channel of 64 becomes 64 * 256 / 127, truncated to 129.
        __m128i f = _mm_sub_epi32(_mm_set1_epi32(255), _mm_srli_epi32(_mm_mullo_epi16(a, multiplier), 8));
        // A zero divisor is raised to 1, so the quotient stays finite and any nonzero channel
        // clamps to 255.
        f = _mm_or_si128(f, _mm_and_si128(_mm_cmpeq_epi32(f, zero), _mm_set1_epi32(1)));
        const __m128 ff = _mm_cvtepi32_ps(f);
        // The alpha byte of every dodged pixel comes from alphaBits alone.
        __m128i r = _mm_or_si128(_mm_or_si128(dodgeChannel<16>(d, ff), dodgeChannel<8>(d, ff)),
                                 _mm_or_si128(dodgeChannel<0>(d, ff), bits));
        _mm_storeu_si128(p, select(idle, d, r));
    }
    if (i < n) blit_reference::dodgeRow(dst + i, src + i, n - i, m, alphaBits);
}

void crossFade(uint32_t* frame, const uint32_t* background, const uint32_t* saved, int count, int b) {
    const __m128i zero = _mm_setzero_si128();
    // Bytes unpacked into the high half of a word are v << 8; their high product with b is
    // (v * b) >> 8.
    const __m128i weight = _mm_set1_epi16(static_cast<short>(b));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i bg = _mm_loadu_si128(reinterpret_cast<const __m128i*>(background + i));
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(saved + i));
        const __m128i svl = _mm_unpacklo_epi8(zero, sv), svh = _mm_unpackhi_epi8(zero, sv);
        // Per channel, with v the saved byte, frame = v + (bg * b >> 8) - (v * b >> 8). For b =
        // 128, saved 200 and background 100 this gives 200 + 50 - 100 = 150. Alpha is blended like
        // the colours.
        const __m128i lo =
            _mm_sub_epi16(_mm_add_epi16(_mm_srli_epi16(svl, 8), _mm_mulhi_epu16(_mm_unpacklo_epi8(zero, bg), weight)),
                          _mm_mulhi_epu16(svl, weight));
        const __m128i hi =
            _mm_sub_epi16(_mm_add_epi16(_mm_srli_epi16(svh, 8), _mm_mulhi_epu16(_mm_unpackhi_epi8(zero, bg), weight)),
                          _mm_mulhi_epu16(svh, weight));
        // Only frame is written; background and saved are only read.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(frame + i), _mm_packus_epi16(lo, hi));
    }
    if (i < count) blit_reference::crossFade(frame + i, background + i, saved + i, count - i, b);
}

// The table exposes these kernels under the name "sse2", and its two area entries run the row
// kernels through blit::rowByRow.
const blit::Kernels kSse2{
    "sse2", alphaRow, fillAlphaRow, dodgeRow, crossFade, blit::rowByRow<alphaRow>, blit::rowByRow<dodgeRow>};

}  // namespace

namespace blit {
// Returns the single static table, so the reference stays valid for the whole run.
const Kernels& sse2Kernels() { return kSse2; }
}  // namespace blit

}  // namespace gfx

#endif
