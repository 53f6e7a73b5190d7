#pragma once

#include <string>

namespace platform {

// One copy of the game at a time on one data folder. The folder itself is locked (flock): it
// cannot be deleted from under the game while it holds the game's files, so no second copy gets
// in by removing a file. A record lock (fcntl) on the file "lock" in the folder lets a second
// copy learn who the first is: the kernel names the holder, so the file itself holds nothing
// that could be planted. A second copy asks the holder, when it is a process of the same user,
// to come forward, and ends.
class InstanceLock {
public:
    enum class Result {
        Held,           // this copy runs
        HeldElsewhere,  // another copy of this user runs and has been asked to come forward
        Unavailable,    // the lock cannot be had (`error` says why, with the whole path): the game
                        // must not run as if it were the only copy
    };

    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Locks `folder`, an absolute path, and its file "lock".
    Result acquire(const std::string& folder, std::string& error);
    void release();
    bool held() const { return folderFd_ >= 0; }

    static constexpr const char* kFileName = "lock";
    // True once since another copy asked the holder to come forward.
    static bool takeRaiseRequest();

private:
    int folderFd_ = -1;
    int fileFd_ = -1;
};

}  // namespace platform
