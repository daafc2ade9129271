#pragma once
// Self-registration and the registration program for host tests: modules
// listed in `registering` register (or time out when listed in `hanging`);
// every call is recorded as "<entry point> <path>" or "<program> <arguments>".

#include "setup/platform/component_host.h"

#include <set>
#include <string>
#include <vector>

namespace qvl::fakes {

class FakeComponentHost : public ComponentHost {
  public:
    std::set<std::string> registering;
    std::set<std::string> hanging;
    std::vector<std::string> calls;
    bool is64 = false;
    uint32_t lastTimeoutMs = 0;

    WinError CallEntryPoint(const std::string& modulePath, const std::string& entryPoint,
                            uint32_t timeoutMs) override {
        calls.push_back(entryPoint + " " + modulePath);
        lastTimeoutMs = timeoutMs;
        if (hanging.count(modulePath)) return winerr::kWaitTimeout;
        return registering.count(modulePath) ? winerr::kSuccess : winerr::kProcNotFound;
    }
    WinError RunAndWait(const std::string& program, const std::string& arguments) override {
        calls.push_back(program + " " + arguments);
        return winerr::kSuccess;
    }
    bool ProcessIs64Bit() const override { return is64; }
};

} // namespace qvl::fakes
