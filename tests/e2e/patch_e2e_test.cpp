// Patches under Wine: a patch replaces files of the installed program in place and keeps
// backups; removing the patch alone gives the program back byte for byte; removing the program
// removes its patch first. The patch window's texts and its Next; a silent upgrade tells its
// caller through the upgrade return file.

#include <gtest/gtest.h>

#include <shlobj.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "driver/machine_state.h"
#include "driver/setup_driver.h"

namespace qvl::test {
namespace {

// The exit code these tests expect from setup. Runs that find nothing to patch, find the patch
// already applied or fail to apply it also end with 0; the outcome shows in windows and return
// files instead.
constexpr DWORD kFinished = 0;

using Files = std::vector<std::pair<std::string, std::string>>;

// A package: QVLset.dat with the given <PROGRAMINFO> and <INSTALL> lines, and its files in the
// "product" folder.
std::string ProductPackage(const std::string& programInfo, const std::string& installLines,
                           const Files& files, const std::string& sections = "") {
    // The "product" folder must exist before the files go in, because every <INSTALL> line copies
    // from product\<name>.
    const std::string folder = MakePackage("patch", std::nullopt);
    CreateDirectoryA((folder + "\\product").c_str(), nullptr);
    for (const auto& [name, text] : files)
        WriteTextFile(folder + "\\product\\" + name, text);
    // The caller's extra sections, such as <LINKS>, come after </INSTALL>. programInfo and
    // installLines must end each line with CRLF themselves.
    WriteTextFile(folder + "\\QVLset.dat", "<PROGRAMINFO>\r\n" + programInfo +
                                               "</PROGRAMINFO>\r\n<INSTALL>\r\n" + installLines +
                                               "</INSTALL>\r\n" + sections);
    return folder;
}

std::string Arguments(const std::string& package, const std::string& switches) {
    // The definition's path is quoted so a package folder with spaces stays one argument; the
    // switches follow it.
    return "\"" + package + "\\QVLset.dat\" " + switches;
}

DWORD RunSetup(const std::string& package, const std::string& switches) {
    SetupRun run(package, Arguments(package, switches));
    EXPECT_TRUE(run.Started());
    // A run that gives no exit code within 120 seconds yields 0xFFFFFFFF, which can never equal
    // kFinished.
    return run.WaitForExit(120s).value_or(0xFFFFFFFF);
}

// The product of version 2.0 and a patch for it, installed into a fresh folder.
struct PatchedProduct {
    std::string product, patch, target, productPackage, patchPackage;

    PatchedProduct(const std::string& productName, const std::string& patchName)
        : product(productName), patch(patchName) {
        // The entry names match the VERSION lines below ("<product> 2.0", "<patch> 1"), so entries
        // left by an earlier run do not change this one.
        for (const std::string& name : {product + " 2.0", patch + " 1"})
            ForgetArpEntry(name);
        // The tick count makes a new target folder on each run. The folder name contains spaces,
        // so every /DIR= switch below is quoted.
        target = WorkFolder() + "\\" + product + " " + std::to_string(GetTickCount64());
        productPackage = ProductPackage(
            "NAME:" + product + "\r\nVERSION:2.0\r\n",
            "product\\tool.txt<TO><PROGRAMFOLDER>\r\nproduct\\data.txt<TO><PROGRAMFOLDER>\r\n",
            {{"tool.txt", "tool 2.0\r\n"}, {"data.txt", "data 2.0\r\n"}},
            "<LINKS>\r\n<PROGRAMFOLDER>\\tool.txt<LOCATION>PROGRAMSUSER<NAME>" + product +
                "\r\n</LINKS>\r\n");
        // The first PATCHTHIS names a product no test here installs, so only the second can match.
        // OVERWRITE:1 goes with the expectation that tool.txt is replaced and backed up.
        patchPackage = ProductPackage(
            "NAME:" + patch +
                "\r\nVERSION:1\r\nTYPE:PATCH\r\nPATCHTHIS:No Such Tool 9\r\n"
                "PATCHTHIS:" +
                product + " 2.0\r\n",
            "OVERWRITE:1\r\nproduct\\tool.txt<TO><PROGRAMFOLDER>\r\n"
            "product\\fix.txt<TO><PROGRAMFOLDER>\r\n",
            {{"tool.txt", "tool 2.0 fixed\r\n"}, {"fix.txt", "only in the patch\r\n"}});
    }

    DWORD InstallProduct() const {
        return RunSetup(productPackage, "/QUIET \"/DIR=" + target + "\"");
    }
    std::string ProductFile() const { return target + "\\QVLun.dat"; }
    std::string UpgradeReturnFile() const { return target + "\\qvlrebtemp.dat"; }

