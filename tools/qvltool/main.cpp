// qvltool <command> ...: the publishers' tool for setup definition files.

#include <iostream>
#include <string>
#include <vector>

#include "tools/qvltool/command.h"

namespace {

void PrintUsage(std::ostream& out) {
    out << "usage: qvltool <command> <arguments>\n";
    for (const qvl::tool::Command& command : qvl::tool::Commands())
        out << "  qvltool " << command.name << ' ' << command.usage << "\n      " << command.summary
            << '\n';
}

} // namespace

int main(int argc, char** argv) {
    // Drops the program name; an argc of 0 gives an empty list instead of starting past the end.
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const qvl::tool::Streams streams{std::cout, std::cerr};
    // With no arguments the usage goes to stderr with exit code 2; an explicit help request prints
    // it to stdout with exit code 0.
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        PrintUsage(args.empty() ? std::cerr : std::cout);
        return args.empty() ? qvl::tool::kExitUsage : qvl::tool::kExitOk;
    }
    for (const qvl::tool::Command& command : qvl::tool::Commands())
        if (command.name == args[0]) return command.run(std::span(args).subspan(1), streams);

    std::cerr << "qvltool: unknown command '" << args[0] << "'\n";
    PrintUsage(std::cerr);
    return qvl::tool::kExitUsage;
}
