#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "app/headless_host.h"

namespace fv {

// What a monkey run did and found.
struct MonkeyReport {
  std::uint64_t taps = 0;
  std::uint64_t restarts = 0;
  std::uint64_t crashes = 0;
  std::uint64_t framesWaited = 0;
  std::uint64_t scenesSeen = 0;
  std::uint64_t adsClosed = 0;
  std::string failure;  // empty when every check held
};

// Taps random shown buttons across the whole game, with random waits, restarts and kills, and
// checks after every tap what the game promises: in the main scene exactly one view is shown,
// every switch tile shows one of its two objects, and every held item was recorded by its
// progress key.
MonkeyReport runMonkey(HeadlessHost& host, std::uint64_t taps, std::uint64_t seed,
                       std::ostream& progress);

}  // namespace fv
