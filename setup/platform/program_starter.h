#pragma once
// Starting a program or opening a document without waiting for it.

#include <string>

namespace qvl {

class ProgramStarter {
  public:
    virtual ~ProgramStarter() = default;
    // Starts the command line in a normal window with focus; true when it started.
    virtual bool StartProgram(const std::string& commandLine) = 0;
    // Opens the document with the shell's default action in folder; true when it opened.
    virtual bool OpenDocument(const std::string& document, const std::string& folder) = 0;
};

} // namespace qvl
