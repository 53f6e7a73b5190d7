// NEON kernels: sixteen pixels per step, loaded as four byte planes (blue, green, red, alpha) so
// each rule works on whole channels and the loads and stores do the splitting. NEON is part of
// every AArch64 processor, so these need no run-time check.
#if defined(__aarch64__)

#include <arm_neon.h>

#include <cstddef>
#include <cstring>

#include "gfx/blit_kernels.h"

// The planes are the pixels' bytes in memory order; a big-endian build would swap them.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the NEON kernels assume little-endian pixels");

namespace gfx {

namespace {

using Planes = uint8x16x4_t;
constexpr int kStep = 16;

Planes loadPlanes(const uint32_t* p) { return vld4q_u8(reinterpret_cast<const uint8_t*>(p)); }
void storePlanes(uint32_t* p, Planes v) { vst4q_u8(reinterpret_cast<uint8_t*>(p), v); }

// Where a step's sixteen pixels lie. Whole: sixteen neighbouring pixels of one row.
struct Whole {
    uint32_t* dst;
    const uint32_t* src;

    Planes source() const { return loadPlanes(src); }
    Planes destination() const { return loadPlanes(dst); }
    void store(Planes v) const { storePlanes(dst, v); }
};

// The last sixteen pixels of a row whose length is no multiple of sixteen, overlapping the step
// before: their destination is read before that step writes it. Every pixel is worked out from
// its own destination and source alone, so the overlapped ones are stored twice with one value.
struct Saved {
    uint32_t* dst;
    const uint32_t* src;
    Planes saved;

    Planes source() const { return loadPlanes(src); }
    Planes destination() const { return saved; }
    void store(Planes v) const { storePlanes(dst, v); }
};

// A row shorter than one step, through a step-sized copy whose padding is never written back.
struct Short {
    uint32_t* dst;
    const uint32_t* src;
    int n;

