/*
 * Serialises debris and pieces into fixed byte records through two cursors, each of which writes
 * or reads one field and then moves on. Because of this, the order of calls is the layout. Each
 * store and load pair must list the same fields in the same order. With 4-byte numbers and 1-byte
 * flags the records fill exactly 106 and 60 bytes, and the buffer must hold that many.
 */
#include "game/stored_records.h"

#include "platform/record_bytes.h"

namespace game {

namespace {

// Writes or reads one record front to back, so each layout is spelled out once per direction
// and the offsets follow from the field sizes.
struct Out {
    uint8_t* at;
    void f32(float v) { platform::storeFloat32(advance(4), v); }
    void i32(int32_t v) { platform::storeInt32(advance(4), v); }
    void u8(uint8_t v) { *advance(1) = v; }
    // Returns where the field starts and moves the cursor past it.
    uint8_t* advance(std::size_t n) {
        uint8_t* field = at;
        at += n;
        return field;
    }
};

struct In {
    const uint8_t* at;
    float f32() { return platform::loadFloat32(advance(4)); }
    int32_t i32() { return platform::loadInt32(advance(4)); }
    uint8_t u8() { return *advance(1); }
    void skip(std::size_t n) { at += n; }
    const uint8_t* advance(std::size_t n) {
        const uint8_t* field = at;
        at += n;
        return field;
    }
};

}  // namespace

void storeDebris(uint8_t* at, const Debris& d) {
    Out out{at};
    out.f32(d.x);
    out.f32(d.y);
    out.f32(d.targetX);
    out.f32(d.targetY);
    out.f32(d.life);
    // These are reserved slots. The zeros and the -1 written in this record are what loadDebris
    // passes over with skip(8), skip(8), skip(4) and skip(16).
    out.i32(0);
    out.i32(0);
    out.u8(d.active);
    out.i32(0);
    out.i32(0);
    out.f32(d.speed);
    out.f32(d.opacity);
    out.f32(d.angle);
    out.f32(d.elapsed);
    out.u8(d.gravity);
    out.i32(d.tile);
    out.i32(d.targetCell);
    out.i32(-1);
    out.u8(d.wobble);
    out.u8(d.holdInPlace);
    for (int i = 0; i < 4; ++i) out.i32(0);
    out.f32(d.accel);
    out.f32(d.wobbleAmplitude);
    out.f32(d.wobblePhase);
    out.f32(d.wobbleTime);
    out.u8(d.riseMove);
    out.f32(d.delay);
    // The last flag ends the record at byte 106.
    out.u8(d.hop);
}

Debris loadDebris(const uint8_t* at) {
    In in{at};
    Debris d;
    d.x = in.f32();
    d.y = in.f32();
    d.targetX = in.f32();
    d.targetY = in.f32();
    d.life = in.f32();
    // Skips the two reserved integers written after life.
    in.skip(8);
    d.active = in.u8();
    in.skip(8);
    d.speed = in.f32();
    d.opacity = in.f32();
    d.angle = in.f32();
    d.elapsed = in.f32();
    d.gravity = in.u8();
    d.tile = in.i32();
    d.targetCell = in.i32();
    in.skip(4);
    d.wobble = in.u8();
    d.holdInPlace = in.u8();
    in.skip(16);
    d.accel = in.f32();
    d.wobbleAmplitude = in.f32();
    d.wobblePhase = in.f32();
    d.wobbleTime = in.f32();
    d.riseMove = in.u8();
    d.delay = in.f32();
    d.hop = in.u8();
    return d;
}

void storePiece(uint8_t* at, const Piece& p) {
    Out out{at};
    out.i32(p.rotation);
    out.i32(p.x);
    out.i32(p.y);
    out.i32(p.tile);
    out.i32(p.kind);
    // All ten grid values are stored, including the last one that setKind fills with the tile. The
    // grid is stored already turned, so loading needs no rotate.
    for (int32_t v : p.grid) out.i32(v);
}

void loadPiece(const uint8_t* at, Piece& p) {
    In in{at};
    p.rotation = in.i32();
    p.x = in.i32();
    p.y = in.i32();
    p.tile = in.i32();
    p.kind = in.i32();
    // Values are read as stored, so a grid value other than 0 or 1 simply reads as no block.
    for (int32_t& v : p.grid) v = in.i32();
}

}  // namespace game
