// soundgen OUT_DIR: renders every sound the game plays into OUT_DIR as WAV files.
#include <cstdio>
#include <exception>

#include "soundgen/clips.h"

int main(int argc, char** argv) {
  if (argc != 2 || argv[1][0] == '\0') {
    std::fprintf(stderr, "usage: soundgen OUT_DIR (the folder to write the game's sounds to)\n");
    return 2;
  }
  try {
    fv::soundgen::writeAllClips(argv[1]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "soundgen: %s\n", error.what());
    return 1;
  }
  return 0;
}
