// NEON kernels: four pixels per step, each kept whole in one register, and the ragged end of a
// row taken as a step that overlaps the one before. NEON is part of every AArch64 processor, so
// these need no run-time check.
#if defined(__aarch64__)

#include <arm_neon.h>

#include <cstddef>
#include <cstring>

#include "gfx/blit_kernels.h"

// The byte lanes are the pixels' bytes in memory order; a big-endian build would reverse them.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the NEON kernels assume little-endian pixels");

namespace gfx {

namespace {

constexpr int kStep = 4;

inline uint8x16_t bytes(uint32x4_t v) { return vreinterpretq_u8_u32(v); }
inline uint32x4_t pixels(uint8x16_t v) { return vreinterpretq_u32_u8(v); }

// Where a step's four pixels lie. Whole: four neighbouring pixels of one row.
struct Whole {
    uint32_t* dst;
    const uint32_t* src;

    uint32x4_t source() const { return vld1q_u32(src); }
    uint32x4_t destination() const { return vld1q_u32(dst); }
    void store(uint32x4_t v) const { vst1q_u32(dst, v); }
};

// The last four pixels of a row whose length is no multiple of four, overlapping the step before:
// their destination is read before that step writes it. Every pixel is worked out from its own
// destination and source alone, so the overlapped ones are stored twice with one value.
struct Saved {
    uint32_t* dst;
    const uint32_t* src;
    uint32x4_t saved;

    uint32x4_t source() const { return vld1q_u32(src); }
    uint32x4_t destination() const { return saved; }
    void store(uint32x4_t v) const { vst1q_u32(dst, v); }
};

// A row shorter than one step, through a step-sized copy whose padding (0, a clear pixel) is
// never written back.
struct Short {
    uint32_t* dst;
    const uint32_t* src;
    int n;

    static uint32x4_t copied(const uint32_t* p, int n) {
        uint32_t buffer[kStep] = {};
        std::memcpy(buffer, p, std::size_t(n) * sizeof(uint32_t));
        return vld1q_u32(buffer);
    }
    uint32x4_t source() const { return copied(src, n); }
    uint32x4_t destination() const { return copied(dst, n); }
    void store(uint32x4_t v) const {
        uint32_t buffer[kStep];
        vst1q_u32(buffer, v);
        std::memcpy(dst, buffer, std::size_t(n) * sizeof(uint32_t));
    }
};

template <typename Step>
inline void overRow(const Step& step, uint32_t* dst, const uint32_t* src, int n) {
    if (n < kStep) {
        if (n > 0) step(Short{dst, src, n});
        return;
    }
    const int last = n - kStep;
    const bool ragged = n % kStep != 0;
    const uint32x4_t end = ragged ? vld1q_u32(dst + last) : vdupq_n_u32(0);
    for (int i = 0; i + kStep <= n; i += kStep) step(Whole{dst + i, src + i});
    if (ragged) step(Saved{dst + last, src + last, end});
}

template <typename Step>
inline void overArea(const Step& step, uint32_t* dst, int dstStride, const uint32_t* src, int srcStride, int w, int h) {
    for (int r = 0; r < h; ++r)
        overRow(step, dst + std::ptrdiff_t(r) * dstStride, src + std::ptrdiff_t(r) * srcStride, w);
}

// d + (((s - d) * e) >> 8) per byte, as (256d + s * e - d * e) >> 8 in 16-bit words: the
// intermediate sums wrap, but the result lies within 0..65280, so the wrapped words hold it exactly.
inline uint8x16_t mixBytes(uint8x16_t d, uint8x16_t s, uint8x16_t e) {
    uint16x8_t lo = vshll_n_u8(vget_low_u8(d), 8);
    uint16x8_t hi = vshll_high_n_u8(d, 8);
    lo = vmlsl_u8(vmlal_u8(lo, vget_low_u8(s), vget_low_u8(e)), vget_low_u8(d), vget_low_u8(e));
    hi = vmlsl_high_u8(vmlal_high_u8(hi, s, e), d, e);
    return vshrn_high_n_u16(vshrn_n_u16(lo, 8), hi, 8);
}

// Byte multiplies take any weight, so the light weights need no form of their own here; only
// full alpha (which can copy pixels whole) differs from the weighted blend.
template <blit::Weight weight>
struct AlphaStep {
    uint32x4_t multiplier, bits;

