// What the SDL backend's files share among themselves; nothing outside
// platform/sdl includes it.
#pragma once

#include <SDL.h>

namespace sdl {

// sdl_window.cpp: the game's one window, nullptr until OpenWindow made it.
SDL_Window* Window();
// Called by Exit: destroys the window, if there is one.
void CloseWindow();
// Called by Dispatch for every SDL_WINDOWEVENT, before any other use of it.
void OnWindowEvent(const SDL_WindowEvent& e);

// sdl_input.cpp: hands one SDL event to the core (keys, focus); called by
// HandleMessages for each event.
void Dispatch(const SDL_Event& e);

}  // namespace sdl
