#pragma once

#include "app/options.h"
#include "app/session.h"
#include "platform/sdl/painter.h"

#include <set>
#include <string>
#include <vector>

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

// The pictures worth rasterising now, likeliest first: the view the player came from (going
// back is the commonest move), the walls the hall's arrows turn to, the other views one move
// away in the order of their buttons, then the held items' close-ups.
std::vector<sdl::PrefetchRequest> picturesAhead(Scene& scene, GameObject* view,
                                                GameObject* cameFrom = nullptr);

// The pictures a scene shows when it starts, as the saved states of `saved` (if any) would
// leave its marked objects, without running anything of it; then those it shows as its files
// have it, where they differ.
std::vector<sdl::PrefetchRequest> picturesOnLoad(Scene& scene,
                                                 const SaveStore::ObjectStates* saved);

// The pictures the main scene shows first, read from the scene the engine builds ahead for its
// switch and from the session's save: what a loading bar can rasterise ahead (as the next
// screen) while it runs.
std::vector<sdl::PrefetchRequest> mainScenePictures(Session& session);

// The clips a scene's sound sources play: those worth keeping decoded while it runs.
std::set<std::string> clipsOf(Scene& scene);

}  // namespace fv
