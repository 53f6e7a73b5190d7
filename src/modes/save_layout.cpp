#include "modes/save_layout.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>

#include "game/stored_records.h"
#include "game/trip_progress.h"
#include "modes/game.h"
#include "platform/record_bytes.h"

namespace modes {

namespace {

constexpr const char* kFileNames[kGameModes] = {"tdnd_data.dat", "wt_data.dat", "ffm_data.dat", "bomb_data.dat"};

// Far beyond anything a game reaches, and well inside what converts to an int.
constexpr float kFloatLimit = 1.0e6f;
constexpr int kCountLimit = 1000000000;
// Far beyond a game's score, and low enough that the points of the levels played after it
// still convert to an int.
constexpr float kScoreLimit = 1.0e9f;
// A running countdown is never shorter; a shorter one would blow up the rise percentage.
constexpr float kShortestCountdown = 1.0f;
// No game gets this far past the table's last row (each lap asks 4 lines more than the one
// before). The limits below keep every product the tally forms from them inside an int.
constexpr int kMaxLap = 100;
// Lines, cubes and earthquakes of one level, and the chain steps of one placement: far beyond
// a level of the last lap above.
constexpr int kLevelLineLimit = 10000;
constexpr int kLevelCubeLimit = 100000;
constexpr int kLapLinePoints = 150;

// The level table a mode's levels index: its rows (`levelCount`) and the laps past its end.
struct LevelTable {
    int rows;
    int maxLap;
    int maxLinePoints;
};

LevelTable levelTableOf(const Game& g) {
    const game::GameConfig& c = g.config;
    switch (g.mode) {
    case Arcade:
    case BombsAway: {
        const int* points = c.linePoints;
        return {c.levelRowCount, kMaxLap,
                *std::max_element(points, points + c.levelRowCount) + kLapLinePoints * kMaxLap};
    }
    // One level a leg, eight legs; the trip is over before a lap could start.
    case WorldTrip:
        return {game::kTripCities, 0, *std::max_element(c.trip.linePoints, c.trip.linePoints + game::kTripCities)};
    // One clock, no levels and no points per line.
    default: return {1, 0, 0};
    }
}

// A board as wide as the mode makes it: World Trip's as one of its legs, the others fixed.
bool modeHasWidth(const Game& g, int width) {
    if (g.mode != WorldTrip) return width == fixedBoardWidth(g.mode);
    return std::find(g.config.trip.width, g.config.trip.width + game::kTripCities, width) !=
           g.config.trip.width + game::kTripCities;
}

constexpr int kKnownStates[] = {Playing,      GameOver,    Transition,    ModeInstructions, HintBox,
                                LevelTally,   ConfirmQuit, OfferContinue, ChooseDifficulty, TripCompleteFade,
                                TripComplete, MapFadeIn,   Flight};

bool finite(float v, float limit = kFloatLimit) { return std::isfinite(v) && std::fabs(v) <= limit; }
bool flagByte(uint8_t v) { return v <= 1; }

// The tiles a motion object may carry: a block's on the board; a particle's spark, dust,
// explosion dust or menu-button sparkle.
struct TileRange {
    int lo, hi;
};
constexpr TileRange kParticleTiles{-1, game::Particles::kButtonTileBase + 3};

const char* debrisFault(const game::Debris& d, TileRange tiles, int cellCount) {
    for (float v : {d.x, d.y, d.targetX, d.targetY, d.life, d.speed, d.opacity, d.angle, d.elapsed, d.accel,
                    d.wobbleAmplitude, d.wobblePhase, d.wobbleTime, d.delay}) {
        if (!finite(v)) return "a moving block has a number out of range";
    }
    for (uint8_t v : {d.active, d.gravity, d.wobble, d.holdInPlace, d.riseMove, d.hop}) {
        if (!flagByte(v)) return "a moving block has a flag that is neither 0 nor 1";
    }
    if (d.tile < tiles.lo || d.tile > tiles.hi) return "a moving block has a tile out of range";
    if (d.targetCell < -1 || d.targetCell >= cellCount) return "a moving block heads for a cell off the board";
    return nullptr;
}

const char* pieceFault(const game::Piece& p, const game::GameConfig& config) {
    if (p.rotation < 0 || p.rotation > 3) return "a piece has a rotation out of range";
    if (p.kind < 0 || p.kind >= config.pieceKindCount) return "a piece has a kind out of range";
    if (p.tile < 0 || p.tile >= config.tileCount) return "a piece has a tile out of range";
    if (std::abs(p.x) > int(kFloatLimit) || std::abs(p.y) > int(kFloatLimit)) return "a piece lies far off the screen";
    // Pieces are only ever dealt from their kind's definition and turned.
    game::Piece dealt(config.pieceDefs[p.kind], p.kind);
    for (int turn = 0; turn < p.rotation; ++turn) dealt.rotate();
    if (!std::equal(p.grid, p.grid + 10, dealt.grid) || p.tile != dealt.tile)
        return "a piece's blocks or tile are not those of its kind";
    return nullptr;
}

// Walks the file's fields in order. Writing stores each owner's value; checking reads each value
// and tests it without touching the game; applying reads each value into its owner. Every field
// call returns the value that counts (the file's when reading), so sizes read from the file drive
// the rest of the walk.
class Fields {
public:
    enum Pass { kWrite, kCheck, kApply, kMap };

