// The process's entry on SDL2: the platform is up before the game's first
// statement runs.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include "../backend.h"
#include "../platform.h"

int main(int, char**) {
  SDL_SetMainReady();
  GameMain();
  backend::Exit(0);
}
