#pragma once

namespace platform {

// With SHAKESTACK_FIRST_PICTURE set (not "0"), the first call writes the wall-clock time to
// standard error as "first picture at <nanoseconds since the epoch> after <ms> of processor
// time", so that a script can time a start from its exec to the first picture the player sees.
// Later calls do nothing.
void noteFirstPicture();

}  // namespace platform
