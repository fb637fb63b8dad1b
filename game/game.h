// Strohwind: the wolf blows down the Borstlinge's houses. The game's globals,
// its one record and its steps, shared by the sources of game/.
#pragma once

#include <memory>

#include "../platform/platform.h"

// The house and level being played. One instance, P.
class TP {
 public:
  TP();  // every field 0
  virtual ~TP() = default;

  // MaxP from L and Bonus: L x 75 with the bonus 2 (which it then clears),
  // else L x 100. Called at start-up and by LU. Returns 0.
  virtual int GMaxP();
  // MaxZ becomes G + 50 / L (integer division); G is the time, in game
  // seconds, carried into the new limit. Called at start-up and by LU.
  // Returns 0.
  virtual int GMaxZ(float G);
  // The level-up. Called by the frame rules in the frame in which the house
  // falls. On every fifth level it shows a bonus message and pauses 1000 ms.
  // Returns 0.
  virtual int LU();

  int L;       // level, from 1
  float MomZ;  // game seconds used in this level
  float MaxZ;  // time limit of this level, in game seconds
  float MomP;  // damage done to the house
  float MaxP;  // strength of the house: it falls when MomP exceeds it
};

extern std::unique_ptr<TP> P;  // created at start-up, kept to the end
extern int KeyTip;             // key code of the letter to hit, KEY_A..KEY_Z
extern int Bonus;              // -1 none; 0, 1 or 2 only while LU runs
extern TTimer FPS;             // the frame timer
extern int secs;               // frames towards the next damage decay step
extern int secs2;              // frames towards the next game second
extern int go;                 // 1 once a level's time ran out

// The status texts and the bar, from P and KeyTip. Called once a frame,
// after WaitTimer and before the frame rules. Changes nothing.
void StatusDisplay();

// One frame of the game: the hit, the damage decay, the game clock, the
// fall of the house, the clamp and the time-out. Called once a frame after
// the status display. Returns false on the time-out (go is then 1): the
// frame ends there, with no Flip.
bool FrameRules();

// The bar: the outline of 104 x 8 at (x, y) and, inside it, MomV pixels
// filled. Called by the status display. Returns 0.
int FB(int x, int y, float MomV);
// An outlined rectangle from (x, y) to (x + w, y + h): four lines. Returns 0.
int DUR(int x, int y, int w, int h);
// A line from (x, y) to (x2, y2), its end pixel included. Returns 0.
int DL(int x, int y, int x2, int y2);
