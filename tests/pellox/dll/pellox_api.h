#pragma once

// The plain exports of Pellox.dll, found by their undecorated names the way an
// outside caller finds them.
#include "Pellox.h"

#include <stdexcept>
#include <string>

namespace pellox::testing {

class PelloxApi {
    // First, so it is set before the members below look up their exports.
    HMODULE module_ = load();

    static HMODULE load() {
        HMODULE m = LoadLibraryA("Pellox.dll");
        if (!m) throw std::runtime_error("Pellox.dll not found");
        return m;
    }

  public:
    PelloxApi() = default;
    PelloxApi(const PelloxApi&) = delete;
    PelloxApi& operator=(const PelloxApi&) = delete;
    ~PelloxApi() { FreeLibrary(module_); }

    // The export's address, or null when there is none by that name.
    FARPROC address(const char* name) const { return GetProcAddress(module_, name); }

    template <typename Fn> Fn get(const char* name) const {
        FARPROC p = GetProcAddress(module_, name);
        if (!p) throw std::runtime_error(std::string("no export named ") + name);
        return reinterpret_cast<Fn>(reinterpret_cast<void*>(p));
    }

    PFN_doInitDLL doInitDLL = get<PFN_doInitDLL>("doInitDLL");
    PFN_doLoadFile doLoadFile = get<PFN_doLoadFile>("doLoadFile");
    PFN_doOperation doCRC32 = get<PFN_doOperation>("doCRC32");
    PFN_doOperation doMD5 = get<PFN_doOperation>("doMD5");
    PFN_doOperation doSHA256 = get<PFN_doOperation>("doSHA256");
    PFN_doOperation doSHA512 = get<PFN_doOperation>("doSHA512");
    PFN_doOperation doWhirlpool = get<PFN_doOperation>("doWhirlpool");
    PFN_doOperation doReleaseBuffer = get<PFN_doOperation>("doReleaseBuffer");
    PFN_doOperation doExitDLL = get<PFN_doOperation>("doExitDLL");
    PFN_doSHA384 doSHA384 = get<PFN_doSHA384>("doSHA384");
    PFN_doThreadTest doThreadTest = get<PFN_doThreadTest>("doThreadTest");
    PFN_getText getHashDLLName = get<PFN_getText>("getHashDLLName");
    PFN_getLength getHashDLLNameLength = get<PFN_getLength>("getHashDLLNameLength");
    PFN_getCopyright getCopyright = get<PFN_getCopyright>("getCopyright");
    PFN_getLength getCopyrightLength = get<PFN_getLength>("getCopyrightLength");
    PFN_getText getBuildDate = get<PFN_getText>("getBuildDate");
    PFN_getText getBuildTime = get<PFN_getText>("getBuildTime");
    PFN_getText getPrintIt = get<PFN_getText>("getPrintIt");
    PFN_getLength getPrintItLength = get<PFN_getLength>("getPrintItLength");
};

} // namespace pellox::testing