    template <typename At>
    inline void operator()(const At& at) const {
        const uint32x4_t s = at.source();
        uint32x4_t e = vshrq_n_u32(s, 24);
        if constexpr (weight != blit::Weight::Alpha) e = vshrq_n_u32(vmulq_u32(e, multiplier), 8);
        // Pictures are mostly runs of clear or solid pixels: those steps never read the
        // destination.
        if (vmaxvq_u32(e) == 0) return;
        if constexpr (weight == blit::Weight::Alpha) {
            if (vminvq_u32(e) == 255) {
                at.store(s);
                return;
            }
        }
        const uint32x4_t d = at.destination();
        // e times 0x01010101: the weight in each of its pixel's four bytes.
        const uint8x16_t mixed = mixBytes(bytes(d), bytes(s), bytes(vmulq_n_u32(e, 0x01010101u)));
        uint32x4_t r = vorrq_u32(vandq_u32(pixels(mixed), vdupq_n_u32(0x00FFFFFFu)), bits);
        r = vbslq_u32(vceqzq_u32(e), d, r);
        if constexpr (weight == blit::Weight::Alpha) r = vbslq_u32(vceqq_u32(e, vdupq_n_u32(255)), s, r);
        at.store(r);
    }
};

void alphaArea(uint32_t* dst, int dstStride, const uint32_t* src, int srcStride, int w, int h, int m,
               uint32_t alphaBits) {
    const uint32x4_t multiplier = vdupq_n_u32(static_cast<uint32_t>(m)), bits = vdupq_n_u32(alphaBits);
    if (m >= 256) {
        overArea(AlphaStep<blit::Weight::Alpha>{multiplier, bits}, dst, dstStride, src, srcStride, w, h);
    } else {
        overArea(AlphaStep<blit::Weight::Weighted>{multiplier, bits}, dst, dstStride, src, srcStride, w, h);
    }
}

void alphaRow(uint32_t* dst, const uint32_t* src, int n, int m, uint32_t alphaBits) {
    alphaArea(dst, 0, src, 0, n, 1, m, alphaBits);
}

struct FillStep {
    uint16x8_t colourTimesWeight;  // each channel of two pixels
    uint8x16_t weight;

    template <typename At>
    inline void operator()(const At& at) const {
        const uint8x16_t d = bytes(at.destination());
        // 256d + c * w - d * w, wrapping as in mixBytes.
        const uint16x8_t lo =
            vmlsl_u8(vaddq_u16(vshll_n_u8(vget_low_u8(d), 8), colourTimesWeight), vget_low_u8(d), vget_low_u8(weight));
        const uint16x8_t hi = vmlsl_high_u8(vaddq_u16(vshll_high_n_u8(d, 8), colourTimesWeight), d, weight);
        at.store(vorrq_u32(pixels(vshrn_high_n_u16(vshrn_n_u16(lo, 8), hi, 8)), vdupq_n_u32(0xFF000000u)));
    }
};

void fillAlphaRow(uint32_t* dst, int n, uint32_t colour, int weight) {
    const uint8x16_t w = vdupq_n_u8(static_cast<uint8_t>(weight));
    const FillStep step{vmull_u8(vget_low_u8(bytes(vdupq_n_u32(colour))), vget_low_u8(w)), w};
    // The fill has no source; the row itself stands in for it and is never read as one.
    overRow(step, dst, dst, n);
}

// Each pixel's four channels as words, times that pixel's r = ceil(2^24 / f): (c * r) >> 16 is
// 256c / f's integer part exactly, as c * (r - 2^24 / f) * f stays below 2^16 for c and f up to
// 255, and the saturating narrows clamp it to 255. Integer products, not a float per channel:
// fewer conversions, and emulators run vector integer code far faster than float.
inline uint8x16_t dodgeBytes(uint8x16_t d, uint32x4_t reciprocal) {
    const uint16x8_t lo = vmovl_u8(vget_low_u8(d)), hi = vmovl_high_u8(d);
    const uint16x4_t p0 = vqshrn_n_u32(vmulq_laneq_u32(vmovl_u16(vget_low_u16(lo)), reciprocal, 0), 16);
    const uint16x4_t p1 = vqshrn_n_u32(vmulq_laneq_u32(vmovl_high_u16(lo), reciprocal, 1), 16);
    const uint16x4_t p2 = vqshrn_n_u32(vmulq_laneq_u32(vmovl_u16(vget_low_u16(hi)), reciprocal, 2), 16);
    const uint16x4_t p3 = vqshrn_n_u32(vmulq_laneq_u32(vmovl_high_u16(hi), reciprocal, 3), 16);
    return vcombine_u8(vqmovn_u16(vcombine_u16(p0, p1)), vqmovn_u16(vcombine_u16(p2, p3)));
}

struct DodgeStep {
    uint32x4_t multiplier, bits;

