// Includes point down only: a file of the setup program includes its own module and the
// modules to its left in the order below, never one to its right. The order is kept here
// and nowhere else.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The portable modules, foundation first. A folder inside another module's folder is a
// module of its own (the pipeline sits above the steps that the engine's core does not know).
const std::vector<std::string_view> kPortableOrder = {
    "pellox/digests",        // the project's digest code, which depends on nothing
    "setup/platform",        // the operating-system boundary
    "setup/startup",         // the foundation: run state, helpers, reports
    "setup/definition",      // the definition file and its settings
    "setup/environment",     // what Windows this is, requirement checks
    "setup/engine",          // the engine's core: context, observer, log, journal
    "setup/steps",           // install steps
    "setup/engine/pipeline", // the stages in order
    "setup/ui",              // presenters, portable
};

// Above every portable module: each module's win32/ folder, in the same order, then the
// composition root, which wires the Win32 services in and may include anything.
const std::vector<std::string_view> kCompositionRoot = {"setup/startup/win32", "setup/main.cpp"};
constexpr int kWin32Band = 100;
constexpr int kRootRank = 1000;

struct Module {
    std::string name;
    int rank = 0;
};

bool Within(std::string_view path, std::string_view folderOrFile) {
    if (path == folderOrFile) return true;
    return path.size() > folderOrFile.size() &&
           path.substr(0, folderOrFile.size()) == folderOrFile && path[folderOrFile.size()] == '/';
}

// The module a file of the source tree belongs to: the longest entry of the order that
// holds it; none for a file outside every module.
std::optional<Module> ModuleOf(std::string_view path) {
    for (std::string_view root : kCompositionRoot)
        if (Within(path, root)) return Module{"the composition root", kRootRank};
    std::optional<Module> best;
    auto consider = [&](std::string_view name, int rank) {
        if (Within(path, name) && (!best || name.size() > best->name.size()))
            best = Module{std::string(name), rank};
    };
    for (int i = 0; i < static_cast<int>(kPortableOrder.size()); ++i) {
        consider(kPortableOrder[i], i);
        consider(std::string(kPortableOrder[i]) + "/win32", kWin32Band + i);
    }
    return best;
}

struct IncludeLine {
    std::string file;     // relative to the source tree, with '/'
    int line = 0;         // 1-based
    std::string included; // as written between the quotes
};

// The rule broken by one include, or nothing when it points down.
std::optional<std::string> Violation(const IncludeLine& include) {
    const std::string where = include.file + ":" + std::to_string(include.line) + ": ";
    const std::optional<Module> from = ModuleOf(include.file);
    if (!from) return where + "the file is in no module of the layer order";
    const std::optional<Module> to = ModuleOf(include.included);
    if (!to) return where + "\"" + include.included + "\" is in no module of the layer order";
    if (to->name == from->name || to->rank < from->rank) return std::nullopt;
    return where + from->name + " includes " + to->name + " (\"" + include.included +
           "\"), which is to its right";
}

std::vector<std::string> Violations(const std::vector<IncludeLine>& includes) {
    std::vector<std::string> found;
    for (const IncludeLine& include : includes)
        if (auto violation = Violation(include)) found.push_back(*violation);
    return found;
}

// Every quoted include of the program's C++ files.
std::vector<IncludeLine> IncludesOfTheProgram(const fs::path& sourceRoot) {
    static const std::regex quoted(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<IncludeLine> includes;
    for (const auto& entry : fs::recursive_directory_iterator(sourceRoot / "setup")) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
        const std::string file = entry.path().lexically_relative(sourceRoot).generic_string();
        std::ifstream in(entry.path());
        std::string text;
        for (int number = 1; std::getline(in, text); ++number) {
            std::smatch match;
            if (std::regex_search(text, match, quoted))
                includes.push_back({file, number, match[1]});
        }
    }
    return includes;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

TEST(IncludeLayers, TheProgramsIncludesPointDown) {
    const std::vector<IncludeLine> includes = IncludesOfTheProgram(QVL_SOURCE_DIR);
    ASSERT_GT(includes.size(), 100u) << "the source tree was not found at " << QVL_SOURCE_DIR;
    const std::vector<std::string> found = Violations(includes);
    EXPECT_TRUE(found.empty()) << Joined(found);
}

TEST(IncludeLayers, TheRuleTellsDownFromUp) {
    struct Case {
        const char* file;
        const char* included;
        bool allowed;
    } cases[] = {
        {"setup/definition/settings.cpp", "setup/startup/run_state.h", true},
        {"setup/definition/settings.cpp", "setup/startup/text.h", true},
        {"setup/startup/command_line.cpp", "setup/definition/settings.h", false},
        {"setup/startup/run_state.h", "setup/platform/file_system.h", true},
        {"setup/platform/registry.h", "setup/startup/run_state.h", false},
        {"setup/steps/previous_install.h", "setup/engine/install_context.h", true},
        {"setup/engine/install_context.h", "setup/steps/previous_install.h", false},
        {"setup/engine/pipeline/runner.cpp", "setup/steps/previous_install.h", true},
        {"setup/engine/undo_journal.h", "setup/engine/pipeline/runner.h", false},
        {"setup/ui/welcome_splash.cpp", "setup/engine/pipeline/runner.h", true},
        {"setup/steps/links.cpp", "setup/ui/welcome_splash.h", false},
        // Windows code sits above all portable code, in the same order among itself.
        {"setup/platform/win32/win32_registry.cpp", "setup/ui/notice_layout.h", true},
        {"setup/ui/win32/form.cpp", "setup/platform/win32/win32_handle.h", true},
        {"setup/platform/win32/win32_handle.h", "setup/ui/win32/form.h", false},
        {"setup/ui/notice_layout.cpp", "setup/ui/win32/form.h", false},
        {"setup/ui/win32/notice_form.cpp", "setup/startup/win32/setup_program.h", false},
        // The composition root may include anything; nothing includes it.
        {"setup/startup/win32/startup_sequence.cpp", "setup/ui/win32/fade_welcome_form.h", true},
        {"setup/main.cpp", "setup/startup/win32/setup_program.h", true},
        {"setup/startup/file_helpers.cpp", "setup/startup/win32/system_calls.h", false},
        // Files and includes outside the order are refused until the order places them.
        {"setup/newmodule/a.cpp", "setup/startup/run_state.h", false},
        {"setup/startup/a.cpp", "setup/newmodule/a.h", false},
        {"setup/startupx/a.cpp", "setup/startup/run_state.h", false},
    };
    for (const Case& c : cases) {
        const bool allowed = !Violation({c.file, 1, c.included}).has_value();
        EXPECT_EQ(allowed, c.allowed) << c.file << " -> " << c.included;
    }
}

} // namespace
