// Open-file-description locks (Linux): byte-range locks that belong to one
// open of a file, not to the process, and go when that descriptor is
// closed, however the process ends. The named locks and the store's turns
// are made of them.
#pragma once

#include <fcntl.h>

namespace gl::platform {

// One fcntl call (F_OFD_SETLK or F_OFD_GETLK) on `length` bytes from `start`
// (0 length: to the end of the file), repeated when a signal interrupts it;
// the fcntl result. `answer` receives what F_OFD_GETLK found.
int ofdLock(int fd, int command, short type, off_t start, off_t length,
            struct flock* answer = nullptr);

}  // namespace gl::platform
