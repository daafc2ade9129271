#pragma once
// Runs an action when the scope ends, on every path out of it, unless it was
// dismissed: for undoing a change that has no handle to own (a window
// disabled, a setting switched).

#include <utility>

namespace qvl::win32 {

template <typename Action> class [[nodiscard]] ScopeExit {
  public:
    explicit ScopeExit(Action action) : action_(std::move(action)) {}
    ~ScopeExit() {
        if (armed_) action_();
    }
    ScopeExit(ScopeExit&& other) noexcept
        : action_(std::move(other.action_)), armed_(std::exchange(other.armed_, false)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ScopeExit& operator=(ScopeExit&&) = delete;

    void Dismiss() { armed_ = false; }

  private:
    Action action_;
    bool armed_ = true;
};

template <typename Action> [[nodiscard]] ScopeExit<Action> OnScopeExit(Action action) {
    return ScopeExit<Action>(std::move(action));
}

} // namespace qvl::win32
