#pragma once
// The wizard's progress bar does not know how far the install is: each step
// moves it by 5, back and forth between 0 and 100.

namespace qvl {

class ProgressSweep {
  public:
    static constexpr int kMax = 100;
    static constexpr int kStep = 5;
    // One step; returns the new value.
    int Advance();
    void Reset() { value_ = 0; }
    int Value() const { return value_; }
    int Step() const { return step_; }

  private:
    int value_ = 0;
    int step_ = kStep;
};

} // namespace qvl
