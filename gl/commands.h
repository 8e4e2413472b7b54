// The subcommands of the front command `gl`. Each takes the arguments after
// its own name and returns the process exit status (2 for usage errors).
#pragma once

#include <string>
#include <vector>

namespace gl::front {

using Args = std::vector<std::string>;

int menuCommand(const Args& args);      // gl [--home DIR]
int runCommand(const Args& args);       // gl run PROGRAM ...
int initCommand(const Args& args);      // gl init
int companyCommand(const Args& args);   // gl company create CODE ...
int importCommand(const Args& args);    // gl import FILE [CSV]
int exportCommand(const Args& args);    // gl export FILE
int checkCommand(const Args& args);     // gl check
int backupCommand(const Args& args);    // gl backup [DIR]
int restoreCommand(const Args& args);   // gl restore ARCHIVE
int copyHomeCommand(const Args& args);  // gl copy-home FROM TO
int fieldsCommand(const Args& args);    // gl fields FILE
int demoCommand(const Args& args);      // gl demo
int pdfCommand(const Args& args);       // gl pdf FILE.OUT [-o FILE.pdf]

}  // namespace gl::front
