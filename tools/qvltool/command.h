#pragma once
// The sub-commands of qvltool. Each one takes its own arguments (without the
// command name) and returns the process exit code.

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace qvl::tool {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

struct Streams {
    std::ostream& out;
    std::ostream& err;
};

struct Command {
    std::string_view name;
    std::string_view usage; // arguments after the name
    std::string_view summary;
    int (*run)(std::span<const std::string> args, const Streams& streams);
};

int RunEncipher(std::span<const std::string> args, const Streams& streams);
int RunDecipher(std::span<const std::string> args, const Streams& streams);
int RunCheck(std::span<const std::string> args, const Streams& streams);
int RunSeal(std::span<const std::string> args, const Streams& streams);
int RunPack(std::span<const std::string> args, const Streams& streams);

// Every sub-command, in the order the help lists them.
std::span<const Command> Commands();

} // namespace qvl::tool
