#pragma once

#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/routine.h"

namespace fv {

// Fades a component of its own object in, one step a frame: transparent in its first frame,
// then `speed` more alpha each frame, never capped (above 1 draws opaque). The opening's text
// and the ending's picture fade this way, each at its own speed.
template <class Target>
class PerFrameFade : public Behaviour {
 public:
  // Takes the component's own colour and makes it transparent at once: the object may be drawn
  // before its first update (it was shown by a tap in this frame), and must not flash opaque.
  void start() override {
    Target* target = owner().template get<Target>();
    Color c = target->color();
    red = c.r;
    green = c.g;
    blue = c.b;
    target->setColor(Color{red, green, blue, 0});
  }

  void update() override {
    if (orikaesi) return;
    owner().template get<Target>()->setColor(Color{red, green, blue, alfa});
    alfa += speed;
  }

  void validate(std::vector<std::string>& problems) const override {
    if (!owner().template get<Target>())
      problems.push_back(std::string("needs ") + targetName_ + " on its own object");
  }

 protected:
  PerFrameFade(float step, const char* targetName) : speed(step), targetName_(targetName) {}

  // Waits a second, then stops the fade where it is. Nothing starts it.
  Routine orikaesiwait() {
    co_await seconds(1.0);
    orikaesi = true;
  }

 private:
  float alfa = 0;
  float speed;
  // The component's own colour, read at start.
  float red = 0;
  float green = 0;
  float blue = 0;
  // Stops the per-frame fade.
  bool orikaesi = false;
  const char* targetName_;
};

}  // namespace fv