    static Planes copied(const uint32_t* p, int n) {
        uint32_t buffer[kStep] = {};
        std::memcpy(buffer, p, std::size_t(n) * sizeof(uint32_t));
        return loadPlanes(buffer);
    }
    Planes source() const { return copied(src, n); }
    Planes destination() const { return copied(dst, n); }
    void store(Planes v) const {
        uint32_t buffer[kStep];
        storePlanes(buffer, v);
        std::memcpy(dst, buffer, std::size_t(n) * sizeof(uint32_t));
    }
};

// One row in steps of sixteen, the ragged end as an overlapping step (or a short one for rows
// under sixteen pixels).
template <typename Step>
inline void overRow(const Step& step, uint32_t* dst, const uint32_t* src, int n) {
    if (n < kStep) {
        if (n > 0) step(Short{dst, src, n});
        return;
    }
    const int last = n - kStep;
    const bool ragged = n % kStep != 0;
    Planes end{};
    if (ragged) end = loadPlanes(dst + last);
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
inline uint8x16_t mixPlane(uint8x16_t d, uint8x16_t s, uint8x16_t e) {
    uint16x8_t lo = vshll_n_u8(vget_low_u8(d), 8);
    uint16x8_t hi = vshll_high_n_u8(d, 8);
    lo = vmlsl_u8(vmlal_u8(lo, vget_low_u8(s), vget_low_u8(e)), vget_low_u8(d), vget_low_u8(e));
    hi = vmlsl_high_u8(vmlal_high_u8(hi, s, e), d, e);
    return vshrn_high_n_u16(vshrn_n_u16(lo, 8), hi, 8);
}

// (a * m) >> 8 for a multiplier below 256.
inline uint8x16_t weighPlane(uint8x16_t a, uint8x16_t m) {
    return vshrn_high_n_u16(vshrn_n_u16(vmull_u8(vget_low_u8(a), vget_low_u8(m)), 8), vmull_high_u8(a, m), 8);
}

// Byte multiplies take any weight, so the light weights need no form of their own here; only
// full alpha (which can copy pixels whole) differs from the weighted blend.
template <blit::Weight weight>
struct AlphaStep {
    uint8x16_t multiplier, bits;  // bits: the alpha byte to set

    template <typename At>
    inline void operator()(const At& at) const {
        const Planes s = at.source();
        const uint8x16_t e = weight == blit::Weight::Alpha ? s.val[3] : weighPlane(s.val[3], multiplier);
        // Pictures are mostly runs of clear or solid pixels: those steps never read the
        // destination.
        if (vmaxvq_u8(e) == 0) return;
        if constexpr (weight == blit::Weight::Alpha) {
            if (vminvq_u8(e) == 255) {
                at.store(s);
                return;
            }
        }
        const Planes d = at.destination();
        Planes r;
        // A weight of 0 mixes to the destination exactly; only its alpha byte must be kept.
        for (int c = 0; c < 3; ++c) r.val[c] = mixPlane(d.val[c], s.val[c], e);
        r.val[3] = vbslq_u8(vceqzq_u8(e), d.val[3], bits);
        if constexpr (weight == blit::Weight::Alpha) {
            const uint8x16_t whole = vceqq_u8(e, vdupq_n_u8(255));
            for (int c = 0; c < 4; ++c) r.val[c] = vbslq_u8(whole, s.val[c], r.val[c]);
        }
        at.store(r);
    }
};

void alphaArea(uint32_t* dst, int dstStride, const uint32_t* src, int srcStride, int w, int h, int m,
               uint32_t alphaBits) {
    const uint8x16_t bits = vdupq_n_u8(static_cast<uint8_t>(alphaBits >> 24));
    if (m >= 256) {
        overArea(AlphaStep<blit::Weight::Alpha>{vdupq_n_u8(0), bits}, dst, dstStride, src, srcStride, w, h);
    } else {
        const uint8x16_t multiplier = vdupq_n_u8(static_cast<uint8_t>(m));
        overArea(AlphaStep<blit::Weight::Weighted>{multiplier, bits}, dst, dstStride, src, srcStride, w, h);
    }
}

void alphaRow(uint32_t* dst, const uint32_t* src, int n, int m, uint32_t alphaBits) {
    alphaArea(dst, 0, src, 0, n, 1, m, alphaBits);
}

struct FillStep {
    uint16x8_t colourTimesWeight[3];
    uint8x16_t weight;

    template <typename At>
    inline void operator()(const At& at) const {
        Planes d = at.destination();
        // 256d + c * w - d * w, wrapping as in mixPlane.
        for (int c = 0; c < 3; ++c) {
            const uint8x16_t v = d.val[c];
            const uint16x8_t lo = vmlsl_u8(vaddq_u16(vshll_n_u8(vget_low_u8(v), 8), colourTimesWeight[c]),
                                           vget_low_u8(v), vget_low_u8(weight));
            const uint16x8_t hi = vmlsl_high_u8(vaddq_u16(vshll_high_n_u8(v, 8), colourTimesWeight[c]), v, weight);
            d.val[c] = vshrn_high_n_u16(vshrn_n_u16(lo, 8), hi, 8);
        }
        d.val[3] = vdupq_n_u8(255);
        at.store(d);
    }
};

void fillAlphaRow(uint32_t* dst, int n, uint32_t colour, int weight) {
    FillStep step{};
    for (int c = 0; c < 3; ++c)
        step.colourTimesWeight[c] = vdupq_n_u16(static_cast<uint16_t>(((colour >> (8 * c)) & 0xFF) * uint32_t(weight)));
    step.weight = vdupq_n_u8(static_cast<uint8_t>(weight));
    // The fill has no source; the row itself stands in for it and is never read as one.
    overRow(step, dst, dst, n);
}

// min(255, 256c / f) for one plane, given r = ceil(2^24 / f) for its four quarters: (c * r) >> 16
// is the quotient's integer part exactly, as c * (r - 2^24 / f) * f stays below 2^16 for c and f
// up to 255, and the saturating narrows clamp it to 255. Integer products, not a float per
// channel: fewer conversions, and emulators run vector integer code far faster than float.
inline uint8x16_t dodgePlane(uint8x16_t c, const uint32x4_t reciprocal[4]) {
    const uint16x8_t words[2] = {vmovl_u8(vget_low_u8(c)), vmovl_high_u8(c)};
    uint16x4_t quarters[4];
    for (int k = 0; k < 4; ++k) {
        const uint16x8_t w = words[k / 2];
        const uint32x4_t wide = k % 2 == 0 ? vmovl_u16(vget_low_u16(w)) : vmovl_high_u16(w);
        quarters[k] = vqshrn_n_u32(vmulq_u32(wide, reciprocal[k]), 16);
    }
    return vcombine_u8(vqmovn_u16(vcombine_u16(quarters[0], quarters[1])),
                       vqmovn_u16(vcombine_u16(quarters[2], quarters[3])));
}

struct DodgeStep {
    uint16x8_t multiplier;
    uint8x16_t alpha;  // the alpha byte to set

    template <typename At>
    inline void operator()(const At& at) const {
        const uint8x16_t a = at.source().val[3];
        if (vmaxvq_u8(a) == 0) return;
        const Planes d = at.destination();
        const uint8x16_t anyChannel = vorrq_u8(vorrq_u8(d.val[0], d.val[1]), vorrq_u8(d.val[2], d.val[3]));
        const uint8x16_t live = vandq_u8(vtstq_u8(a, a), vtstq_u8(anyChannel, anyChannel));
        if (vmaxvq_u8(live) == 0) return;
        // f = max(1, 255 - ((a * m) >> 8)) in words (m reaches 256).
        const uint16x8_t full = vdupq_n_u16(255), one = vdupq_n_u16(1);
        const uint16x8_t f[2] = {
            vmaxq_u16(vsubq_u16(full, vshrq_n_u16(vmulq_u16(vmovl_u8(vget_low_u8(a)), multiplier), 8)), one),
            vmaxq_u16(vsubq_u16(full, vshrq_n_u16(vmulq_u16(vmovl_high_u8(a), multiplier), 8)), one)};
        // 2^24 / f rounded lies within half a float step (below 1 / f unless f is a power of two,
        // when it is exact) of the quotient, whose fraction is 0 or at least 1 / f, so rounding
        // up finds the quotient's ceiling.
        uint32x4_t reciprocal[4];
        for (int k = 0; k < 4; ++k) {
            const uint32x4_t wide = k % 2 == 0 ? vmovl_u16(vget_low_u16(f[k / 2])) : vmovl_high_u16(f[k / 2]);
            reciprocal[k] = vcvtpq_u32_f32(vdivq_f32(vdupq_n_f32(16777216.0f), vcvtq_f32_u32(wide)));
        }
        Planes r;
        for (int c = 0; c < 3; ++c) r.val[c] = vbslq_u8(live, dodgePlane(d.val[c], reciprocal), d.val[c]);
        r.val[3] = vbslq_u8(live, alpha, d.val[3]);
        at.store(r);
    }
};

void dodgeArea(uint32_t* dst, int dstStride, const uint32_t* src, int srcStride, int w, int h, int m,
               uint32_t alphaBits) {
    const DodgeStep step{vdupq_n_u16(static_cast<uint16_t>(m)), vdupq_n_u8(static_cast<uint8_t>(alphaBits >> 24))};
    overArea(step, dst, dstStride, src, srcStride, w, h);
}

void dodgeRow(uint32_t* dst, const uint32_t* src, int n, int m, uint32_t alphaBits) {
    dodgeArea(dst, 0, src, 0, n, 1, m, alphaBits);
}

// Every byte on its own, so no planes: saved - ((saved * b) >> 8) cannot go below 0, and the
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
