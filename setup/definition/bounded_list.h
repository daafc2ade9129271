#pragma once
// A list numbered from 1 with a fixed capacity: the item sections keep their records in these,
// and later steps that append to a shared list (links to the uninstall files, for one) meet
// the same limit.

#include <cassert>
#include <cstddef>
#include <utility>
#include <vector>

namespace qvl {

template <typename T, std::size_t Capacity> class BoundedList {
  public:
    static constexpr std::size_t kCapacity = Capacity;
    static_assert(Capacity <= 32767, "counts are 16-bit");

    int Count() const { return static_cast<int>(items_.size()); }
    bool Empty() const { return items_.empty(); }
    bool Full() const { return items_.size() >= Capacity; }

    // False, and nothing added, when the list is full.
    [[nodiscard]] bool Append(T item) {
        if (Full()) return false;
        items_.push_back(std::move(item));
        return true;
    }

    // 1 .. Count().
    const T& operator[](int number) const {
        assert(number >= 1 && number <= Count());
        return items_[static_cast<std::size_t>(number - 1)];
    }
    T& operator[](int number) {
        assert(number >= 1 && number <= Count());
        return items_[static_cast<std::size_t>(number - 1)];
    }

    void Clear() { items_.clear(); }
    const std::vector<T>& All() const { return items_; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    friend bool operator==(const BoundedList&, const BoundedList&) = default;

  private:
    std::vector<T> items_;
};

} // namespace qvl
