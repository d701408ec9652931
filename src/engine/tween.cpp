/*
 * Interpolates each running value from the game time elapsed since its start, hands it to the
 * tween's callback, and drops finished tweens.
 */
#include "engine/tween.h"

#include <algorithm>

namespace fv {

float applyEase(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::OutQuad:
      // Starts fast and slows towards the end: t = 0.5 gives 0.75.
      return t * (2.0f - t);
  }
  return t;
}

void TweenSystem::add(float from, float to, double duration, std::function<void(float)> apply,
                      double startTime, Ease ease) {
  tweens_.push_back(Tween{from, to, duration, startTime, ease, std::move(apply)});
}

void TweenSystem::advance(double now) {
  // Tweens added by an apply callback start on the next frame.
  auto current = std::move(tweens_);
  tweens_.clear();
  std::vector<Tween> keep;
  for (Tween& tw : current) {
    double elapsed = now - tw.start;
    // A zero or negative duration finishes at once, which also keeps the division below from
    // seeing zero.
    bool done = tw.duration <= 0 || elapsed >= tw.duration - 1e-9;
    float t = done ? 1.0f : static_cast<float>(elapsed / tw.duration);
    float v = done ? tw.to : tw.from + (tw.to - tw.from) * applyEase(tw.ease, t);
    tw.apply(v);
    if (!done) keep.push_back(std::move(tw));
  }
  // Tweens that callbacks added during the loop go after the survivors, so insertion order holds.
  for (Tween& tw : tweens_) keep.push_back(std::move(tw));
  tweens_ = std::move(keep);
}

}  // namespace fv
