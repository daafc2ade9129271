/*
 * A background thread walks the index in order and hashes each stored, undeflated file straight
 * from the program's memory view. It publishes a state per entry, which FoundWhole reads. Each
 * state starts unchecked and is written once with release order, so a reader that sees kWhole also
 * sees the finished hash. The destructor raises the stop flag and joins, and the thread notices it
 * between pieces.
 */
#include "packed/ahead_check.h"

#include "pellox/digests/sha256_stream.h"

namespace qvl::packed {

AheadCheck::AheadCheck(const ByteSource& program, const Index& index)
    : program_(program), index_(index),
      states_(std::make_unique<std::atomic<std::uint8_t>[]>(index.entries.size())) {
    // Relaxed stores are enough because the thread that reads them is created afterwards, which
    // orders them before it.
    for (std::size_t i = 0; i < index.entries.size(); ++i)
        states_[i].store(kUnchecked, std::memory_order_relaxed);
    if (program.View() != nullptr) thread_ = std::thread([this] { Run(); });
}

AheadCheck::~AheadCheck() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

bool AheadCheck::FoundWhole(std::size_t entry) const {
    return entry < index_.entries.size() &&
           states_[entry].load(std::memory_order_acquire) == kWhole;
}

void AheadCheck::Run() {
    const std::uint8_t* view = program_.View();
    const std::uint64_t total = program_.Size();
    constexpr std::size_t kPiece = 256 * 1024; // between two looks at the stop flag
    for (std::size_t i = 0; i < index_.entries.size() && !stop_; ++i) {
        const Entry& entry = index_.entries[i];
        if (entry.IsFolder() || entry.IsDeflated()) continue;
        // A stored file whose stored and full sizes differ, or whose range runs past the program's
        // end, is marked damaged without being hashed.
        if (entry.storedSize != entry.size || entry.offset > total ||
            entry.size > total - entry.offset) {
            states_[i].store(kDamaged, std::memory_order_release);
            continue;
        }
        pellox::Sha256Stream hash;
        for (std::uint64_t done = 0; done < entry.size && !stop_;) {
            const auto piece =
                static_cast<std::size_t>(entry.size - done < kPiece ? entry.size - done : kPiece);
            hash.update(view + entry.offset + done, piece);
            done += piece;
        }
        // A hash cut short by stop leaves its entry unchecked and finished_ unset.
        if (stop_) return;
        states_[i].store(hash.finish() == entry.sha256 ? kWhole : kDamaged,
                         std::memory_order_release);
    }
    if (!stop_) finished_.store(true, std::memory_order_release);
}

} // namespace qvl::packed
