// The game's globals as a new process has them, and the record of level 1,
// for tests and benchmarks that run the game, or a part of it, more than once
// in one process.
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

// The record of level 1 as start-up leaves it: strength 100, limit 50.
inline void StartUpRecord() {
  P = std::make_unique<TP>();
  P->L = 1;
  P->GMaxP();
  P->GMaxZ(0.0f);
}
