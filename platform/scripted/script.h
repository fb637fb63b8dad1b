// The tests' backend: a virtual clock that never sleeps, window messages
// scheduled at virtual times, every Flip handed to the test, and the numbers
// that Rand draws supplied by the test. Time stands still until the game
// waits: WaitTimer moves it on to the next message, PauseMillis by its length.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace core {
class BackBuffer;
}

namespace script {

// Thrown by EndProgram, so that a test gets the exit code back.
struct Ended {
  int code;
};

// A fresh run at virtual time 0: nothing scheduled, no window, no timer, no
// hooks, no draws supplied, the core as in a new process.
void Reset();

// Messages, delivered at the first handling of messages at or after their
// time, in the order of their times (and of scheduling, at equal times).
void KeyDown(std::int64_t at_ms, int key);
void KeyRepeat(std::int64_t at_ms, int key);  // an automatic repeat of a held key
void KeyUp(std::int64_t at_ms, int key);
void Press(std::int64_t at_ms, int key);  // down and up at the same time
void FocusLost(std::int64_t at_ms);
void FocusGained(std::int64_t at_ms);
// The focus comes back while the keys held are down (pressed before, or in
// the other application); a key's place is its key code here.
void FocusGained(std::int64_t at_ms, const std::vector<int>& held);
void CloseRequest(std::int64_t at_ms);  // the close box, the system menu or Alt+F4

// Makes every later Graphics, or CreateTimer, fail with that reason.
void FailWindow(const std::string& reason);
void FailTimers(const std::string& reason);

// What Rand returns: f(lo, hi). Without it Rand throws std::logic_error.
void SupplyDraws(std::function<int(int lo, int hi)> f);
struct RandCall {
  int lo, hi, result;
};
const std::vector<RandCall>& RandCalls();

// Called at every Flip with the virtual time and the picture shown.
void OnPresent(std::function<void(std::int64_t now_ms, const core::BackBuffer& picture)> hook);
// Called each time WaitTimer waits for a message, before it does.
void OnWait(std::function<void()> hook);

// Runs the game's entry to its end; returns the exit code.
int RunGame();

std::int64_t Now();
int Presents();  // Flips so far
// Whether the core told the last Flip's present that the picture was the
// previous one again.
bool LastPresentUnchanged();
bool WindowOpen();
const std::string& WindowTitle();

}  // namespace script