    Fields(std::vector<uint8_t>& out, const Game& game) : pass_(kWrite), out_(&out), game_(game) {}
    Fields(std::span<const uint8_t> in, Pass pass, const Game& game) : pass_(pass), in_(in), game_(game) {}

    void mapInto(std::vector<SaveField>& map) { map_ = &map; }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    bool applying() const { return pass_ == kApply; }
    bool complete() {
        if (pass_ != kWrite && !failed() && pos_ != in_.size()) fail("the file is longer than its layout");
        return !failed();
    }
    void require(bool condition, const char* fault) {
        if (checking() && !condition) fail(fault);
    }

    int i32(int& field, int lo, int hi, const char* fault) {
        uint8_t bytes[4];
        platform::storeInt32(bytes, field);
        if (!transfer(bytes, 4)) return 0;
        note(SaveField::kInt, 4, lo, hi);
        const int v = platform::loadInt32(bytes);
        if (checking() && (v < lo || v > hi)) fail(fault);
        if (pass_ == kApply) field = v;
        return v;
    }
    float f32(float& field, const char* fault, float lo = -kFloatLimit, float hi = kFloatLimit) {
        uint8_t bytes[4];
        platform::storeFloat32(bytes, field);
        if (!transfer(bytes, 4)) return 0;
        note(SaveField::kFloat, 4, lo, hi);
        const float v = platform::loadFloat32(bytes);
        if (checking() && !(std::isfinite(v) && v >= lo && v <= hi)) fail(fault);
        if (pass_ == kApply) field = v;
        return v;
    }
    // A byte that is 0 or 1, kept in a bool or a byte.
    template <typename Flag>
    bool flag(Flag& field) {
        uint8_t v = field ? 1 : 0;
        if (!transfer(&v, 1)) return false;
        note(SaveField::kFlag, 1, 0, 1);
        if (checking() && !flagByte(v)) fail("a flag is neither 0 nor 1");
        if (pass_ == kApply) field = Flag(v);
        return v != 0;
    }
    // Written with the given value, skipped on reading.
    void reserved32(int32_t value) {
        uint8_t bytes[4];
        platform::storeInt32(bytes, value);
        if (transfer(bytes, 4)) note(SaveField::kReserved, 4, value, value);
    }
    void reservedF32(float value) { reserved32(std::bit_cast<int32_t>(value)); }
    void reservedByte(uint8_t value) {
        if (transfer(&value, 1)) note(SaveField::kReserved, 1, value, value);
    }

