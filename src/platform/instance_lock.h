#pragma once

#include <string>

namespace platform {

// One copy of the game at a time on one data folder: a record lock (fcntl) on the file "lock" in
// that folder, beside the files it protects. The kernel names the holder, so the file itself
// holds nothing that could be planted. A second copy asks the holder, when it is a process of the
// same user, to come forward, and ends.
class InstanceLock {
public:
    enum class Result {
        Held,           // this copy runs
        HeldElsewhere,  // another copy runs and has been asked to come forward
        Unavailable,    // no lock file could be made; the game runs anyway
    };

    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Locks "lock" in `folder`; `error` says why on Unavailable.
    Result acquire(const std::string& folder, std::string& error);
    void release();
    bool held() const { return fd_ >= 0; }

    static constexpr const char* kFileName = "lock";
    // True once since another copy asked the holder to come forward.
    static bool takeRaiseRequest();

private:
    int fd_ = -1;
};

}  // namespace platform
