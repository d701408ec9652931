#pragma once

#include "app/options.h"
#include "app/session.h"

namespace fv {

// Plays the game in the page's canvas. It starts the session, hands the frames to the browser
// and returns at once: the page asks for each frame (an animation frame while anything moves, a
// timer while the screen is still), and calls in when the page is hidden or shown, the back
// gesture is made, or the saves need writing to IndexedDB.
int runWeb(const Options& options, const SessionPaths& paths, Log& log);

}  // namespace fv
