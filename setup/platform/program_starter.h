#pragma once
// Starting a program or opening a document without waiting for it.

#include "setup/platform/program_command.h"

#include <string>

namespace qvl {

class ProgramStarter {
  public:
    virtual ~ProgramStarter() = default;
    // Starts the program in a normal window with focus; true when it started. A program that
    // is not named by its full path is not started.
    virtual bool StartProgram(const ProgramCommand& command) = 0;
    // Opens the document with the shell's default action in folder; true when it opened.
    virtual bool OpenDocument(const std::string& document, const std::string& folder) = 0;
};

} // namespace qvl
