// A platform for the game's unit tests that draws nothing and records every
// call the game makes, in order; KeyHit answers from counts the test sets,
// Rand from draws the test queues, ClockMillis with kClockMillis. EndProgram
// throws rec::Ended, so that a test can run GameMain to its end.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform.h"

namespace rec {

enum class Op { kTitle, kGraphics, kCls, kText, kRect, kLine, kFlip, kKeyHit, kTimer, kWait, kSeed, kRand, kClock, kPause, kEnd };

struct Call {
  Op op;
  std::string text;          // DrawText, SetWindowTitle
  std::vector<double> args;  // the numbers passed, in order
};

// What ClockMillis returns, always: not 0, so that a seed taken from the
// clock differs from one that was never set.
constexpr int kClockMillis = 123456;

std::vector<Call>& Calls();
std::map<int, int>& KeyCounts();  // what KeyHit(key) returns next, then 0
std::deque<int>& Draws();         // what Rand returns, in order
void Reset();

struct Ended {
  int code;
};

std::vector<Call> Only(Op op);  // the recorded calls of one kind

}  // namespace rec
