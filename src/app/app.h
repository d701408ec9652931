#pragma once

namespace fv {

// Runs the game from the command line: a window, a headless script run, or the content check.
int runApp(int argc, char** argv);

}  // namespace fv
