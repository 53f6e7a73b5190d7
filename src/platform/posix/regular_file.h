#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

namespace platform::posix {

// What opening a stored file found. Only a regular file is ever read or written: a link is not
// followed, and a pipe or device under the name is not waited on.
struct RegularFile {
    enum Found { File, Missing, NotAFile, Refused };
    int fd = -1;  // open when `found` is File; the caller closes it
    Found found = Missing;
    int error = 0;      // the errno when Refused
    bool ours = false;  // owned by this process's user
};

// Opens `name` in the open folder `folderFd` with `flags` (O_RDONLY, O_RDWR, O_CREAT...), never
// through a link and never blocking.
RegularFile openRegularAt(int folderFd, const char* name, int flags, mode_t mode = 0600);

// Reads until `length` bytes or the end of the file; the count read, or -1 with errno.
ptrdiff_t readUpTo(int fd, uint8_t* buffer, size_t length);

}  // namespace platform::posix
