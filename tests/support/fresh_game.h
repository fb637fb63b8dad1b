// The game's globals as a new process has them, for tests that run the game,
// or a part of it, more than once in one process.
#pragma once

#include "game.h"

inline void FreshGameGlobals() {
  P.reset();
  KeyTip = KEY_A;
  Bonus = -1;
  FPS = nullptr;
  secs = 0;
  secs2 = 0;
  go = 0;
}
