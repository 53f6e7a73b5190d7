// One seed and one way of playing reach one end on every machine. The state at each level's
// end and at the game over is pinned as recorded on amd64; a build whose arithmetic differs (a
// multiply-add fused, the x87's wider registers, a C library's last bit) fails it where it
// runs, e.g. under qemu through scripts/cross-test.sh.
#include <bit>
#include <ostream>
#include <type_traits>

#include "playthrough_fixture.h"

namespace {

struct Mark {
    int score = 0, lines = 0;
    uint32_t state = 0;  // the board, its moving blocks, the pieces and the clocks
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
    void mark() {
        check([this] {
            const modes::Game& g = game();
            const game::Board& b = g.board;
            Fingerprint f;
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
            marks.push_back({int(g.scoring.score), g.scoring.linesCleared, f.value()});
        });
    }
    // Blocks in the air after the first clear: a difference in their arithmetic shows here
    // before it moves a landing to another frame.
    void markInMotion() {
        playUntil(
            "a clear", [this] { return game().scoring.linesCleared > 0; }, Aim::Chain);
        waitFor("blocks moving", [this] { return game().board.anyFalling(); });
        frames(5);
        mark();
    }
    void finishLevel() {
        playUntil(
            "the level's end", [this] { return game().state == modes::LevelTally; }, Aim::Chain);
        mark();
        waitFor(
            "the tally's counts", [this] { return tallyCounted(); }, 20 * kSecond);
        clickAt(400, 300);
    }
    void flyToNextCity() {
        waitGameState(modes::Flight, 5 * kSecond);
        waitFor(
            "the landing", [this] { return game().state != modes::Flight; }, 10 * kSecond);
        waitFor(
            "the leg's board", [this] { return game().state != modes::Transition; }, 5 * kSecond);
    }
    void loseToTheStack() {
        playUntil(
            "the game over", [this] { return game().state == modes::GameOver; }, Aim::Top);
        mark();
    }

    std::vector<Mark> marks;
};

TEST_P(SameEnd, TheLevelEndsAndTheGameOverAreTheOnesRecorded) {
    const Case& c = GetParam();
    waitAppState(app::kMainMenu);
    switch (c.mode) {
    case modes::Arcade:
    case modes::BombsAway:
        startMode(c.mode == modes::Arcade ? kArcadeButton : kBombsButton, 0, true);
        markInMotion();
        for (int level = 0; level < 2; ++level) {
            finishLevel();
            waitGameState(modes::Playing, 2 * kSecond);
        }
        loseToTheStack();
        break;
    case modes::SixtySeconds:
        // Chains until the clock runs out.
        startMode(kSixtyButton, 0, false);
        markInMotion();
        playUntil(
            "the clock running out", [this] { return game().state == modes::GameOver; }, Aim::Chain);
        mark();
        break;
    case modes::WorldTrip:
        // Two legs, each with the flight before it, then a third leg lost.
        clickAt(kWorldButton);
        flyToNextCity();
        waitGameState(modes::ModeInstructions, 5 * kSecond);
        frames(kSecond);
        clickAt(400, 200);
        waitGameState(modes::Playing, 5 * kSecond);
        markInMotion();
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
        Case{"Arcade",
             modes::Arcade,
             {{2000, 1, 0xd1a999c9u}, {27250, 13, 0xdae1f522u}, {70575, 17, 0x59f3eda1u}, {70815, 0, 0x56f160fu}}},
        Case{"BombsAway",
             modes::BombsAway,
             {{2000, 1, 0x9c327fe6u}, {21300, 12, 0xa0e70886u}, {91400, 21, 0xba9ccbc6u}, {91680, 0, 0x9fd2779bu}}},
        Case{"SixtySeconds", modes::SixtySeconds, {{1, 1, 0x3478d8f4u}, {153, 153, 0x40119e02u}}},
        Case{"WorldTrip",
             modes::WorldTrip,
             {{2250, 1, 0x653a94d4u}, {41800, 23, 0xe65a2ad5u}, {109150, 24, 0x9e219ec9u}, {109210, 0, 0x7a346a51u}}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
