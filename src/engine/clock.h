#pragma once

#include <chrono>

namespace fv {

// Where game time comes from. The engine asks once per frame how long the frame lasted.
class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since the previous call (the first call returns the first frame's length).
  virtual double frameSeconds() = 0;
};

// Fixed steps of 1/60 s: headless runs and scripts are exact and repeatable.
class FixedClock : public Clock {
 public:
  explicit FixedClock(double step = 1.0 / 60.0) : step_(step) {}
  double frameSeconds() override { return step_; }

 private:
  double step_;
};

// Real time in a window, with long pauses (a debugger, the app in the background) cut short so
// that the game does not jump ahead.
class RealClock : public Clock {
 public:
  double frameSeconds() override {
    auto now = std::chrono::steady_clock::now();
    if (!started_) {
      started_ = true;
      last_ = now;
      return 1.0 / 60.0;
    }
    double s = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return s > 0.25 ? 0.25 : s;
  }

 private:
  bool started_ = false;
  std::chrono::steady_clock::time_point last_;
};

}  // namespace fv
