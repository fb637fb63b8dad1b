// What a backend supplies to the core, and the events it hands back. A
// backend is chosen by the build's list of objects (sdl for the game,
// scripted for the tests); it holds no rule of its own: it moves messages,
// pixels and time, and the core decides what they mean.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace backend {

// Called by Graphics once. Opens a window with a client area of width x
// height pixels, centred, titled, fixed in size, cleared to black and shown.
// On failure returns false with a one-line reason in error.
bool OpenWindow(const std::string& title, int width, int height, std::string& error);

// Called by WaitTimer with wait true: blocks until at least one message has
// arrived since the previous call, then hands every pending message to the
// core (core::OnKeyDown ... core::OnTick) and returns. Called by KeyHit with
// wait false: hands over what is pending and returns at once.
void HandleMessages(bool wait);

// Called by Flip: shows width x height pixels, 0xAARRGGBB, row by row.
// unchanged: the core knows that they equal those of the previous Present
// (the same drawing calls since the same Cls), so a backend that kept what
// it showed need send nothing.
void Present(const std::uint32_t* pixels, int width, int height, bool unchanged);

// Called by CreateTimer: starts a tick source for timer slot, ticking every
// period_ms from now (first tick one period later, no drift), each tick
// delivered as a message that HandleMessages hands to core::OnTick(slot).
bool StartTicks(int slot, int period_ms, std::string& error);

// The system's millisecond counter. Called by ClockMillis.
std::int64_t Millis();

// Called by PauseMillis with ms >= 0: sleeps, handling no message.
void Sleep(int ms);

// Called by EndProgram: stops the tick sources, closes the window, ends the
// process with the exit code.
[[noreturn]] void Exit(int code);

}  // namespace backend

namespace core {

// Called by the backend from HandleMessages, on the game's thread, once per
// message and in the order the messages arrived.
//
// place names the physical key, a number from 0 to 511 that the backend gives
// each key of the keyboard whatever its layout (SDL's scancode); key is what
// the key means in the layout active at the down: one of the platform's key
// codes (KEY_ESCAPE, KEY_A..KEY_Z), or 0 for a key that means none of them.
void OnKeyDown(int place, int key, bool repeat);
void OnKeyUp(int place);
// The window was deactivated in favour of another application.
void OnFocusLost();
// The window was activated from another application. held: the places of the
// keys that are down as it gets the focus (the system may hand their next
// downs to the window as new ones).
void OnFocusGained(const std::vector<int>& held);
// One tick of the timer in slot.
void OnTick(int slot);

}  // namespace core
