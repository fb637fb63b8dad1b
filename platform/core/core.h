// What the core offers the backends and the tests beyond platform.h: where
// Rand's numbers come from, the back buffer, and a fresh start.
#pragma once

namespace core {

class BackBuffer;

// Rand's numbers: the process's generator, unless a test supplies its own.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual void Seed(int seed) = 0;
  // A number from lo to hi, both included; lo <= hi.
  virtual int Draw(int lo, int hi) = 0;
};

// nullptr goes back to the process's generator.
void UseRandomSource(RandomSource* source);

// What the core's back buffer holds now; for the scripted backend and tests.
const BackBuffer& Screen();

// Back to the state of a fresh process: no title, no window, no timers,
// cleared counts and picture. For the scripted backend between runs.
void ResetForNewRun();

}  // namespace core
