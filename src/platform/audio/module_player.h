#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

struct openmpt_module;

namespace platform {

// A tracker module rendered by libopenmpt, repeating forever. Only this file's source sees the
// library; the mixer calls it under its lock.
class ModulePlayer {
public:
    // Null when the library refuses the data.
    static std::unique_ptr<ModulePlayer> load(const void* data, size_t size);
    ~ModulePlayer();
    ModulePlayer(const ModulePlayer&) = delete;
    ModulePlayer& operator=(const ModulePlayer&) = delete;

    // Back to the first row of order 0 with the song's initial speed, tempo and volumes.
    void restart();
    int order() const;
    // Out-of-range orders leave the position alone.
    void setOrder(int order);
    // Renders up to `frames` stereo frames at `rate`; fewer only when the song has ended.
    size_t render(int rate, int16_t* stereo, size_t frames);

private:
    explicit ModulePlayer(openmpt_module* module) : module_(module) {}
    openmpt_module* module_;
};

}  // namespace platform
