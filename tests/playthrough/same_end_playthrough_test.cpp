// One seed and one way of playing reach one end on every machine. The rules' state, taken at
// every turn and every waited frame and summed up at each level's end and at the game over, is
// pinned as recorded on amd64; a build whose arithmetic differs (a multiply-add fused, the x87's
// wider registers, a C library's last bit) fails it where it runs, e.g. under qemu through
// scripts/cross-test.sh.
#include <bit>
#include <ostream>
#include <type_traits>

#include "playthrough_fixture.h"

namespace {

struct Mark {
    int score = 0, lines = 0;
    uint32_t state = 0;  // the rules' state now and every time it was looked at before
    bool operator==(const Mark&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Mark& m) {
    return out << "{" << m.score << ", " << m.lines << ", 0x" << std::hex << m.state << std::dec << "u}";
}

struct Case {
    const char* name;
    int mode;
    std::vector<Mark> marks;
};

// FNV-1a over plain values, byte by byte from the lowest, so that a big-endian machine gets
// the same figure.
class Fingerprint {
public:
    template <typename T>
    void add(T value) {
        using Bits = std::conditional_t<sizeof(T) == 1, uint8_t, uint32_t>;
        static_assert(sizeof(T) == sizeof(Bits));
        const auto bits = std::bit_cast<Bits>(value);
        for (std::size_t i = 0; i < sizeof(Bits); ++i) hash_ = (hash_ ^ ((bits >> (8 * i)) & 0xFFu)) * 16777619u;
    }
    uint32_t value() const { return hash_; }

private:
    uint32_t hash_ = 2166136261u;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class SameEnd : public Playthrough, public testing::WithParamInterface<Case> {
protected:
    // What the rules hold now: the board, its moving blocks, the pieces and the clocks.
    void addState(Fingerprint& f) {
        const modes::Game& g = game();
        const game::Board& b = g.board;
        for (int i = 0; i < b.cellCount; ++i) {
            const game::Debris& m = b.movers[i];
            f.add(b.cells[i]);
            f.add(b.glint[i]);
            f.add(b.glow[i]);
            f.add(b.crumbleTimer[i]);
            f.add(m.x);
            f.add(m.y);
            f.add(m.elapsed);
            f.add(m.active);
        }
        for (int i = 0; i < 9; ++i) {
            f.add(g.currentPiece.grid[i]);
            f.add(g.nextPiece.grid[i]);
        }
        f.add(g.scoring.score);
        f.add(g.riseTimer);
        f.add(g.piecesPlaced);
        f.add(g.scoring.earthquakeTally);
    }
    // A condition that also takes the state into the trace each time it is looked at (every
    // turn, every frame of a wait), so a last bit that differs mid-fall shows at the next mark
    // even when the blocks still land on the same frame.
    std::function<bool()> traced(std::function<bool()> done) {
        return [this, done = std::move(done)] {
            addState(trace_);
            return done();
        };
    }
    void mark() {
        check([this] {
            Fingerprint f = trace_;
            addState(f);
            marks.push_back({int(game().scoring.score), game().scoring.linesCleared, f.value()});
        });
    }
    void finishLevel() {
        playUntil("the level's end", traced([this] { return game().state == modes::LevelTally; }), Aim::Chain);
        mark();
        waitFor("the tally's counts", traced([this] { return tallyCounted(); }), 20 * kSecond);
        clickAt(400, 300);
    }
    void flyToNextCity() {
        waitGameState(modes::Flight, 5 * kSecond);
        waitFor("the landing", traced([this] { return game().state != modes::Flight; }), 10 * kSecond);
        waitFor(
            "the leg's board", [this] { return game().state != modes::Transition; }, 5 * kSecond);
    }
    void loseToTheStack() {
        playUntil("the game over", traced([this] { return game().state == modes::GameOver; }), Aim::Top);
        mark();
    }

    std::vector<Mark> marks;

private:
    Fingerprint trace_;
};

TEST_P(SameEnd, TheLevelEndsAndTheGameOverAreTheOnesRecorded) {
    const Case& c = GetParam();
    waitAppState(app::kMainMenu);
    switch (c.mode) {
    case modes::Arcade:
    case modes::BombsAway:
        startMode(c.mode == modes::Arcade ? kArcadeButton : kBombsButton, 0, true);
        for (int level = 0; level < 2; ++level) {
            finishLevel();
            waitGameState(modes::Playing, 2 * kSecond);
        }
        loseToTheStack();
        break;
    case modes::SixtySeconds:
        // Chains until the clock runs out.
        startMode(kSixtyButton, 0, false);
        playUntil("the clock running out", traced([this] { return game().state == modes::GameOver; }), Aim::Chain);
        mark();
        break;
    case modes::WorldTrip:
        // Two legs, each with the flight before it, then a third leg lost.
        clickAt(kWorldButton);
        flyToNextCity();
        waitGameState(modes::ModeInstructions, 5 * kSecond);
        frames(kSecond);
        clickAt(400, 200);
        for (int leg = 0; leg < 2; ++leg) {
            waitGameState(modes::Playing, 5 * kSecond);
            finishLevel();
            flyToNextCity();
        }
        waitGameState(modes::Playing, 5 * kSecond);
        loseToTheStack();
        break;
    default: FAIL() << "no game for mode " << c.mode;
    }
    play();
    EXPECT_EQ(marks, c.marks);
}

// Recorded on amd64: when play changes on purpose, record them again from the failure message.
INSTANTIATE_TEST_SUITE_P(
    EveryMode, SameEnd,
    testing::Values(
        Case{"Arcade", modes::Arcade, {{27250, 13, 0x572f91b1u}, {70575, 17, 0x50b4d556u}, {70815, 0, 0xaf2cb1cdu}}},
        Case{"BombsAway",
             modes::BombsAway,
             {{21300, 12, 0xb833ed4au}, {91400, 21, 0xee0f1819u}, {91680, 0, 0x8c2d68f5u}}},
        Case{"SixtySeconds", modes::SixtySeconds, {{153, 153, 0xe72b7e95u}}},
        Case{"WorldTrip",
             modes::WorldTrip,
             {{41800, 23, 0x99d43227u}, {109150, 24, 0xb9a6fb60u}, {109210, 0, 0x4c320899u}}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
