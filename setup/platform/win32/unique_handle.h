#pragma once
// The one owner of system handles: move-only, closes what it holds when it is
// reset, reassigned or destroyed. What "closed" and "empty" mean comes from a
// traits type; a traits object may carry what the close needs besides the
// handle (the window of a DC, the DC an object was selected into).
//
// Traits: `using Type = ...; static Type Empty(); static bool Holds(Type);
// void Close(Type) const;`

#include <utility>

namespace qvl::win32 {

template <typename Traits> class UniqueHandle {
  public:
    using Type = typename Traits::Type;

    UniqueHandle() = default;
    explicit UniqueHandle(Type value, Traits traits = {}) : traits_(traits), value_(value) {}
    ~UniqueHandle() { Reset(); }

    UniqueHandle(UniqueHandle&& other) noexcept : traits_(other.traits_), value_(other.Release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) {
            Reset();
            traits_ = other.traits_;
            value_ = other.Release();
        }
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    Type Get() const { return value_; }
    bool Valid() const { return Traits::Holds(value_); }
    explicit operator bool() const { return Valid(); }

    // Closes the handle held, then holds value.
    void Reset(Type value = Traits::Empty()) {
        const Type old = std::exchange(value_, value);
        if (Traits::Holds(old)) traits_.Close(old);
    }
    // Gives up ownership without closing.
    [[nodiscard]] Type Release() { return std::exchange(value_, Traits::Empty()); }
    // For calls that hand a handle back through a pointer: closes the one held
    // first, so that nothing leaks when the owner is filled twice.
    Type* Put() {
        Reset();
        return &value_;
    }

  private:
    [[no_unique_address]] Traits traits_{};
    Type value_ = Traits::Empty();
};

} // namespace qvl::win32
