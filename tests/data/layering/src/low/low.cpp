/*
 * Defines low() as a direct call to high(), so this source pulls in the high/ header and SDL.
 */
#include "low/low.h"
#include "high/high.h"

#include <SDL.h>

int low() { return high(); }
