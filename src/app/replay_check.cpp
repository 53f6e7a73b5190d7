/*
 * Checks a recorded game from the command line. It reads the file with a size cap and decodes it.
 * It then plays it through a full Game built on a 640 by 480 surface, with the application's
 * fonts, config and pictures, and compares the end reached with the end recorded. The reached end
 * goes to out, and any mismatch or read failure goes to err. The return value is one of the
 * kReplay exit statuses.
 */
#include "app/replay_check.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "gfx/bitmap_font.h"
#include "gfx/font_tables.h"
#include "gfx/resource_stream.h"
#include "gfx/surface.h"
#include "modes/game.h"
#include "modes/replay.h"
#include "modes/replay_services.h"
#include "platform/storage.h"

namespace app {

namespace {

// Indexed by the replay's start mode, so the names follow the modes' numbering.
constexpr const char* kModeNames[modes::kGameModes] = {"Arcade", "World Trip", "60 Seconds", "Bombs Away"};

// Never through a link, never waiting on a pipe; one byte past the limit is enough to refuse.
bool readReplayFile(const char* path, std::vector<uint8_t>& bytes, std::string& why) {
    int error = 0;
    switch (platform::readNamedFile(path, bytes, modes::kMaxReplayBytes + 1, error)) {
    case platform::StoredRead::Read: return true;
    case platform::StoredRead::Missing: why = "no such file"; return false;
    case platform::StoredRead::NotAFile: why = "not a regular file"; return false;
    // The platform's error code, turned into text for the message.
    case platform::StoredRead::Unreadable: why = std::strerror(error); return false;
    }
    // Reached only for a result outside the listed cases.
    return false;
}

std::unique_ptr<gfx::BitmapFont> font(gfx::Surface& surface, const char* colour, const char* alpha,
                                      const int32_t* table, int values) {
    auto made = std::make_unique<gfx::BitmapFont>(&surface, colour, alpha, table, values, true);
    // All three fonts share this spacing and differ only in their pictures and glyph tables.
    made->setSpacing(-1.0f);
    return made;
}

// Any kind other than kGameOver is reported as left.
const char* endName(uint8_t kind) { return kind == modes::ReplayEnd::kGameOver ? "game over" : "left"; }

}  // namespace

// Click targets are measured from the real pictures, so the game gets them all.
modes::ReplayEnd playReplay(const modes::Replay& replay, bool& strayed) {
    // Declared first, so it outlives the surface, fonts and game built after it.
    const gfx::ResourceStreams streams;
    gfx::Surface surface(nullptr, 640, 480);
    auto general = font(surface, "resources\\gfx\\genfont.jpg", "resources\\gfx\\genfonta.gif",
                        &gfx::kGeneralFontGlyphs[0][0], gfx::kGeneralFontValues);
    auto white = font(surface, "resources\\gfx\\genfontw.jpg", "resources\\gfx\\genfonta.gif",
                      &gfx::kGeneralFontGlyphs[0][0], gfx::kGeneralFontValues);
    auto digits = font(surface, "resources\\gfx\\bfont.gif", "resources\\gfx\\bfonta.gif", &gfx::kBigDigitGlyphs[0][0],
                       gfx::kBigDigitValues);
    modes::ReplayPlayer player(replay);
    // The game is built with the player in place of live input; play then drives it through the
    // recorded frames.
    modes::Game game(surface, player, modes::GameFonts{general.get(), white.get(), digits.get()});
    game.loadConfig();
    game.loadPictures();
    const modes::ReplayEnd end = player.play(game);
    // Read after play, once the player has seen every question the game asked.
    strayed = player.strayed();
    return end;
}

int verifyReplay(const char* path, std::FILE* out, std::FILE* err) {
    const std::string shown = shownArgument(path);
    std::vector<uint8_t> bytes;
    std::string why;
    modes::Replay replay;
    // Either failure leaves its reason in why, and decodeReplay runs only on bytes that were read.
    if (!readReplayFile(path, bytes, why) || !modes::decodeReplay(bytes, replay, why)) {
        std::fprintf(err, "super-shake-stack: cannot play the replay '%s': %s\n", shown.c_str(), why.c_str());
        return kReplayUnreadable;
    }
    bool strayed = false;
    const modes::ReplayEnd reached = playReplay(replay, strayed);
    const modes::ReplayEnd& recorded = replay.end;
    // The reached end is printed whatever the outcome, so a mismatch shows both ends: the reached
    // end on out, the recorded end on err.
    std::fprintf(out, "mode: %s\nscore: %.0f\nlines: %d\nframes: %u\nend: %s\n", kModeNames[replay.start.mode],
                 double(reached.score), reached.lines, reached.frames, endName(reached.kind));
    // Equal ends alone are not enough; a game that asked beyond the recording also differs.
    if (reached == recorded && !strayed) {
        std::fprintf(out, "the replay reaches the end it recorded\n");
        std::fflush(out);
        return kReplayMatches;
    }
    std::fprintf(err,
                 "super-shake-stack: the replay '%s' differs from its recording: recorded score %.0f, lines %d, "
                 "frames %u, %s%s\n",
                 shown.c_str(), double(recorded.score), recorded.lines, recorded.frames, endName(recorded.kind),
                 strayed ? "; the game asked what the recording never answered" : "");
    std::fflush(out);
    return kReplayDiffers;
}

}  // namespace app
