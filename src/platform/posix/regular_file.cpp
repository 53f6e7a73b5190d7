/*
 * Opens an entry inside an open folder only when it is a regular file, and sorts every other
 * outcome into missing, not a file or refused, with the errno kept. readUpTo reads a descriptor
 * until a byte count or the end of the file, whichever comes first.
 */
#include "platform/posix/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform::posix {

RegularFile openRegularAt(int folderFd, const char* name, int flags, mode_t mode) {
    RegularFile file;
    // O_NOFOLLOW refuses a link, and O_NONBLOCK keeps the open from waiting on a pipe with nobody
    // at its other end.
    file.fd = ::openat(folderFd, name, flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
    struct stat info {};
    if (file.fd < 0) {
        file.error = errno;
        // ELOOP: a link; EISDIR or ENXIO: a folder or a pipe opened for writing.
        if (file.error == ENOENT) file.found = RegularFile::Missing;
        else if (::fstatat(folderFd, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(info.st_mode))
            file.found = RegularFile::NotAFile;
        else file.found = RegularFile::Refused;
        return file;
    }
    // A pipe or device opened for reading gets this far, so the type is checked on the open
    // descriptor.
    if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        file.error = errno;
        ::close(file.fd);
        file.fd = -1;
        file.found = RegularFile::NotAFile;
        return file;
    }
    file.found = RegularFile::File;
    // The owner is compared with the effective user.
    file.ours = info.st_uid == ::geteuid();
    return file;
}

ptrdiff_t readUpTo(int fd, uint8_t* buffer, size_t length) {
    size_t done = 0;
    // read may return fewer bytes than asked, so the loop goes on; 0 is the end of the file, so a
    // 40-byte file read with length 100 gives 40.
    while (done < length) {
        const ssize_t got = ::read(fd, buffer + done, length - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return -1;
        if (got == 0) break;
        done += static_cast<size_t>(got);
    }
    return static_cast<ptrdiff_t>(done);
}

}  // namespace platform::posix
