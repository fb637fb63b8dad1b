#include "keyboard.h"

#include <climits>

namespace core {

void KeyCounts::Down(int key, bool repeat) {
  if (!Valid(key) || repeat || held_[key]) return;
  held_[key] = true;
  if (presses_[key] < INT_MAX) ++presses_[key];
}

void KeyCounts::Up(int key) {
  if (Valid(key)) held_[key] = false;
}

void KeyCounts::ClearAll() {
  presses_.fill(0);
  held_.fill(false);
}

int KeyCounts::Take(int key) {
  if (!Valid(key)) return 0;
  const int n = presses_[key];
  presses_[key] = 0;
  return n;
}

}  // namespace core
