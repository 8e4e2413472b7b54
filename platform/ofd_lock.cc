/*
 * Issues one fcntl record-lock call and hides signal interruptions from the caller.
 */
#include "platform/ofd_lock.h"

#include <cerrno>

namespace gl::platform {

int ofdLock(int fd, int command, short type, off_t start, off_t length, struct flock* answer) {
  // Zeroed because the open-file-description commands require l_pid to be 0.
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = start;
  lock.l_len = length;
  int rc;
  do {
    rc = ::fcntl(fd, command, &lock);
  } while (rc < 0 && errno == EINTR);
  if (answer) *answer = lock;
  return rc;
}

}  // namespace gl::platform