    void debris(game::Debris& d, TileRange tiles, int cellCount) {
        uint8_t bytes[game::kDebrisRecordSize];
        if (pass_ == kWrite) game::storeDebris(bytes, d);
        if (!transfer(bytes, sizeof bytes)) return;
        if (pass_ == kWrite) return;
        note(SaveField::kDebris, sizeof bytes, 0, 0);
        const game::Debris read = game::loadDebris(bytes);
        if (pass_ == kApply) d = read;
        if (!checking()) return;
        if (const char* fault = debrisFault(read, tiles, cellCount)) fail(fault);
    }
    void piece(game::Piece& p) {
        uint8_t bytes[game::kPieceRecordSize];
        if (pass_ == kWrite) game::storePiece(bytes, p);
        if (!transfer(bytes, sizeof bytes)) return;
        note(SaveField::kPiece, sizeof bytes, 0, 0);
        if (pass_ == kApply) game::loadPiece(bytes, p);
        if (!checking()) return;
        game::Piece read = p;
        game::loadPiece(bytes, read);
        if (const char* fault = pieceFault(read, game_.config)) fail(fault);
    }

private:
    bool checking() const { return pass_ == kCheck || pass_ == kMap; }
    // Records the field just read, which ends at the current position.
    void note(SaveField::Kind kind, std::size_t size, double lo, double hi) {
        if (map_ != nullptr && pass_ != kWrite) map_->push_back(SaveField{pos_ - size, size, kind, lo, hi});
    }

    // Moves n bytes between the field and the file; false once the file has ended or a fault
    // was found, after which nothing more is read.
    bool transfer(uint8_t* bytes, std::size_t n) {
        if (pass_ == kWrite) {
            out_->insert(out_->end(), bytes, bytes + n);
            return true;
        }
        if (failed()) return false;
        if (in_.size() - pos_ < n) {
            fail("the file ends before its layout does");
            return false;
        }
        std::memcpy(bytes, in_.data() + pos_, n);
        pos_ += n;
        return true;
    }
    void fail(const char* fault) {
        if (error_.empty()) error_ = fault;
    }

