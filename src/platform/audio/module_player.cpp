/*
 * Wraps one libopenmpt module. load creates it from memory with logging and errors silenced and
 * sets it to repeat forever; the other methods pass position changes and rendering to the library
 * on that one handle, which the destructor frees.
 */
#include "platform/audio/module_player.h"

#include <libopenmpt/libopenmpt.h>

namespace platform {

std::unique_ptr<ModulePlayer> ModulePlayer::load(const void* data, size_t size) {
    if (data == nullptr || size == 0) return nullptr;
    // Silent: a rejected module is reported by the caller, once, in its own words.
    openmpt_module* module = openmpt_module_create_from_memory2(
        data, size, openmpt_log_func_silent, nullptr, openmpt_error_func_ignore, nullptr, nullptr, nullptr, nullptr);
    if (module == nullptr) return nullptr;
    // A repeat count of -1 makes libopenmpt loop endlessly, so render falls short of the frames
    // asked for only if the song itself ends.
    openmpt_module_set_repeat_count(module, -1);
    return std::unique_ptr<ModulePlayer>(new ModulePlayer(module));
}

ModulePlayer::~ModulePlayer() { openmpt_module_destroy(module_); }

void ModulePlayer::restart() { openmpt_module_set_position_seconds(module_, 0.0); }

int ModulePlayer::order() const { return openmpt_module_get_current_order(module_); }

void ModulePlayer::setOrder(int order) { openmpt_module_set_position_order_row(module_, order, 0); }

// Returns the number of frames actually written, interleaved left and right.
size_t ModulePlayer::render(int rate, int16_t* stereo, size_t frames) {
    return openmpt_module_read_interleaved_stereo(module_, rate, frames, stereo);
}

}  // namespace platform
