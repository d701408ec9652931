#pragma once

namespace fv::sdl {

// Asks the C library to give large blocks (full-screen pictures and textures) straight back to
// the system when they are freed, instead of keeping them for later. Call once at start-up.
// Does nothing where the C library has no such setting.
void keepHeapSmall();

// Gives memory the C library holds free back to the system, e.g. after textures were evicted.
// Does nothing where the C library cannot.
void returnFreedMemory();

}  // namespace fv::sdl
