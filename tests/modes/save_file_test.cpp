// Saved games: the records, the file's layout and length, the round trip of a game in progress
// through the file, the refusal of files the game could not have written, and when a save may
// be replaced or deleted.
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "game/stored_records.h"
#include "game_fixture.h"
#include "modes/save_layout.h"
#include "modes/trip_route.h"
#include "platform/atomic_file.h"
#include "platform/record_bytes.h"
#include "support/temp_home.h"

namespace {

using game_test::GameTest;
using Bytes = std::vector<uint8_t>;

// Where fields sit in a file with a bag of b kinds and n cells.
constexpr std::size_t kParticlesAt = 60;
// The offset of the bag size in a file. Fields after the bag shift four bytes per bag entry, and
// fields after the cells shift 23 bytes per cell, which is why the helpers take b and n. With b =
// 10, the bag position sits at 217291, the mode at 217299, the cell count at 217319 and the first
// cell at 217327.
constexpr std::size_t kBagSizeAt = 217247;
std::size_t bagPosAt(int b) { return kBagSizeAt + 4 + 4 * std::size_t(b); }
std::size_t secondBagSizeAt(int b) { return bagPosAt(b) + 4; }
std::size_t modeAt(int b) { return bagPosAt(b) + 8; }
std::size_t cellCountAt(int b) { return bagPosAt(b) + 28; }
// The first cell starts eight bytes past the start of the cell count.
std::size_t cellsAt(int b) { return cellCountAt(b) + 8; }
// Movers follow the cells, each cell taking 23 bytes.
std::size_t moversAt(int b, int n) { return cellsAt(b) + 23 * std::size_t(n); }
// The offset of the target cell within a mover record, the same 58 the debris test below reads
// targetCell from.
constexpr std::size_t kDebrisTargetCell = 58;

// storeDebris must fill exactly kDebrisRecordSize bytes; the 0xEE byte just past the record
// catches any overrun.
TEST(StoredRecords, DebrisFieldsSitAtTheirOffsetsAndReservedSlotsHoldNewObjectValues) {
    game::Debris d;
    d.x = 1.5f, d.y = 2.5f, d.targetX = 3.5f, d.targetY = 4.5f, d.life = 5.5f, d.active = 1;
    d.speed = 6.5f, d.opacity = 0.25f, d.angle = 7.5f, d.elapsed = 8.5f, d.gravity = 1, d.tile = 9;
    d.targetCell = 123, d.wobble = 1, d.holdInPlace = 1, d.accel = 10.5f, d.wobbleAmplitude = 11.5f;
    d.wobblePhase = 12.5f, d.wobbleTime = 13.5f, d.riseMove = 1, d.delay = 14.5f, d.hop = 1;
    uint8_t r[game::kDebrisRecordSize + 1];
    r[game::kDebrisRecordSize] = 0xEE;
    game::storeDebris(r, d);
    EXPECT_EQ(r[game::kDebrisRecordSize], 0xEE) << "wrote past the record";

    struct Float {
        std::size_t at;
        float value;
    };
    // The record is packed: floats sit at unaligned offsets such as 37 and 101 and are read back
    // with loadFloat32.
    for (Float f : {Float{0, 1.5f},
                    {4, 2.5f},
                    {8, 3.5f},
                    {12, 4.5f},
                    {16, 5.5f},
                    {37, 6.5f},
                    {41, 0.25f},
                    {45, 7.5f},
                    {49, 8.5f},
                    {84, 10.5f},
                    {88, 11.5f},
                    {92, 12.5f},
                    {96, 13.5f},
                    {101, 14.5f}})
        EXPECT_EQ(platform::loadFloat32(r + f.at), f.value) << "offset " << f.at;
    // One-byte flags at these offsets: active, gravity, wobble, holdInPlace, riseMove and hop,
    // each set to 1 above.
    for (std::size_t at : {28u, 53u, 66u, 67u, 100u, 105u}) EXPECT_EQ(r[at], 1) << "offset " << at;
    EXPECT_EQ(platform::loadInt32(r + 54), 9);
    EXPECT_EQ(platform::loadInt32(r + 58), 123);
    // Offset 62 holds -1 although no field was set to it, and the int32 slots listed next hold 0.
    // These are values the store writes into slots that no Debris field fills.
    EXPECT_EQ(platform::loadInt32(r + 62), -1);
    for (std::size_t at : {20u, 24u, 29u, 33u, 68u, 72u, 76u, 80u}) EXPECT_EQ(platform::loadInt32(r + at), 0) << at;

    // Loading and storing again must reproduce every byte, reserved slots included.
    const game::Debris back = game::loadDebris(r);
    uint8_t again[game::kDebrisRecordSize];
    game::storeDebris(again, back);
    EXPECT_TRUE(std::equal(r, r + game::kDebrisRecordSize, again));
}

// A piece record is five int32 fields (rotation, x, y, tile, kind) followed by the ten grid cells
// from offset 20, 60 bytes in all. grid[9] is 1 because 9 % 2 is 1.
TEST(StoredRecords, PieceKeepsRotationPositionTileKindAndGridButNotItsShakeOrTint) {
    game::Piece p;
    p.rotation = 3, p.x = -36, p.y = 400, p.tile = 7, p.kind = 12;
    for (int i = 0; i < 10; ++i) p.grid[i] = i % 2;
    uint8_t r[game::kPieceRecordSize];
    game::storePiece(r, p);
    EXPECT_EQ(platform::loadInt32(r + 0), 3);
    EXPECT_EQ(platform::loadInt32(r + 4), -36);
    EXPECT_EQ(platform::loadInt32(r + 8), 400);
    EXPECT_EQ(platform::loadInt32(r + 12), 7);
    EXPECT_EQ(platform::loadInt32(r + 16), 12);
    EXPECT_EQ(platform::loadInt32(r + 20 + 4 * 9), 1);

    game::Piece q;
    q.shakeX = 2, q.redTint = 0.5f;
    // loadPiece writes into an existing piece, so the shake and tint set on q before the load must
    // survive it.
    game::loadPiece(r, q);
    EXPECT_EQ(q.rotation, 3);
    EXPECT_EQ(q.x, -36);
    EXPECT_EQ(q.kind, 12);
    EXPECT_TRUE(std::equal(p.grid, p.grid + 10, q.grid));
    EXPECT_EQ(q.shakeX, 2);
    EXPECT_EQ(q.redTint, 0.5f);
}

// A game in a private home, started in a working folder of its own, with a second game to load into.
class SaveFile : public GameTest {
protected:
    SaveFile() {
        // Working from TempHome's root keeps relative paths inside the private home.
        std::filesystem::current_path(home.root());
        other = makeGame();
    }

