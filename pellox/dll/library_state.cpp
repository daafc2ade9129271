/*
 * Keeps the process-wide target window, operation code, loaded buffer and load ticket behind one
 * mutex. Each ticket from release_buffer makes every older ticket stale, so publish drops a buffer
 * from a load that was overtaken.
 */
#include "library_state.h"

namespace pellox::dll {

LibraryState& LibraryState::instance() {
    // Created on the first call and shared by all threads from then on.
    static LibraryState state;
    return state;
}

HWND LibraryState::target() const {
    std::lock_guard lock(mutex_);
    return target_;
}

void LibraryState::set_target(HWND window, std::int32_t operation) {
    std::lock_guard lock(mutex_);
    target_ = window;
    operation_ = operation;
}

void LibraryState::set_operation(std::int32_t operation) {
    std::lock_guard lock(mutex_);
    operation_ = operation;
}

SharedBuffer LibraryState::loaded() const {
    std::lock_guard lock(mutex_);
    return loaded_;
}

std::uint64_t LibraryState::release_buffer(std::int32_t operation) {
    std::lock_guard lock(mutex_);
    operation_ = operation;
    loaded_.reset();
    // If a load holds ticket 3 and another release returns 4, that load's publish with 3 is
    // ignored.
    return ++ticket_;
}

void LibraryState::publish(SharedBuffer buffer, std::uint64_t ticket) {
    std::lock_guard lock(mutex_);
    if (ticket == ticket_) loaded_ = std::move(buffer);
}

} // namespace pellox::dll
