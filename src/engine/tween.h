#pragma once

#include <functional>
#include <vector>

namespace fv {

// Easing curves for value tweens, t in [0, 1].
enum class Ease { Linear, OutQuad };
float applyEase(Ease ease, float t);

// Value tweens: a float animated from one value to another over a duration, applied once per
// frame. The final frame applies the target exactly.
class TweenSystem {
 public:
  // The default easing, as a tween library gives it when a caller names none.
  static constexpr Ease kDefaultEase = Ease::OutQuad;

  void add(float from, float to, double duration, std::function<void(float)> apply,
           double startTime, Ease ease = kDefaultEase);
  // Applies every tween at game time `now`, dropping those that finished.
  void advance(double now);
  void clear() { tweens_.clear(); }
  bool empty() const { return tweens_.empty(); }

 private:
  struct Tween {
    float from, to;
    double duration, start;
    Ease ease;
    std::function<void(float)> apply;
  };
  std::vector<Tween> tweens_;
};

}  // namespace fv
