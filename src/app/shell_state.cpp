#include "app/shell_state.h"

ShellState shell;

void resetShellState() {
    shell.display.reset();
    shell = ShellState{};
}
