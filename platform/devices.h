// Report devices of the host: the parallel printers LPT1-LPT3 (each to a
// spool file, a file, a device path, a print command or a directory of PDF
// files, as the data home's configuration says), the serial ports COM1 and COM2 (a serial device at
// 1200 baud, no parity, 8 data bits, or a file) and disk files "X:NAME.OUT"
// on the DOS drives (or "X:NAME.pdf", the report's pages as a PDF).
//
// Nothing here can hang a program: devices and FIFOs are opened without
// waiting (a FIFO without a reader fails at once with ENXIO), writes wait at
// most `writeTimeout` for a device to take data (then ETIMEDOUT), a reader
// that goes away gives EPIPE (SIGPIPE is ignored), and a print command's
// failure is reported when the channel closes. A write that fails can be
// repeated with the same bytes: what part of them got out the first time is
// not sent again, and a device channel reopens its device first.
#pragma once

#include <chrono>
#include <memory>

#include "platform/config.h"
#include "platform/platform.h"

namespace gl::platform {

struct DeviceOptions {
  std::chrono::milliseconds writeTimeout{30000};
  // The time a PDF printer's file is named after; the host's when unset.
  Clock* clock = nullptr;
};

// The config and drives must outlive the devices.
std::unique_ptr<Devices> makeHostDevices(const Config& config, Drives& drives,
                                         DeviceOptions options = {});

}  // namespace gl::platform