    Pass pass_;
    std::vector<uint8_t>* out_ = nullptr;
    std::span<const uint8_t> in_;
    std::size_t pos_ = 0;
    std::string error_;
    std::vector<SaveField>* map_ = nullptr;
    const Game& game_;
};

// The file's layout, one field after another. The walk stops where a size read from the file
// fails its check, so a bad size never drives a loop.
bool walk(Fields& io, Game& g) {
    game::Board& b = g.board;
    game::Scoring& s = g.scoring;
    game::Bombs& bombs = g.bombs;
    const int tiles = g.config.tileCount;
    const int kinds = g.config.pieceKindCount;
    const char* range = "a counter is out of range";
    const char* number = "a number is out of range";
    const char* clock = "a clock is negative or out of range";
    const char* perLevel = "a count of the level is out of range";
    const LevelTable table = levelTableOf(g);

    const int width = io.i32(b.width, 1, game::kMaxBoardWidth, "the board width is out of range");
    if (io.failed()) return false;
    if (io.applying()) b.create(width);
    io.i32(g.bombsLevel, 0, kCountLimit, range);
    io.i32(s.cubesPlaced, 0, kLevelCubeLimit, perLevel);
    const float riseInterval = io.f32(g.riseInterval, number);
    io.f32(g.riseTimer, number);
    // The level counters index the mode's own table.
    io.i32(s.levelCount, table.rows, table.rows, "the level count is not that of the mode's table");
    io.i32(s.linesTarget, 0, kLevelLineLimit, perLevel);
    io.i32(s.linesCleared, 0, kLevelLineLimit, perLevel);
    io.i32(s.level, 0, table.rows - 1, "the level is not a row of the mode's table");
    io.i32(s.chainCount, 0, kLevelLineLimit, perLevel);
    io.i32(s.lap, 0, table.maxLap, "the lap is out of range for the mode");
    const int bombCol = io.i32(bombs.bombCol, -1, width - 2, "the bomb target is off the board");
    const int bombRow = io.i32(bombs.bombRow, -1, game::kBoardRows - 2, "the bomb target is off the board");
    io.i32(bombs.bombCountdown, -kCountLimit, game::Bombs::kLeadPlacements, range);
    io.f32(g.shakeLevel, number);
    for (int i = 0; i < game::Particles::kPoolSize; ++i)
        io.debris(g.particles.particle(i), kParticleTiles, game::kMaxCells);
    io.flag(g.soundOn);
    io.f32(g.banner.bannerAlpha, number);
    io.f32(g.banner.bannerSpeed, number);
    io.i32(g.countupChannel, -1, kCountLimit, "the count-up sound's channel is out of range");
    io.f32(g.clearClock, clock, 0, kFloatLimit);
    const int clearIndex = io.i32(g.clearIndex, 0, game::kMaxCells, range);
    io.reserved32(0);
    io.f32(g.panelClock, clock, 0, kFloatLimit);
    io.reservedByte(1);
    io.flag(g.linesStepPending);
    io.flag(g.quakesStepPending);
    io.flag(g.soundStepPending);
    io.flag(g.cubesStepPending);
    io.f32(g.tallyClock, clock, 0, kFloatLimit);
    for (float& angle : g.burstAngle) io.f32(angle, number);
    io.i32(g.tallyLines, 0, kLevelLineLimit, perLevel);
    io.f32(g.linesShown, number, 0, kLevelLineLimit);
    io.reserved32(-1);
    io.flag(g.burstShown);
    // The particles' shared pulse has no visible use and is not kept.
    io.reservedF32(0.0f);
    io.reservedF32(1.0f);
    const float riseTimerFull = io.f32(g.riseTimerFull, number);
    for (int i = 0; i < 3; ++i) io.reserved32(0);
    io.i32(s.chainPointsTotal, 0, kCountLimit, range);
    io.i32(s.multiLineBonus, 0, kCountLimit, range);

    const int bagSize = io.i32(g.bag.bagSize, 1, game::PieceBag::kCapacity, "the bag size is out of range");
    if (io.failed()) return false;
    for (int i = 0; i < bagSize; ++i) io.i32(g.bag.bag[i], 0, kinds - 1, "the bag holds a kind out of range");
    io.i32(g.bag.bagPos, 0, bagSize - 1, "the bag position is out of range");
    io.i32(g.bag.bagSize, bagSize, bagSize, "the two bag sizes differ");
    io.i32(g.mode, g.mode, g.mode, "the file belongs to another mode");
    const int city = io.i32(g.currentCity, 0, game::kTripCities - 1, "the city is out of range");
    io.reserved32(city);
    io.flag(s.levelDone);
    io.i32(s.earthquakeTally, 0, kLevelLineLimit, perLevel);
    io.flag(g.banner.chainBanner);
    io.flag(g.banner.chainEnding);
    io.flag(g.noFullRowFound);

    const int n = io.i32(b.cellCount, game::kBoardRows * width, game::kBoardRows * width,
                         "the cell count is not 20 rows of the board width");
    io.i32(b.pixelWidth, game::kCellSize * width, game::kCellSize * width, "the board's pixel width does not match");
    if (io.failed()) return false;
    for (int i = 0; i < n; ++i) io.i32(b.cells[i], -1, tiles - 1, "a cell holds a tile out of range");
    for (int i = 0; i < n; ++i) io.f32(b.glint[i], number);
    for (int i = 0; i < n; ++i) io.f32(b.glintSpeed[i], number);
    for (int i = 0; i < n; ++i) io.i32(b.cellX[i], -int(kFloatLimit), int(kFloatLimit), number);
    for (int i = 0; i < n; ++i) io.i32(b.cellY[i], -int(kFloatLimit), int(kFloatLimit), number);
    for (int i = 0; i < n; ++i) io.flag(b.erased[i]);
    for (int i = 0; i < n; ++i) io.reservedByte(0);
    for (int i = 0; i < n; ++i) io.flag(b.hidden[i]);
    for (int i = 0; i < n; ++i) io.debris(b.movers[i], TileRange{0, tiles - 1}, n);
    for (int i = 0; i < n; ++i) io.f32(b.crumbleTimer[i], number);
    for (int i = 0; i < n; ++i) io.flag(b.crumbled[i]);
    for (int i = 0; i < width; ++i) io.flag(b.riseColumns[i]);
    for (int i = 0; i < game::kBoardRows; ++i) io.flag(b.rowFull[i]);
    for (int i = 0; i < 2 * n; ++i) io.reserved32(-1);
    for (int i = 0; i < n; ++i) io.flag(b.crumbleQueued[i]);
    for (int i = 0; i < game::kBoardRows; ++i) io.reserved32(-1);
    io.i32(b.rowsFound, 0, game::kBoardRows, range);
    io.flag(b.landslideReady);
    io.f32(b.landslideTimer, number);
    io.flag(b.landslideRepeat);
    io.flag(b.landslidePlaying);

    // The side panel and every overlay stand beside and on the board: the two widths agree.
    io.i32(g.boardWidth, width, width, "the board width and the board disagree");
    io.require(modeHasWidth(g, width), "the board is not as wide as the mode makes it");
    io.f32(s.score, "the score is negative or out of range", 0, kScoreLimit);
    io.reserved32(0);
    const int state = io.i32(g.state, Playing, Flight, "the game state is unknown");
    io.require(std::find(std::begin(kKnownStates), std::end(kKnownStates), state) != std::end(kKnownStates),
               "the game state is unknown");
    io.reserved32(0);
    io.flag(s.clearedSincePlacement);
    io.flag(bombs.holdingBomb);
    bool bombNext = bombs.bombNext();
    io.flag(bombNext);  // follows from the countdown
    io.flag(bombs.bombExploded);
    io.f32(bombs.aimAlpha, number);
    io.f32(bombs.aimSpeed, number);
    io.i32(g.piecesPlaced, 0, kCountLimit, range);
    io.flag(bombs.bombsEnabled);
    io.reserved32(0);
    io.i32(s.linePoints, 0, table.maxLinePoints, "the points per line are beyond the mode's table");
    io.i32(s.cubePoints, 0, (table.maxLap + table.rows + 10) * 5, "the points per cube are beyond the mode's table");
    io.piece(g.currentPiece);
    io.piece(g.nextPiece);

    io.require(riseInterval >= 0 && riseTimerFull >= 0, "a countdown's length is negative");
    io.require(riseTimerFull == 0 || riseTimerFull >= kShortestCountdown, "the rise countdown is too short");
    io.require((bombCol == -1) == (bombRow == -1), "the bomb target is half set");
    io.require(clearIndex <= n, "the tally has emptied past the board's end");
    return io.complete();
}

}  // namespace

const std::size_t kMaxSaveFileLength = saveFileLength(game::PieceBag::kCapacity, game::kMaxCells, game::kMaxBoardWidth);

const char* saveFileName(int mode) { return mode >= 0 && mode < kGameModes ? kFileNames[mode] : nullptr; }

std::vector<uint8_t> encodeSave(const Game& game) {
    std::vector<uint8_t> bytes;
    bytes.reserve(saveFileLength(game.bag.bagSize, game.board.cellCount, game.board.width));
    Fields io(bytes, game);
    // Writing only reads the game; the walk is shared with the reader, which changes it.
    walk(io, const_cast<Game&>(game));
    return bytes;
}

bool checkSave(std::span<const uint8_t> bytes, const Game& game, std::string& error) {
    Fields io(bytes, Fields::kCheck, game);
    if (walk(io, const_cast<Game&>(game))) return true;
    error = io.error();
    return false;
}

std::vector<SaveField> mapSave(std::span<const uint8_t> bytes, const Game& game) {
    std::vector<SaveField> map;
    Fields io(bytes, Fields::kMap, game);
    io.mapInto(map);
    walk(io, const_cast<Game&>(game));
    return map;
}

void applySave(std::span<const uint8_t> bytes, Game& game) {
    Fields io(bytes, Fields::kApply, game);
    walk(io, game);
}

}  // namespace modes
