// The process's entry on SDL2. Nothing of SDL is started here: the game's
// first statement runs at once, and SDL's video starts when the game calls
// Graphics (backend::OpenWindow), the timer thread with CreateTimer. The game
// ends the process itself (EndProgram); should GameMain return, the process
// ends as EndProgram(0) would end it.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include "../backend.h"
#include "../platform.h"

int main(int, char**) {
  SDL_SetMainReady();
  GameMain();
  backend::Exit(0);
}
