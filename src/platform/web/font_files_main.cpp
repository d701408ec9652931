// Prints the font files the game draws its words with, one a line, for the browser build to
// subset and package.
#include <iostream>

#include "app/screenshot.h"

int main() {
  std::cout << fv::gameFontPath().string() << "\n";
  return 0;
}
