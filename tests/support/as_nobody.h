#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

// Root reads and writes anywhere: a test of what the player may not touch runs as nobody (65534)
// for the while, in folders it owns. `rootOwned` stay root's, so they are another user's files.
class AsNobody {
public:
    explicit AsNobody(const std::filesystem::path& root, const std::vector<std::filesystem::path>& rootOwned = {}) {
        if (geteuid() != 0) return;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
            (void)lchown(entry.path().c_str(), 65534, 65534);
        (void)lchown(root.c_str(), 65534, 65534);
        for (const auto& path : rootOwned) (void)lchown(path.c_str(), 0, 0);
        dropped_ = setegid(65534) == 0 && seteuid(65534) == 0;
    }
    ~AsNobody() {
        if (geteuid() != 0 && dropped_) {
            if (seteuid(0) != 0 || setegid(0) != 0) std::abort();
        }
    }
    AsNobody(const AsNobody&) = delete;
    AsNobody& operator=(const AsNobody&) = delete;
    bool ok() const { return dropped_ || geteuid() != 0; }

private:
    bool dropped_ = false;
};
