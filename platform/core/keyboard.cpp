/*
 * Counts presses per key code and keeps a held flag per place; Take hands a count out and zeroes
 * it.
 */
#include "keyboard.h"

#include <climits>

namespace core {

void KeyCounts::Down(int place, int key, bool repeat) {
  if (!ValidPlace(place)) return;
  const bool was_held = held_[place];
  held_[place] = true;
  // The place is held before these checks, so even a repeat or unknown key keeps later downs
  // uncounted until Up.
  if (was_held || repeat || !ValidCode(key) || key == 0) return;
  // Saturates rather than wrapping when presses are never taken.
  if (presses_[key] < INT_MAX) ++presses_[key];
}

void KeyCounts::Up(int place) {
  if (ValidPlace(place)) held_[place] = false;
}

void KeyCounts::ClearAll() {
  presses_.fill(0);
  held_.fill(false);
}

void KeyCounts::Hold(int place) {
  if (ValidPlace(place)) held_[place] = true;
}

int KeyCounts::Take(int key) {
  if (!ValidCode(key)) return 0;
  const int n = presses_[key];
  presses_[key] = 0;
  return n;
}

}  // namespace core
