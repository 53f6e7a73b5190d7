#include "platform/first_picture.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

void noteFirstPicture() {
    static bool noted = false;
    if (noted) return;
    noted = true;
    const char* asked = std::getenv("SHAKESTACK_FIRST_PICTURE");
    if (asked == nullptr || *asked == '\0' || std::strcmp(asked, "0") == 0) return;
    // The realtime clock: the script that started us reads the same one before its exec.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // What the start cost the processor, all threads: on a busy machine the wall time is longer.
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    std::fprintf(stderr, "first picture at %lld%09ld after %.0f ms of processor time\n",
                 static_cast<long long>(now.tv_sec), now.tv_nsec,
                 double(used.tv_sec) * 1e3 + double(used.tv_nsec) / 1e6);
}

}  // namespace platform
