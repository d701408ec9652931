// Opens the save folder given on the command line as the game does at start, writes one more
// key, and prints the store's log lines and then "keys N" to stdout. Tests run it as a child
// process on files that might crash whoever reads them.
#include <cstdio>
#include <string>

#include "engine/log.h"
#include "save/save_store.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: save_open SAVE_FOLDER\n");
    return 2;
  }
  fv::Log log;
  log.setSink([](const std::string& line) { std::printf("%s\n", line.c_str()); });
  fv::SaveStore store(argv[1], log);
  store.saveBool("Gotgamestart", true);
  std::printf("keys %zu\n", store.keys().size());
  return store.writePending() ? 1 : 0;
}