    template <typename At>
    inline void operator()(const At& at) const {
        const uint32x4_t a = vshrq_n_u32(at.source(), 24);
        if (vmaxvq_u32(a) == 0) return;
        const uint32x4_t d = at.destination();
        const uint32x4_t live = vandq_u32(vtstq_u32(a, a), vtstq_u32(d, d));
        if (vmaxvq_u32(live) == 0) return;
        const uint32x4_t f =
            vmaxq_u32(vsubq_u32(vdupq_n_u32(255), vshrq_n_u32(vmulq_u32(a, multiplier), 8)), vdupq_n_u32(1));
        // 2^24 / f rounded lies within half a float step (below 1 / f unless f is a power of two,
        // when it is exact) of the quotient, whose fraction is 0 or at least 1 / f, so rounding
        // up finds the quotient's ceiling.
        const uint32x4_t reciprocal = vcvtpq_u32_f32(vdivq_f32(vdupq_n_f32(16777216.0f), vcvtq_f32_u32(f)));
        const uint32x4_t r =
            vorrq_u32(vandq_u32(pixels(dodgeBytes(bytes(d), reciprocal)), vdupq_n_u32(0x00FFFFFFu)), bits);
        at.store(vbslq_u32(live, r, d));
    }
};

void dodgeArea(uint32_t* dst, int dstStride, const uint32_t* src, int srcStride, int w, int h, int m,
               uint32_t alphaBits) {
    const DodgeStep step{vdupq_n_u32(static_cast<uint32_t>(m)), vdupq_n_u32(alphaBits)};
    overArea(step, dst, dstStride, src, srcStride, w, h);
}

void dodgeRow(uint32_t* dst, const uint32_t* src, int n, int m, uint32_t alphaBits) {
    dodgeArea(dst, 0, src, 0, n, 1, m, alphaBits);
}

// Every byte on its own: saved - ((saved * b) >> 8) cannot go below 0, and the
// saturating add clamps the sum to 255.
inline uint8x16_t crossFade4(uint8x16_t bg, uint8x16_t sv, uint8x16_t weight) {
    const uint8x8_t w = vget_low_u8(weight);
    const uint8x16_t bgPart =
        vshrn_high_n_u16(vshrn_n_u16(vmull_u8(vget_low_u8(bg), w), 8), vmull_high_u8(bg, weight), 8);
    const uint8x16_t svPart =
        vshrn_high_n_u16(vshrn_n_u16(vmull_u8(vget_low_u8(sv), w), 8), vmull_high_u8(sv, weight), 8);
    return vqaddq_u8(vsubq_u8(sv, svPart), bgPart);
}

void crossFade(uint32_t* frame, const uint32_t* background, const uint32_t* saved, int count, int b) {
    const uint8x16_t weight = vdupq_n_u8(static_cast<uint8_t>(b));
    auto bytes = [](const uint32_t* p) { return vld1q_u8(reinterpret_cast<const uint8_t*>(p)); };
    int i = 0;
    for (; i + 4 <= count; i += 4)
        vst1q_u8(reinterpret_cast<uint8_t*>(frame + i), crossFade4(bytes(background + i), bytes(saved + i), weight));
    if (i < count) blit_reference::crossFade(frame + i, background + i, saved + i, count - i, b);
}

const blit::Kernels kNeon{"neon", alphaRow, fillAlphaRow, dodgeRow, crossFade, alphaArea, dodgeArea};

}  // namespace

namespace blit {
const Kernels& neonKernels() { return kNeon; }
}  // namespace blit

}  // namespace gfx

#endif
