#pragma once

#include <string>

namespace platform {

// One copy of the game at a time: an advisory lock on a file in the runtime folder that records
// the holder's process id. A second copy signals the holder, which then raises its window.
class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // False when another copy holds the lock; that copy has been asked to come forward. When the
    // lock file cannot be made the game runs anyway (true, not held).
    bool acquire();
    void release();
    bool held() const { return fd_ >= 0; }

    // The lock file's path for this user.
    static std::string path();
    // True once since another copy asked the holder to come forward.
    static bool takeRaiseRequest();

private:
    int fd_ = -1;
};

}  // namespace platform
