#pragma once

#include <cstdint>
#include <ostream>
#include <set>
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
  // The views of the main scene the run stood in, and the scenes it saw, by name.
  std::set<std::string> views;
  std::set<std::string> scenes;
  // The most progress keys the save held at one time, and how many it held at the start.
  std::size_t keysHeld = 0;
  std::size_t keysAtStart = 0;
  std::string failure;  // empty when every check held
};

// Taps random shown buttons across the whole game, with random waits, restarts and kills, and
// checks after every tap what the game promises: in the main scene exactly one view is shown,
// every switch tile shows one of its two objects, and every held item was recorded by its
// progress key.
// The run starts from whatever the save folder holds, so a save from any point of the game
// makes it start from there; such a run never answers yes when New Game asks to give it up.
MonkeyReport runMonkey(HeadlessHost& host, std::uint64_t taps, std::uint64_t seed,
                       std::ostream& progress);

// The report as lines for people and for the scripts that add up several runs: a summary, then
// "monkey: views visited N of M: Room1 Room2 ...", "monkey: scenes seen: ..." and
// "monkey: keys held at most N (M at the start)".
void printMonkeyReport(const MonkeyReport& r, std::uint64_t seed, std::ostream& out);

}  // namespace fv
