#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

// Root reads and writes anything whatever its rights say: a test of what another user's file or
// a file without rights does runs as nobody (65534) for the while, with `root` and everything in
// it handed to nobody first, except `rootOwned`, which stay root's (another user's files).
class AsNobody {
public:
    static constexpr uid_t kNobody = 65534;

    explicit AsNobody(const std::filesystem::path& root, const std::vector<std::filesystem::path>& rootOwned = {}) {
        if (::geteuid() != 0) return;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
            if (::lchown(entry.path().c_str(), kNobody, kNobody) != 0) return;
        if (::lchown(root.c_str(), kNobody, kNobody) != 0) return;
        for (const auto& path : rootOwned)
            if (::lchown(path.c_str(), 0, 0) != 0) return;
        dropped_ = ::setegid(kNobody) == 0 && ::seteuid(kNobody) == 0;
    }
    ~AsNobody() {
        if (dropped_ && (::seteuid(0) != 0 || ::setegid(0) != 0)) std::abort();
    }
    AsNobody(const AsNobody&) = delete;
    AsNobody& operator=(const AsNobody&) = delete;

    bool ok() const { return dropped_ || ::geteuid() != 0; }

private:
    bool dropped_ = false;
};
