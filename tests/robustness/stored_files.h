#pragma once

// Everything the game keeps on disk, in two versions the tests switch between, with the real
// functions that write each file and the bytes each version must have on disk.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/app_fixture.h"
#include "app/high_scores.h"
#include "app/settings.h"
#include "modes/save_layout.h"

class StoredFilesTest : public AppTest {
protected:
    struct StoredFile {
        std::filesystem::path path;
        std::function<void()> write;                  // the game's own save of this file
        std::function<std::vector<uint8_t>()> bytes;  // what that save puts on disk now
    };

    // An Arcade game under way, so the game has something a save can bring back.
    void playArcade() {
        modes::Game& game = *app().game;
        game.mode = modes::Arcade;
        game.setupLevel(1, 0, 1);
        game.board.create(12);
        game.boardWidth = 12;
        game.advancePiece();
    }

    // Puts version 0 or 1 into the records and the game, in memory only.
    void useVersion(int version) {
        app::theSettings.musicVolume = version == 0 ? 20.0f : 80.0f;
        app::theHighScores.block[0].score[0] = version == 0 ? 1111 : 2222;
        app().game->scoring.score = version == 0 ? 300.0f : 700.0f;
        // As when the player leaves a game with a save: it may replace the earlier one.
        app().game->saveRequested = 1;
    }

    // A new stored file is one more entry here.
    std::vector<StoredFile> storedFiles() {
        return {
            {home.registryKeyFolder() / "Settings", [] { app::saveSettings(); },
             [] {
                 uint8_t record[app::kSettingsRecordSize];
                 app::encodeSettings(app::theSettings, record);
                 return std::vector<uint8_t>(record, record + sizeof record);
             }},
            {home.registryKeyFolder() / "Highscores", [] { app::saveHighScores(); },
             [] {
                 uint8_t record[app::kHighScoreRecordSize];
                 app::encodeHighScores(app::theHighScores, record);
                 return std::vector<uint8_t>(record, record + sizeof record);
             }},
            {home.gameDataFolder() / modes::saveFileName(modes::Arcade),
             [this] { app().game->writeSave(modes::saveFileName(modes::Arcade)); },
             [this] { return modes::encodeSave(*app().game); }},
        };
    }

    void writeAll() {
        for (const StoredFile& file : storedFiles()) file.write();
    }

    static std::vector<uint8_t> onDisk(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::error_code error;
        const auto size = std::filesystem::file_size(path, error);
        std::vector<uint8_t> bytes(error ? 0 : size);
        in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
        bytes.resize(size_t(in.gcount()));
        return bytes;
    }

    // Temporary files of unfinished writes (".<name>.XXXXXX") in the folders of the stored files.
    std::vector<std::string> leftovers() {
        std::vector<std::string> found;
        for (const StoredFile& file : storedFiles()) {
            // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on "." + name + ".".
            std::string prefix = ".";
            prefix += file.path.filename().string();
            prefix += '.';
            std::error_code error;
            for (const auto& entry : std::filesystem::directory_iterator(file.path.parent_path(), error))
                if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path().string());
        }
        return found;
    }
};
