// A platform for the game's unit tests that draws nothing and records every
// call the game makes, in order; KeyHit answers from counts the test sets,
// Rand from draws the test queues.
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

std::vector<Call>& Calls();
std::map<int, int>& KeyCounts();  // what KeyHit(key) returns next, then 0
std::deque<int>& Draws();         // what Rand returns, in order
void Reset();

std::vector<Call> Only(Op op);  // the recorded calls of one kind

}  // namespace rec