    // The patch at the very silent level: no window, the return file says what happened.
    void ApplySilently() const {
        RemoveFile(UpgradeReturnFile());
        SetupRun run(patchPackage, Arguments(patchPackage, "/VERYSILENT"));
        ASSERT_TRUE(run.Started());
        // An empty list means the very silent run showed no window at all, not even briefly.
        EXPECT_EQ(run.WindowsShownUntilExit(120s), std::vector<std::string>{});
        EXPECT_EQ(run.WaitForExit(), kFinished);
        EXPECT_EQ(ReadTextFile(UpgradeReturnFile()), "PATCH\r\n0\r\n");
        // The caller that reads the return file removes it.
        RemoveFile(UpgradeReturnFile());
    }
};

TEST(Patch, ReplacesInPlaceAndComesOffAloneOrWithTheProgram) {
    PatchedProduct p("Patched Tool", "Tool Fix");
    ASSERT_EQ(p.InstallProduct(), kFinished) << ReadTextFile(ReturnErrorFile()).value_or("");
    Tree unpatched;
    AddTree(p.target, unpatched);
    const std::string productFile = ReadTextFile(p.ProductFile()).value_or("");

    p.ApplySilently();
    EXPECT_EQ(ReadTextFile(p.target + "\\tool.txt"), "tool 2.0 fixed\r\n");
    EXPECT_EQ(ReadTextFile(p.target + "\\fix.txt"), "only in the patch\r\n");
    EXPECT_EQ(ReadTextFile(p.target + "\\OverwriteFileBackups\\1\\tool.txt"), "tool 2.0\r\n");
    EXPECT_EQ(ReadTextFile(p.target + "\\qvlpatch.dat"), "Tool Fix/*\\ 1\r\n");
    EXPECT_EQ(ArpValue("Tool Fix 1", "DisplayName"), "Patched Tool 2.0 - Update: Tool Fix 1");
    // Its own uninstall link, among the program's links.
    const std::string updates =
        ShellFolder(CSIDL_PROGRAMS) + "\\Patched Tool 2.0\\Installed Updates";
    const std::optional<ShellLinkParts> link =
        ReadShellLink(updates + "\\Uninstall Update - Tool Fix 1.lnk");
    ASSERT_TRUE(link);
    // Compared in upper case, because only the path matters here and the case of its letters may
    // differ.
    EXPECT_EQ(Upper(link->target), Upper(p.target + "\\Uninstall-PatchedTool.exe"));
    EXPECT_EQ(Upper(link->arguments), Upper(p.target + "\\QVLun1.dat"));

    // The patch's removal runs first when the program goes; the patch names the file it hooked.
    const std::string patchFile = p.target + "\\QVLun1.dat";
    const std::string patchText = ReadTextFile(patchFile).value_or("");
    // The patch's own uninstall file must record which product uninstall file it hooked. The
    // program's removal depends on that hook.
    EXPECT_NE(patchText.find("ADDEDAUTORUNUNINSTALLTO:" + p.ProductFile() + "\r\n"),
              std::string::npos)
        << patchText;
    // The hook is exactly one RUNPROGRAMS line: the uninstaller run on the patch's uninstall file
    // with /AUTO.
    const std::vector<std::string> hook =
        SectionLines(*ReadTextFile(p.ProductFile()), "RUNPROGRAMS");
    ASSERT_EQ(hook.size(), 1u);
    EXPECT_EQ(Upper(hook[0]),
              Upper(p.target + "\\Uninstall-PatchedTool.exe " + patchFile + " /AUTO"));
    for (const std::string& line : SectionLines(patchText, "UNINSTALLFILES"))
        EXPECT_EQ(Upper(line).find("UNINSTALL-"), std::string::npos) << line;

    // The same patch again: already applied. The very silent run ends without a word ...
    EXPECT_EQ(RunSetup(p.patchPackage, "/VERYSILENT"), kFinished);
    // Already applied: the very silent run writes no upgrade return file.
    EXPECT_FALSE(FileExists(p.UpgradeReturnFile()));
    // ... and the window says so and offers only Cancel.
    {
        SetupRun run(p.patchPackage, Arguments(p.patchPackage, ""));
        HWND window = run.WaitForWindow({"Patch1", ""});
        ASSERT_NE(window, nullptr);
        const std::vector<std::string> texts = ChildTexts(window);
        EXPECT_NE(std::find(texts.begin(), texts.end(),
                            "This update patch appears to already be installed."),
                  texts.end());
        // ClickButton returns false here, meaning the window offers no Next to click.
        EXPECT_FALSE(ClickButton(window, "Next ->"));
        EXPECT_TRUE(ClickButton(window, "Cancel"));
        EXPECT_EQ(run.WaitForExit(), kFinished);
    }

    // The patch alone comes off: the program is as it was before, byte for byte.
    EXPECT_EQ(RunQuietUninstall("Tool Fix 1"), 0u);
    Tree afterRemoval;
    AddTree(p.target, afterRemoval);
    // No changes means every file is back as it was before the patch, including tool.txt restored
    // from its backup.
    EXPECT_EQ(Changes(unpatched, afterRemoval), std::vector<std::string>{});
    EXPECT_EQ(ReadTextFile(p.ProductFile()), productFile);
    EXPECT_FALSE(ArpEntryExists("Tool Fix 1"));
    EXPECT_TRUE(ArpEntryExists("Patched Tool 2.0"));
    // Only the updates folder goes; the program's own link stays (next line).
    EXPECT_FALSE(FileExists(updates));
    EXPECT_TRUE(FileExists(ShellFolder(CSIDL_PROGRAMS) + "\\Patched Tool 2.0\\Patched Tool.lnk"));

    // Patched again, the program's removal takes the patch with it and leaves nothing.
    p.ApplySilently();
    ASSERT_TRUE(ArpEntryExists("Tool Fix 1"));
    EXPECT_EQ(RunQuietUninstall("Patched Tool 2.0"), 0u);
    // The folder is checked with a time limit rather than right after the uninstall returns.
    EXPECT_TRUE(GoneWithin(p.target, kUninstallerGoneLimitMs));
    EXPECT_FALSE(ArpEntryExists("Tool Fix 1"));
    EXPECT_FALSE(FileExists(ShellFolder(CSIDL_PROGRAMS) + "\\Patched Tool 2.0"));
    EXPECT_FALSE(ArpEntryExists("Patched Tool 2.0"));
}

TEST(Patch, AFailureRollsTheFilesBackAndSaysWhyInTheReturnFile) {
    PatchedProduct p("Locked Tool", "Locked Fix");
    ASSERT_EQ(p.InstallProduct(), kFinished) << ReadTextFile(ReturnErrorFile()).value_or("");
    Tree unpatched;
    AddTree(p.target, unpatched);

    // The program's uninstall file cannot be read while this handle holds it.
    HANDLE held = CreateFileA(p.ProductFile().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    RemoveFile(ReturnErrorFile());
    const DWORD exit = RunSetup(p.patchPackage, "/VERYSILENT");
    CloseHandle(held);
    // Even a failed patch ends with 0; the reason goes to the return error file instead.
    EXPECT_EQ(exit, kFinished);
    EXPECT_EQ(ReadTextFile(ReturnErrorFile()),
              "Could not modify the uninstall settings file for the program to patch.\r\n");
    Tree after;
    AddTree(p.target, after);
    // The rollback must leave the program folder exactly as installed, with no backups or new
    // files.
    EXPECT_EQ(Changes(unpatched, after), std::vector<std::string>{});
    EXPECT_FALSE(ArpEntryExists("Locked Fix 1"));

    EXPECT_EQ(RunQuietUninstall("Locked Tool 2.0"), 0u);
    EXPECT_TRUE(GoneWithin(p.target, kUninstallerGoneLimitMs));
}

TEST(Patch, TheWindowSaysWhatItPatchesAndNextAppliesIt) {
    PatchedProduct p("Window Tool", "Window Fix");
    // Nothing to patch yet: the window says so, without Next; the very silent run just ends.
    {
        SetupRun run(p.patchPackage, Arguments(p.patchPackage, ""));
        HWND window = run.WaitForWindow({"Patch1", ""});
        ASSERT_NE(window, nullptr);
        const std::vector<std::string> texts = ChildTexts(window);
        EXPECT_NE(std::find(texts.begin(), texts.end(), "Nothing found to update/patch."),
                  texts.end());
        EXPECT_FALSE(ClickButton(window, "Next ->"));
        EXPECT_TRUE(ClickButton(window, "Cancel"));
        EXPECT_EQ(run.WaitForExit(), kFinished);
    }
    // With the product not yet installed, the very silent run must end on its own, and the target
    // folder must not appear.
    EXPECT_EQ(RunSetup(p.patchPackage, "/VERYSILENT"), kFinished);
    EXPECT_FALSE(FileExists(p.target));

    ASSERT_EQ(p.InstallProduct(), kFinished) << ReadTextFile(ReturnErrorFile()).value_or("");
    SetupRun run(p.patchPackage, Arguments(p.patchPackage, ""));
    HWND window = run.WaitForWindow({"Patch1", ""});
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(WindowText(window), "Window Fix 1");
    const std::vector<std::string> texts = ChildTexts(window);
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        "Click 'Next' to apply this patch to Window Tool 2.0.  This patch can be "
                        "removed later if you so choose."),
              texts.end());
    // Alt+F12 keeps the installation log, and says where to look for it.
    PostMessageA(window, WM_SYSKEYDOWN, VK_F12, 0x20000000);
    HWND information = run.WaitForWindow({"", "Information"});
    ASSERT_NE(information, nullptr);
    ASSERT_TRUE(ClickButton(information, "OK"));
    // The information box must be gone before Next is clicked on the patch window.
    ASSERT_TRUE(WaitUntilGone(information));
    ASSERT_TRUE(ClickButton(window, "Next ->"));
    // A longer wait than the others here, since applying the patch happens between Next and this
    // notice.
    HWND notice = run.WaitForWindow({"Notice1", ""}, 60s);
    ASSERT_NE(notice, nullptr);
    const std::vector<std::string> noticeTexts = ChildTexts(notice);
    EXPECT_NE(std::find(noticeTexts.begin(), noticeTexts.end(),
                        "The update patch was installed successfully."),
              noticeTexts.end());
    ASSERT_TRUE(ClickButton(notice, "OK"));
    EXPECT_EQ(run.WaitForExit(), kFinished);
    EXPECT_EQ(ReadTextFile(p.target + "\\tool.txt"), "tool 2.0 fixed\r\n");
    EXPECT_FALSE(FileExists(p.UpgradeReturnFile())); // only silent runs write it
    // The log is in the package folder, named after the patch with its space removed ("Window Fix"
    // becomes WindowFix).
    const std::string log =
        ReadTextFile(p.patchPackage + "\\Install Log-WindowFix.txt").value_or("");
    EXPECT_NE(log.find(" - BEGIN Special Patch Processing"), std::string::npos) << log;

