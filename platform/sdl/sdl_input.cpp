// The keyboard and focus messages of the SDL backend: which SDL key is which
// of the platform's key codes, and which messages the core hears of.
#include "../backend.h"
#include "../platform.h"
#include "sdl_internal.h"

namespace {

// The platform's key code of an SDL key, by the layout's meaning of the key;
// 0 for keys the platform does not pass on.
int KeyCode(SDL_Keycode sym) {
  if (sym >= SDLK_a && sym <= SDLK_z) return KEY_A + static_cast<int>(sym - SDLK_a);
  if (sym == SDLK_ESCAPE) return KEY_ESCAPE;
  return 0;
}

}  // namespace

namespace sdl {

void Dispatch(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const int key = KeyCode(e.key.keysym.sym);
      if (key == 0) break;
      if (e.type == SDL_KEYDOWN)
        core::OnKeyDown(key, e.key.repeat != 0);
      else
        core::OnKeyUp(key);
      break;
    }
    case SDL_WINDOWEVENT:
      OnWindowEvent(e.window);
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        core::OnFocusChange();
      break;  // a close request leaves the window open and the game running
    default:
      break;
  }
}

}  // namespace sdl
