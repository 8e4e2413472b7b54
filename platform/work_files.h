// Plain fixed-length random-access files on the DOS drives (work files such
// as TRAN.TMP): records are read and written by number from 1; reading past
// the end gives a record of zero bytes. Failures come back as errno values.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace gl::platform {

// Files whose DOS paths are resolved through `drives` (which must outlive
// them). An unsafe path fails with EINVAL and touches nothing.
std::unique_ptr<Files> makeHostFiles(Drives& drives);

}  // namespace gl::platform
