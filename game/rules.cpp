// The frame rules: what one frame does to the house, the clock and the game.
// Every duration here is a count of frames, never of milliseconds.
#include "game.h"

bool FrameRules() {
  if (KeyHit(KeyTip) != 0) P->MomP = P->MomP + 5.0f;  // a hit, at most one a frame
  if (secs > 25) {                                     // the damage ebbs every 26 frames
    P->MomP = P->MomP - 1.0f;
    secs = 0;
  }
  if (secs2 > 60) {  // a game second every 61 frames
    P->MomZ = P->MomZ + 1.0f;
    secs2 = 0;
  }
  if (P->MomP > P->MaxP) P->LU();  // the house falls
  if (P->MomP < 0.0f) P->MomP = 0.0f;
  if (P->MomZ >= P->MaxZ) {
    go = 1;
    return false;
  }
  secs = secs + 1;
  secs2 = secs2 + 1;
  return true;
}
