// Saves progress keys "Gotk0", "Gotk1", ... one by one into the save folder given on the command
// line, going on after the last key already there, and after each save has returned writes the
// key's index on its own line to stdout. The kill test stops it with SIGKILL at random moments.
#include <cstdio>
#include <string>

#include "engine/log.h"
#include "save/save_store.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: save_killer SAVE_FOLDER\n");
    return 2;
  }
  fv::Log log;
  log.setSink([](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
  fv::SaveStore store(argv[1], log);
  long index = 0;
  while (store.hasKey("Gotk" + std::to_string(index))) ++index;
  for (;; ++index) {
    store.saveBool("Gotk" + std::to_string(index), true);
    if (store.writePending()) return 1;
    std::printf("%ld\n", index);
    std::fflush(stdout);
  }
}
