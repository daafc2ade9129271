#pragma once
// Counts the calls of every faulting decorator of a run together and fails
// the Nth one, with the error chosen for its operation.

#include "fault_injecting_file_system.h"

#include <functional>
#include <optional>
#include <set>
#include <string>

namespace qvl::fakes {

class NthCallFault {
  public:
    using Call = FaultInjectingFileSystem::Call;
    using ErrorFor = std::function<WinError(const std::string& op)>;

    explicit NthCallFault(int failing, ErrorFor errorFor = RefusalOrDiskFull)
        : failing_(failing), errorFor_(std::move(errorFor)) {}
    int Count() const { return count_; }
    const std::optional<Call>& Failed() const { return failed_; }

    std::optional<WinError> operator()(const Call& call) {
        if (++count_ != failing_) return std::nullopt;
        failed_ = call;
        return errorFor_(call.op);
    }

    // A full disk for what writes, a refusal for everything else.
    static WinError RefusalOrDiskFull(const std::string& op) {
        static const std::set<std::string> writes{"Copy", "CopyBytes", "WriteText", "SetValue",
                                                  "SaveShellLink"};
        return writes.count(op) ? winerr::kDiskFull : winerr::kAccessDenied;
    }

  private:
    int failing_;
    ErrorFor errorFor_;
    int count_ = 0;
    std::optional<Call> failed_;
};

} // namespace qvl::fakes
