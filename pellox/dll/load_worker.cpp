#include "workers.h"

#include <new>

namespace pellox::dll {
namespace {

class LoadWorker final : public Worker {
  public:
    LoadWorker(FileStream stream, std::shared_ptr<FileBuffer> buffer, std::uint64_t ticket)
        : stream_(std::move(stream)), buffer_(std::move(buffer)), ticket_(ticket) {}

    // One read of the whole byte count. Only a complete read makes the buffer
    // the loaded one; a short read drops it, so digests answer -3 until a new
    // load succeeds.
    void run() override {
        const std::size_t got = std::fread(buffer_->bytes.get(), 1, buffer_->size, stream_.get());
        stream_.reset();
        const bool complete = got == buffer_->size;
        if (complete) LibraryState::instance().publish(std::move(buffer_), ticket_);
        buffer_.reset();
        notify(kLoading, nullptr, complete ? 0u : 0xFFFFFFFFu);
    }

  private:
    FileStream stream_;
    std::shared_ptr<FileBuffer> buffer_;
    std::uint64_t ticket_;
};

} // namespace

std::unique_ptr<Worker> make_load_worker(FileStream stream, std::shared_ptr<FileBuffer> buffer,
                                         std::uint64_t ticket) {
    return std::unique_ptr<Worker>(new (std::nothrow)
                                       LoadWorker(std::move(stream), std::move(buffer), ticket));
}

} // namespace pellox::dll
