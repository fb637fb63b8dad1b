/*
 * A fake platform that records each call, in order, as a `Call` in one file-local vector, with its
 * kind, text and numbers widened to double. `KeyHit` consumes counts from a map the test fills,
 * and `Rand` pops values from a queue the test fills. `CreateTimer` hands out one fixed marker,
 * and `EndProgram` throws instead of exiting. Tests read the record through `Calls` and `Only`,
 * and `Reset` empties all three stores between runs.
 */
#include "recording_platform.h"

#include <stdexcept>

namespace rec {
namespace {
std::vector<Call> calls;
std::map<int, int> key_counts;
std::deque<int> draws;
// A fixed non-null marker returned by `CreateTimer`. `WaitTimer` ignores its argument and always
// reports one tick.
Timer* const kTimer = reinterpret_cast<Timer*>(16);  // never dereferenced
std::string no_error;

void Record(Op op, std::vector<double> args, std::string text = {}) {
  calls.push_back(Call{op, std::move(text), std::move(args)});
}
}  // namespace

std::vector<Call>& Calls() { return calls; }
std::map<int, int>& KeyCounts() { return key_counts; }
std::deque<int>& Draws() { return draws; }

void Reset() {
  calls.clear();
  key_counts.clear();
  draws.clear();
}

// Copies the matching calls in their recorded order. The result is empty if none match.
std::vector<Call> Only(Op op) {
  std::vector<Call> out;
  for (const Call& c : calls)
    if (c.op == op) out.push_back(c);
  return out;
}

}  // namespace rec

using rec::Op;
using rec::Record;

void SetWindowTitle(const std::string& title) { Record(Op::kTitle, {}, title); }
bool Graphics(int w, int h, int depth, int hertz, int flags) {
  Record(Op::kGraphics, {double(w), double(h), double(depth), double(hertz), double(flags)});
  return true;
}
const std::string& PlatformError() { return rec::no_error; }
void Cls() { Record(Op::kCls, {}); }
void DrawText(const std::string& t, float x, float y) { Record(Op::kText, {x, y}, t); }
void DrawRect(float x, float y, float w, float h) { Record(Op::kRect, {x, y, w, h}); }
void DrawLine(float x, float y, float x2, float y2, int last) { Record(Op::kLine, {x, y, x2, y2, double(last)}); }
void Flip(int sync) { Record(Op::kFlip, {double(sync)}); }
// The key is recorded even when no count is set. A stored count is returned once and then erased,
// so a count of 3 answers 3 and then 0.
int KeyHit(int key) {
  Record(Op::kKeyHit, {double(key)});
  auto it = rec::key_counts.find(key);
  if (it == rec::key_counts.end()) return 0;
  const int n = it->second;
  rec::key_counts.erase(it);
  return n;
}
TTimer CreateTimer(float hertz) {
  Record(Op::kTimer, {hertz});
  return rec::kTimer;
}
int WaitTimer(TTimer) {
  Record(Op::kWait, {});
  return 1;
}
void SeedRnd(int seed) { Record(Op::kSeed, {double(seed)}); }
int Rand(int lo, int hi) {
  // An unplanned draw fails the test loudly rather than producing an arbitrary number.
  if (rec::draws.empty()) throw std::logic_error("Rand called with no draw queued");
  const int r = rec::draws.front();
  rec::draws.pop_front();
  // Recorded after the pop, so the record holds the bounds and the value returned.
  Record(Op::kRand, {double(lo), double(hi), double(r)});
  return r;
}
int ClockMillis() {
  Record(Op::kClock, {});
  return rec::kClockMillis;
}
void PauseMillis(int ms) { Record(Op::kPause, {double(ms)}); }
void EndProgram(int code) {
  Record(Op::kEnd, {double(code)});
  // The call is recorded before the throw. Throwing `Ended` unwinds the game back to the test with
  // the exit code, instead of ending the process.
  throw rec::Ended{code};
}