    // A fresh game using the fixture's surface, services and fonts, with its config loaded.
    std::unique_ptr<modes::Game> makeGame() {
        auto g = std::make_unique<modes::Game>(f.surface(), services,
                                               modes::GameFonts{general.get(), white.get(), digits.get()});
        EXPECT_TRUE(g->loadConfig());
        return g;
    }

    // A game well into a level of `mode`: blocks resting and falling, sparks in the air, a bomb in
    // hand, the tally under way, score and counters away from their starting values.
    void playInto(modes::Game& g, int mode) {
        g.mode = mode;
        g.setupLevel(2, 0, 1);
        // World Trip's legs and the one clock of 60 Seconds have tables of their own.
        game::Scoring& s = g.scoring;
        if (mode == modes::WorldTrip) {
            s.lap = 0;
            s.levelCount = game::kTripCities;
            s.linePoints = g.config.trip.linePoints[2];
            s.cubePoints = (2 + 10) * 5;
        } else if (mode == modes::SixtySeconds) {
            s.level = s.lap = 0;
            s.levelCount = s.linesTarget = 1;
            s.linePoints = s.cubePoints = 0;
        }
        // Arcade boards are 12 wide, World Trip takes config.trip.width[3], and the other modes
        // use 9. The hostile width 10 below is therefore a width the Arcade board does not have.
        const int width = mode == modes::Arcade ? 12 : mode == modes::WorldTrip ? int(g.config.trip.width[3]) : 9;
        g.board.create(width);
        g.boardWidth = width;
        g.currentCity = 5;
        // Fills rows 14 to 19 except where (r + c) % 3 is 0, leaving gaps for the blocks above row
        // 16 to drop into.
        for (int r = 14; r < 20; ++r)
            for (int c = 0; c < width; ++c)
                if ((r + c) % 3 != 0) g.board.cells[g.board.cellIndex(c, r)] = (r * c) % g.config.tileCount;
        // Blocks above the gaps drop: their movers are in flight.
        g.board.dropAbove(16);
        // Five short updates set the dropping blocks moving, so the file holds blocks in flight;
        // the round trip checks anyFalling on the loaded board.
        for (int i = 0; i < 5; ++i) g.board.update(0.01f, false);
        g.spawnBurst(300, 200);
        g.spawnExplosion(350, 220);
        g.particles.update(f.surface(), 0.05f, 0, 0, game::Particles::kAllButtons);
        for (int i = 0; i < 7; ++i) g.advancePiece();
        g.currentPiece.rotate();
        g.currentPiece.setPosition(310, 180);
        g.bombs.bombsEnabled = mode == modes::BombsAway;
        // A bomb is held in every mode, though bombs are enabled only for Bombs Away.
        g.bombs.holdingBomb = true;
        g.bombs.bombCol = 3, g.bombs.bombRow = 11;
        g.bombs.aimAlpha = 0.5f;
        g.scoring.score = 123456.0f;
        g.scoring.cubesPlaced = 77, g.scoring.linesCleared = 9, g.scoring.chainCount = 2;
        g.scoring.earthquakeTally = 3, g.scoring.levelDone = true, g.scoring.clearedSincePlacement = true;
        g.banner.raise();
        g.banner.bannerAlpha = 0.4f;
        g.riseTimer = 3.25f;
        g.piecesPlaced = 31, g.shakeLevel = 2.5f, g.bombsLevel = 4, g.soundOn = 0;
        g.state = modes::LevelTally;
        g.tallyClock = 2.25f, g.panelClock = 4.5f, g.clearIndex = 40, g.tallyLines = 9, g.linesShown = 6.5f;
        g.linesStepPending = 0, g.soundStepPending = 0, g.countupChannel = 5, g.burstShown = 1;
        g.burstAngle[2] = 9.0f;
        g.board.landslideTimer = 1.5f, g.board.landslidePlaying = 1;
    }

