/* The smallest SDL2 program that does what the game's window does at start-up: a floor to
 * measure the game against. It opens a window of the game's size with the game's flags and
 * renderer, presents one frame of the bar colour, then sleeps on events until it is closed.
 * With --spin it redraws every frame instead, at most 60 a second, for the contrast.
 *
 * With FV_TRACE set it prints the game's trace lines to stderr:
 * "trace: <ms since start> window" and "trace: <ms> frame N". */
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static Uint64 start_counter;
static int tracing;

static void trace(const char* event) {
  if (!tracing) return;
  const double ms = (double)(SDL_GetPerformanceCounter() - start_counter) * 1000.0 /
                    (double)SDL_GetPerformanceFrequency();
  fprintf(stderr, "trace: %.1f %s\n", ms, event);
}

static void present(SDL_Renderer* renderer, unsigned long* frames) {
  char line[64];
  SDL_SetRenderDrawColor(renderer, 0x1d, 0x2b, 0x53, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  ++*frames;
  snprintf(line, sizeof line, "frame %lu", *frames);
  trace(line);
}

int main(int argc, char** argv) {
  int spin = 0;
  int width = 450;
  int height = 800;
  SDL_Window* window;
  SDL_Renderer* renderer;
  SDL_RendererInfo info;
  unsigned long frames = 0;
  int running = 1;

  start_counter = SDL_GetPerformanceCounter();
  tracing = getenv("FV_TRACE") != NULL;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--spin") == 0) {
      spin = 1;
    } else if (strcmp(argv[i], "--window") == 0 && i + 1 < argc &&
               sscanf(argv[i + 1], "%dx%d", &width, &height) == 2 && width > 0 && height > 0) {
      ++i;
    } else {
      fprintf(stderr, "usage: %s [--spin] [--window WxH]\n", argv[0]);
      return 2;
    }
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    fprintf(stderr, "minimal_sdl: cannot start video: %s\n", SDL_GetError());
    return 1;
  }
  window = SDL_CreateWindow("minimal_sdl", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
  if (!window) {
    fprintf(stderr, "minimal_sdl: cannot open the window: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    fprintf(stderr, "minimal_sdl: cannot create a renderer: %s\n", SDL_GetError());
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 1;
  }
  if (SDL_GetRendererInfo(renderer, &info) == 0 && info.name)
    fprintf(stderr, "minimal_sdl: renderer %s\n", info.name);
  trace("window");
  present(renderer, &frames);

  while (running) {
    SDL_Event event;
    if (spin) {
      /* Vsync paces the loop where the driver has it; the delay caps it at 60 where not. */
      const Uint64 begun = SDL_GetTicks64();
      while (SDL_PollEvent(&event))
        if (event.type == SDL_QUIT) running = 0;
      if (!running) break;
      present(renderer, &frames);
      const Uint64 spent = SDL_GetTicks64() - begun;
      if (spent < 16) SDL_Delay((Uint32)(16 - spent));
      continue;
    }
    if (!SDL_WaitEvent(&event)) break;
    if (event.type == SDL_QUIT) {
      running = 0;
    } else if (event.type == SDL_WINDOWEVENT &&
               (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
      present(renderer, &frames);
    }
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
