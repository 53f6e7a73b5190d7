/*
 * Points HOME and the XDG config, data and runtime variables at new subfolders of a fresh
 * temporary folder, and deletes that folder on destruction.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>

// Settings, scores and the crash marker go to a scratch folder, not the user's.
struct ScratchHome {
    ScratchHome() {
        char pattern[] = "/tmp/sss-bench-XXXXXX";
        root = mkdtemp(pattern);
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
            const std::filesystem::path folder = root / name;
            std::filesystem::create_directories(folder);
            setenv(name, folder.c_str(), 1);
        }
    }
    ~ScratchHome() {
        std::error_code ignored;
        // Steps out first so the process is not left inside the removed folder; error codes keep
        // the destructor from throwing.
        std::filesystem::current_path("/", ignored);
        std::filesystem::remove_all(root, ignored);
    }
    // One owner, so the folder is removed once.
    ScratchHome(const ScratchHome&) = delete;
    ScratchHome& operator=(const ScratchHome&) = delete;
    std::filesystem::path root;
};
