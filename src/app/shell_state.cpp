/*
 * The process-wide shell state; a reset destroys the display before replacing everything else.
 */
#include "app/shell_state.h"

namespace app {

ShellState shell;

void resetShellState() {
    shell.display.reset();
    shell = ShellState{};
}

}  // namespace app