    // Setting saveRequested lets writeSave replace a save already on disk, as the automatic-save
    // test shows.
    bool write(modes::Game& g) {
        g.saveRequested = 1;
        return g.writeSave(modes::saveFileName(g.mode));
    }
    std::filesystem::path inData(const char* name) const { return home.gameDataFolder() / name; }
    // A missing file reads as empty bytes.
    Bytes fileOf(int mode) { return TempHome::readFile(inData(modes::saveFileName(mode))).value_or(Bytes{}); }

    TempHome home;
    std::unique_ptr<modes::Game> other;
};

TEST_F(SaveFile, EveryModeComesBackFromItsFileAsItWasWritten) {
    for (int mode : {modes::Arcade, modes::WorldTrip, modes::SixtySeconds, modes::BombsAway}) {
        SCOPED_TRACE(modes::saveFileName(mode));
        // The same fixture game is set up in each mode in turn and written to that mode's file.
        playInto(*game, mode);
        ASSERT_TRUE(write(*game));
        const Bytes file = fileOf(mode);
        // The length is fixed by the bag size, cell count and board width, and the file opens with
        // the width as an int32.
        EXPECT_EQ(file.size(), modes::saveFileLength(game->bag.bagSize, game->board.cellCount, game->board.width));
        EXPECT_EQ(platform::loadInt32(file.data()), game->board.width);

        other = makeGame();
        other->mode = mode;
        // Marked just before loading. Modes other than World Trip must leave the trip record
        // alone. World Trip's loader makes the record agree with the saved leg: city 6 stays
        // reached and city 5, the saved currentCity, becomes the next city.
        services.trip.visited[6] = 1;
        const game::TripProgress trip = services.trip;
        ASSERT_TRUE(other->loadSave());
        if (mode != modes::WorldTrip) {
            EXPECT_EQ(services.trip, trip) << "the trip lives in the high-score record, not in the save";
        } else {
            // The record is made to agree with the leg: the city it had reached stays reached.
            EXPECT_EQ(modes::visitedCount(services.trip), 2);
            EXPECT_EQ(services.trip.visited[6], 1);
            EXPECT_EQ(modes::nextCity(services.trip), 5);
        }
        modes::Game& g = *game;
        modes::Game& o = *other;
        // Only World Trip's loader picks the state; the other modes leave it to the resume.
        EXPECT_EQ(o.state, mode == modes::WorldTrip ? modes::Transition : modes::LevelTally);
        // The state is copied across, so re-encoding compares every other byte of the loaded game
        // with the file.
        o.state = g.state;
        EXPECT_EQ(modes::encodeSave(o), file);
        EXPECT_EQ(o.board.width, g.board.width);
        EXPECT_TRUE(std::equal(g.board.cells, g.board.cells + g.board.cellCount, o.board.cells));
        EXPECT_TRUE(o.board.anyFalling());
        EXPECT_EQ(o.particles.liveCount(), g.particles.liveCount());
        EXPECT_GT(o.particles.liveCount(), 0);
        EXPECT_EQ(o.bag.bagSize, g.bag.bagSize);
        EXPECT_EQ(o.bag.bagPos, g.bag.bagPos);
        EXPECT_TRUE(std::equal(g.bag.bag, g.bag.bag + g.bag.bagSize, o.bag.bag));
        EXPECT_TRUE(std::equal(g.currentPiece.grid, g.currentPiece.grid + 10, o.currentPiece.grid));
        EXPECT_EQ(o.currentPiece.rotation, g.currentPiece.rotation);
        EXPECT_EQ(o.nextPiece.kind, g.nextPiece.kind);
        EXPECT_TRUE(o.bombs.holdingBomb);
        EXPECT_EQ(o.scoring.score, 123456.0f);
        EXPECT_EQ(o.scoring.cubesPlaced, 77);
        EXPECT_EQ(o.panelClock, 4.5f);
        EXPECT_EQ(o.burstAngle[2], 9.0f);
        EXPECT_EQ(o.currentCity, 5);
        EXPECT_EQ(o.soundOn, 0);
        // A successful load sets loadedFromSave; the deletion and automatic-save tests below
        // depend on that flag.
        EXPECT_EQ(o.loadedFromSave, 1);
    }
}

TEST_F(SaveFile, LoadingSetsTheSoundAsTheSavedMuteButtonHadIt) {
    for (const uint8_t soundOn : {0, 1}) {
        SCOPED_TRACE(int(soundOn));
        playInto(*game, modes::SixtySeconds);
        game->soundOn = soundOn;
        ASSERT_TRUE(write(*game));
        other->mode = modes::SixtySeconds;
        // Set opposite to the saved button, so the load must change it.
        services.gameSound = soundOn == 0;
        ASSERT_TRUE(other->loadSave());
        EXPECT_EQ(other->soundOn, soundOn);
        EXPECT_EQ(services.gameSound, soundOn != 0);
    }
}

TEST_F(SaveFile, TheFourModesKeepSeparateFiles) {
    playInto(*game, modes::Arcade);
    ASSERT_TRUE(write(*game));
    for (int mode : {modes::WorldTrip, modes::SixtySeconds, modes::BombsAway}) {
        other->mode = mode;
        EXPECT_FALSE(other->saveFileExists()) << modes::saveFileName(mode);
    }
    other->mode = modes::Arcade;
    EXPECT_TRUE(other->saveFileExists());
}

// The names players' files already have; every other mode number has none.
TEST(SaveFileName, EachModeKeepsItsOwnName) {
    struct Case {
        int mode;
        const char* name;
    };
    const Case cases[] = {{modes::Arcade, "tdnd_data.dat"},
                          {modes::WorldTrip, "wt_data.dat"},
                          {modes::SixtySeconds, "ffm_data.dat"},
                          {modes::BombsAway, "bomb_data.dat"},
                          {-1, nullptr},
                          {modes::kGameModes, nullptr}};
    for (const Case& c : cases) {
        const char* name = modes::saveFileName(c.mode);
        if (c.name == nullptr) EXPECT_EQ(name, nullptr) << c.mode;
        else EXPECT_STREQ(name, c.name) << c.mode;
    }
}

// One change to a good file that the game could never have written.
struct Hostile {
    const char* name;
    // spoil receives the bag size and cell count because offsets past the bag and the cells move
    // with them.
    void (*spoil)(Bytes& file, int bagSize, int cellCount);
};

void putInt(Bytes& file, std::size_t at, int32_t v) { platform::storeInt32(file.data() + at, v); }

// Offsets near the end are counted back from the file's length. The piece record fills the last 60
// bytes, with its rotation first and its kind 16 bytes in. The state int32 sits 157 bytes from the
// end and the score float 165 bytes from the end.
const Hostile kHostileFiles[] = {
    {"one byte short", [](Bytes& f, int, int) { f.pop_back(); }},
    {"one byte long", [](Bytes& f, int, int) { f.push_back(0); }},
    {"empty", [](Bytes& f, int, int) { f.clear(); }},
    {"width 0", [](Bytes& f, int, int) { putInt(f, 0, 0); }},
    {"width 26", [](Bytes& f, int, int) { putInt(f, 0, 26); }},
    {"width of another board", [](Bytes& f, int, int) { putInt(f, 0, 10); }},
    {"cell count beyond the board", [](Bytes& f, int b, int) { putInt(f, cellCountAt(b), 100000); }},
    {"bag of none", [](Bytes& f, int, int) { putInt(f, kBagSizeAt, 0); }},
    {"bag beyond its capacity", [](Bytes& f, int, int) { putInt(f, kBagSizeAt, 201); }},
    {"bag sizes differ", [](Bytes& f, int b, int) { putInt(f, secondBagSizeAt(b), b - 1); }},
    {"bag position past the end", [](Bytes& f, int b, int) { putInt(f, bagPosAt(b), b); }},
    {"unknown kind in the bag", [](Bytes& f, int, int) { putInt(f, kBagSizeAt + 4, 13); }},
    {"another mode's file", [](Bytes& f, int b, int) { putInt(f, modeAt(b), modes::BombsAway); }},
    {"cell with an unknown tile", [](Bytes& f, int b, int) { putInt(f, cellsAt(b), 10); }},
    {"cell below empty", [](Bytes& f, int b, int) { putInt(f, cellsAt(b), -2); }},
    {"mover heading off the board", [](Bytes& f, int b, int n) { putInt(f, moversAt(b, n) + kDebrisTargetCell, n); }},
    {"particle at no number",
     [](Bytes& f, int, int) {
         // NaN goes into the first particle's first float; the next case puts 1e30 into its
         // second.
         platform::storeFloat32(f.data() + kParticlesAt, std::numeric_limits<float>::quiet_NaN());
     }},
    {"particle far away", [](Bytes& f, int, int) { platform::storeFloat32(f.data() + kParticlesAt + 4, 1e30f); }},
    {"flag of 2", [](Bytes& f, int, int) { f[kParticlesAt + 28] = 2; }},
    {"piece of an unknown kind", [](Bytes& f, int, int) { putInt(f, f.size() - 60 + 16, 99); }},
    {"piece turned five times", [](Bytes& f, int, int) { putInt(f, f.size() - 60, 5); }},
    {"unknown state", [](Bytes& f, int, int) { putInt(f, f.size() - 157, 2); }},
    {"negative score", [](Bytes& f, int, int) { platform::storeFloat32(f.data() + f.size() - 165, -1.0f); }},
};

TEST_F(SaveFile, AFileTheGameCouldNotHaveWrittenCountsAsAbsentAndStays) {
    playInto(*game, modes::Arcade);
    ASSERT_TRUE(write(*game));
    const Bytes good = fileOf(modes::Arcade);
    // These checks tie the helper offsets to a real file, so a layout change fails here instead of
    // spoiling the wrong bytes below.
    const int b = game->bag.bagSize, n = game->board.cellCount;
    ASSERT_EQ(platform::loadInt32(good.data() + kBagSizeAt), b);
    ASSERT_EQ(platform::loadInt32(good.data() + cellCountAt(b)), n);
    ASSERT_EQ(platform::loadInt32(good.data() + modeAt(b)), modes::Arcade);

    for (const Hostile& c : kHostileFiles) {
        SCOPED_TRACE(c.name);
        Bytes bad = good;
        c.spoil(bad, b, n);
        // Each spoiled copy replaces Arcade's file under its on-disk name.
        TempHome::writeFile(inData("tdnd_data.dat"), bad);
        other = makeGame();
        // A sentinel cell: a refused load must leave the game as it was.
        other->board.cells[0] = 4;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(other->saveFileExists());
        EXPECT_FALSE(other->loadSave());
        const std::string said = testing::internal::GetCapturedStderr();
        // A refused file is reported on stderr by name, unlike the missing file in the next test,
        // which prints nothing.
        EXPECT_NE(said.find("tdnd_data.dat"), std::string::npos) << said;
        EXPECT_EQ(other->board.cells[0], 4) << "the game was changed";
        EXPECT_EQ(other->loadedFromSave, 0);
        // The refused file must be neither deleted nor rewritten.
        EXPECT_EQ(fileOf(modes::Arcade), bad) << "the file was not left alone";
    }
}

TEST_F(SaveFile, AMissingFileIsAbsentWithoutAWord) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(game->saveFileExists());
    EXPECT_FALSE(game->loadSave());
    // A directory with the save's name also counts as absent, and neither this case nor a missing
    // file writes anything to stderr.
    std::filesystem::create_directories(inData("tdnd_data.dat"));
    EXPECT_FALSE(game->saveFileExists());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// writeSave replaces an existing save when the player asked for it or when the game was loaded
// from a save. In a new game without a request, it returns false and leaves the earlier file as it
// was.
TEST_F(SaveFile, AnAutomaticSaveNeverReplacesAnotherGamesSave) {
    struct Case {
        const char* name;
        uint8_t saveRequested, loadedFromSave;
        bool replaces;
    };
    const Case cases[] = {
        {"closing the window in a new game", 0, 0, false},
        {"the player said Yes", 1, 0, true},
        {"the game came from a save", 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        playInto(*other, modes::Arcade);
        ASSERT_TRUE(write(*other));
        const Bytes earlier = fileOf(modes::Arcade);

        playInto(*game, modes::Arcade);
        // A score different from other's, so a replacement shows in the bytes.
        game->scoring.score = 5.0f;
        game->saveRequested = c.saveRequested;
        game->loadedFromSave = c.loadedFromSave;
        EXPECT_EQ(game->writeSave("tdnd_data.dat"), c.replaces);
        EXPECT_EQ(fileOf(modes::Arcade) != earlier, c.replaces);
    }
    // With no save there, closing the window does save.
    std::filesystem::remove(inData("tdnd_data.dat"));
    game->saveRequested = game->loadedFromSave = 0;
    EXPECT_TRUE(game->writeSave("tdnd_data.dat"));
}

TEST_F(SaveFile, ACrashWhileSavingKeepsTheEarlierSave) {
    playInto(*game, modes::Arcade);
    ASSERT_TRUE(write(*game));
    const Bytes earlier = fileOf(modes::Arcade);
    game->scoring.score = 99.0f;
    // The gate refuses every rename, so the write fails and the earlier file must be unchanged.
    // Passing nullptr afterwards restores normal renames.
    platform::setRenameGate([](const std::string&) { return false; });
    EXPECT_FALSE(write(*game));
    platform::setRenameGate(nullptr);
    EXPECT_EQ(fileOf(modes::Arcade), earlier);
    // The next save clears away what the crash left.
    ASSERT_TRUE(write(*game));
    // After the next successful write the data folder holds one regular file, so whatever the
    // failed write left behind has been cleared away.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(home.gameDataFolder()))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
    other->mode = modes::Arcade;
    ASSERT_TRUE(other->loadSave());
    // The score of 99, written after the failure, is what loads.
    EXPECT_EQ(other->scoring.score, 99.0f);
}

TEST_F(SaveFile, OnlyAGameUnderWayOnScreenIsSavedWhenTheWindowCloses) {
    struct Case {
        int state;
        bool applicationInGame;
        bool saved;
    };
    // The table expects a save only in Playing, HintBox, LevelTally and ModeInstructions while
    // services.inGame is true. The Playing case with inGame false and every other listed state
    // expect none.
    const Case cases[] = {
        {modes::Playing, true, true},
        {modes::HintBox, true, true},
        {modes::LevelTally, true, true},
        {modes::Playing, false, false},  // paused, in the options, a question over the game
        {modes::GameOver, true, false},
        {modes::Transition, true, false},
        {modes::OfferContinue, true, false},
        {modes::ConfirmQuit, true, false},
        {modes::ChooseDifficulty, true, false},
        {modes::ModeInstructions, true, true},  // the card opened over a game in play
        {modes::MapFadeIn, true, false},
        {modes::Flight, true, false},
        {modes::TripComplete, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << (c.applicationInGame ? "" : ", not on screen"));
        // Removed first, so each case's existence check reflects that case alone.
        std::filesystem::remove(inData("ffm_data.dat"));
        playInto(*game, modes::SixtySeconds);
        game->state = c.state;
        services.inGame = c.applicationInGame;
        EXPECT_EQ(game->saveIfInProgress(), c.saved);
        EXPECT_EQ(std::filesystem::exists(inData("ffm_data.dat")), c.saved);
    }
}

TEST_F(SaveFile, OnlyAGameContinuedFromASaveDeletesIt) {
    playInto(*game, modes::Arcade);
    ASSERT_TRUE(write(*game));
    other->mode = modes::Arcade;
    // other has not loaded the save, so this delete leaves the file in place. After loadSave the
    // same call removes it, and a third call on the missing file must pass quietly.
    other->deleteSaveFile();
    EXPECT_TRUE(std::filesystem::exists(inData("tdnd_data.dat")));
    ASSERT_TRUE(other->loadSave());
    other->deleteSaveFile();
    EXPECT_FALSE(std::filesystem::exists(inData("tdnd_data.dat")));
    other->deleteSaveFile();  // already gone: nothing to say
}

}  // namespace