    EXPECT_EQ(RunQuietUninstall("Window Tool 2.0"), 0u);
    EXPECT_TRUE(GoneWithin(p.target, kUninstallerGoneLimitMs));
}

TEST(SilentUpgrade, WritesTheUpgradeReturnFileAndShowsNoWindow) {
    const std::string product = "Silent Upgrade";
    // Both versions are forgotten, so neither an old 1.0 nor an old 2.0 entry affects this run.
    for (const char* version : {" 1.0", " 2.0"})
        ForgetArpEntry(product + version);
    const std::string target =
        WorkFolder() + "\\" + product + " " + std::to_string(GetTickCount64());
    const std::string v1 =
        ProductPackage("NAME:" + product + "\r\nVERSION:1.0\r\n",
                       "product\\tool.txt<TO><PROGRAMFOLDER>\r\n", {{"tool.txt", "tool 1.0\r\n"}});
    ASSERT_EQ(RunSetup(v1, "/QUIET \"/DIR=" + target + "\""), kFinished);

    // An upgrade package whose UPGRADETHIS names the version installed just above.
    const std::string v2 = ProductPackage(
        "NAME:" + product + "\r\nVERSION:2.0\r\nTYPE:APPWITHUPGRADE\r\nUPGRADETHIS:" + product +
            " 1.0\r\n",
        "product\\tool.txt<TO><PROGRAMFOLDER>\r\n", {{"tool.txt", "tool 2.0\r\n"}});
    {
        // Installed into the same target, so the upgrade replaces 1.0's tool.txt in place.
        SetupRun run(v2, Arguments(v2, "/VERYSILENT \"/DIR=" + target + "\""));
        ASSERT_TRUE(run.Started());
        EXPECT_EQ(run.WindowsShownUntilExit(120s), std::vector<std::string>{});
        EXPECT_EQ(run.WaitForExit(), kFinished);
    }
    EXPECT_EQ(ReadTextFile(target + "\\qvlrebtemp.dat"), "UPGRADE\r\n0\r\n");
    EXPECT_EQ(ReadTextFile(target + "\\tool.txt"), "tool 2.0\r\n");
    EXPECT_TRUE(ArpEntryExists(product + " 2.0"));
    // The upgrade takes over the old version's entry: only 2.0 remains.
    EXPECT_FALSE(ArpEntryExists(product + " 1.0"));

    RemoveFile(target + "\\qvlrebtemp.dat");
    // Cleanup only; its exit code is not checked, and RemoveTree clears whatever it leaves.
    RunQuietUninstall(product + " 2.0");
    RemoveTree(target);
}

} // namespace
} // namespace qvl::test
