// What the SDL backend's files share among themselves; nothing outside
// platform/sdl includes it.
#pragma once

#include <SDL.h>

#include <chrono>

struct _XDisplay;  // Xlib's Display

namespace sdl {

// sdl_window.cpp: the game's one window, nullptr until OpenWindow made it.
SDL_Window* Window();
// The X connection on which the window's events come, while the window is
// open on X11; nullptr elsewhere (Wayland).
_XDisplay* XDisplay();
// Called by HandleMessages before it pumps SDL's events without waiting:
// true only when it knows that a pump would find nothing (SDL's queue is
// empty, and so are Xlib's and the X connection's), which on X11 saves the
// half dozen reads of the socket a pump makes. Never true on other displays.
bool NothingPending();
// Called by HandleMessages to wait, when NothingPending: blocks until the X
// connection has something to read or timeout is over, to the nanosecond.
// false, at once, where the display is not X11's: SDL must wait there.
bool WaitOnConnection(std::chrono::nanoseconds timeout);
// Called by Exit: destroys the window, if there is one.
void CloseWindow();
// Called by Dispatch for every SDL_WINDOWEVENT, before any other use of it.
void OnWindowEvent(const SDL_WindowEvent& e);

// sdl_input.cpp: hands one SDL event to the core (keys, focus); called by
// HandleMessages for each event.
void Dispatch(const SDL_Event& e);

}  // namespace sdl
