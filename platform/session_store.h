// The session block as a file: the menu (or `gl run`) writes the 1024 bytes
// to a file whose path it passes in GL_SESSION; a program reads it once at
// start and writes single bytes back in place (the report-aborted flag).
// Lines for the menu go to the file beside it, sessionNotesPath, one a
// line.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/platform.h"

namespace gl::platform {

std::unique_ptr<SessionStore> makeFileSessionStore(std::filesystem::path path);

// The file of the menu's lines beside a session block file: PATH.notes.
std::filesystem::path sessionNotesPath(const std::filesystem::path& sessionPath);

// Writes a whole block to a file (what the menu does before starting a
// program); false when it cannot be written.
bool writeSessionFile(const std::filesystem::path& path, const SessionBytes& bytes);

}  // namespace gl::platform
