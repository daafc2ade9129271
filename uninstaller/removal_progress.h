#pragma once
// How far a removal is, as its bar shows it: the steps done of the steps known,
// in percent. An update removed on the way adds its own steps once it is
// reached, so the share done may shrink for a moment; the bar never moves back.

#include <cstddef>

namespace qvl::uninstaller {

class RemovalProgress {
  public:
    static constexpr int kFull = 100;

    // More steps to come: a plan's, when its removal starts.
    void Expect(std::size_t steps);
    void Step();
    // Everything is done: the bar stands at its end.
    void Finish();
    int Percent() const { return percent_; }

  private:
    void Update();

    std::size_t done_ = 0, total_ = 0;
    int percent_ = 0;
};

} // namespace qvl::uninstaller
