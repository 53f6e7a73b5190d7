#include "app/shell_frames.h"

#include "app/shell_application.h"
#include "app/shell_state.h"

namespace app {

// Frames need a display to go to; without one the loop only waits for the close.
bool ShellFrames::wantsFrames() const {
    return mainWindow_.running && shell.display != nullptr && shell.engine != nullptr;
}

bool ShellFrames::atRest() const { return shell.application != nullptr && shell.application->atRest(); }

}  // namespace app
