#pragma once

#include "app/options.h"
#include "app/session.h"
#include "platform/sdl/painter.h"

namespace fv {

// Plays the game in a real window: draws only when something changed, sleeps on events while
// the screen is still, and saves when the app closes or goes to the background.
int runWindow(const Options& options, const SessionPaths& paths, Log& log);

// What the back key taps in the main scene: the close button of the topmost open overlay that
// has one, otherwise the menu button. Null when there is neither.
GameObject* backKeyTarget(Engine& engine);

// The pictures below an object (shown or not) at their size on the canvas, for rasterising
// them before they are needed.
struct PictureNeed {
  std::string picture;
  Vec2 canvasSize;
};
void picturesBelow(const GameObject& object, std::vector<PictureNeed>& out);

// The shown view of the main scene, or null.
GameObject* currentView(Scene& scene);

// The pictures worth rasterising now: the views one move away and the held items' close-ups.
std::vector<sdl::PrefetchRequest> picturesAhead(Scene& scene, GameObject* view);

}  // namespace fv
