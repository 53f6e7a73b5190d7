// NEON kernels: four pixels per step, each kept whole in one register, and the ragged end of a
// row taken as a step that overlaps the one before. NEON is part of every AArch64 processor, so
// these need no run-time check.
#if defined(__aarch64__)

#include <arm_neon.h>

#include <array>
#include <cstddef>
#include <cstring>

#include "gfx/blit_kernels.h"

namespace gfx {

namespace {

constexpr int kStep = 4;

// Whether every lane is 0, read as two plain words.
inline bool none(uint32x4_t v) {
    const uint64x2_t halves = vreinterpretq_u64_u32(v);
    return (vgetq_lane_u64(halves, 0) | vgetq_lane_u64(halves, 1)) == 0;
}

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

// The colour channels mixed in place, red with blue (mask 0x00FF00FF) and green apart: each
// channel times 256 - e plus its source times e stays below 65,536 in its own half of the word,
// so nothing carries into the next one. Whole-lane multiplies need no widening or narrowing,
// which emulators (the arm64 tests run under one) spell out lane by lane.
struct Channels {
    uint32x4_t redBlue, green;  // green in the low byte
};
inline Channels channels(uint32x4_t p) {
    return {vandq_u32(p, vdupq_n_u32(0x00FF00FFu)), vandq_u32(vshrq_n_u32(p, 8), vdupq_n_u32(0xFFu))};
}
// (sum >> 8) per channel, back in pixel order with the alpha byte 0.
inline uint32x4_t pixelOf(uint32x4_t redBlueSum, uint32x4_t greenSum) {
    return vorrq_u32(vandq_u32(vshrq_n_u32(redBlueSum, 8), vdupq_n_u32(0x00FF00FFu)),
                     vandq_u32(greenSum, vdupq_n_u32(0x0000FF00u)));
}

// mixColour for four pixels, each with its own weight e (0..255).
inline uint32x4_t mixColours(uint32x4_t d, uint32x4_t s, uint32x4_t e) {
    const Channels dc = channels(d), sc = channels(s);
    const uint32x4_t keep = vsubq_u32(vdupq_n_u32(256), e);
    return pixelOf(vmlaq_u32(vmulq_u32(dc.redBlue, keep), sc.redBlue, e),
                   vmlaq_u32(vmulq_u32(dc.green, keep), sc.green, e));
}

// Whole alpha (which can copy pixels whole) and the weighted blend; the light weights need no
// form of their own here, the products being the same for any weight.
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
        if (none(e)) return;
        if constexpr (weight == blit::Weight::Alpha) {
            if (none(veorq_u32(e, vdupq_n_u32(255)))) {
                at.store(s);
                return;
            }
        }
        const uint32x4_t d = at.destination();
        uint32x4_t r = vorrq_u32(mixColours(d, s, e), bits);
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
    uint32x4_t keep;
    Channels colourTimesWeight;

    template <typename At>
    inline void operator()(const At& at) const {
        const Channels d = channels(at.destination());
        const uint32x4_t mixed = pixelOf(vmlaq_u32(colourTimesWeight.redBlue, d.redBlue, keep),
                                         vmlaq_u32(colourTimesWeight.green, d.green, keep));
        at.store(vorrq_u32(mixed, vdupq_n_u32(0xFF000000u)));
    }
};

void fillAlphaRow(uint32_t* dst, int n, uint32_t colour, int weight) {
    const uint32x4_t w = vdupq_n_u32(static_cast<uint32_t>(weight));
    const Channels c = channels(vdupq_n_u32(colour));
    const FillStep step{vsubq_u32(vdupq_n_u32(256), w), {vmulq_u32(c.redBlue, w), vmulq_u32(c.green, w)}};
    // The fill has no source; the row itself stands in for it and is never read as one.
    overRow(step, dst, dst, n);
}

// ceil(2^24 / f) for every divisor f of the dodge (f is at least 1). Looked up rather than
// divided: vector division is slow on small cores and emulated lane by lane.
constexpr std::array<uint32_t, 256> kReciprocals = [] {
    std::array<uint32_t, 256> table{};
    for (uint32_t f = 1; f < 256; ++f) table[f] = ((1u << 24) + f - 1) / f;
    return table;
}();

// min(255, 256c / f) for the channel at `shift`, moved back there, given r = ceil(2^24 / f):
// (c * r) >> 16 is the quotient's integer part exactly, as c * (r - 2^24 / f) * f stays below 2^16
// for c and f up to 255.
template <int shift>
inline uint32x4_t dodgeChannel(uint32x4_t d, uint32x4_t reciprocal) {
    // Shifts by 0 are not encodable.
    uint32x4_t c = d;
    if constexpr (shift > 0) c = vshrq_n_u32(d, shift);
    c = vandq_u32(c, vdupq_n_u32(0xFFu));
    const uint32x4_t q = vminq_u32(vshrq_n_u32(vmulq_u32(c, reciprocal), 16), vdupq_n_u32(255));
    if constexpr (shift > 0) return vshlq_n_u32(q, shift);
    return q;
}

struct DodgeStep {
    uint32x4_t multiplier, bits;

    template <typename At>
    inline void operator()(const At& at) const {
        const uint32x4_t a = vshrq_n_u32(at.source(), 24);
        if (none(a)) return;
        const uint32x4_t d = at.destination();
        const uint32x4_t live = vandq_u32(vtstq_u32(a, a), vtstq_u32(d, d));
        if (none(live)) return;
        const uint32x4_t f =
            vmaxq_u32(vsubq_u32(vdupq_n_u32(255), vshrq_n_u32(vmulq_u32(a, multiplier), 8)), vdupq_n_u32(1));
        uint32_t divisors[kStep];
        vst1q_u32(divisors, f);
        const uint32_t found[kStep] = {kReciprocals[divisors[0]], kReciprocals[divisors[1]], kReciprocals[divisors[2]],
                                       kReciprocals[divisors[3]]};
        const uint32x4_t reciprocal = vld1q_u32(found);
        const uint32x4_t r = vorrq_u32(vorrq_u32(dodgeChannel<16>(d, reciprocal), dodgeChannel<8>(d, reciprocal)),
                                       vorrq_u32(dodgeChannel<0>(d, reciprocal), bits));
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
