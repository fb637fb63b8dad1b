// What the game's unit tests share: fresh globals and a fresh recording
// platform for every test, the record as start-up builds it, and the
// recorded calls written out as text so that a wrong call shows in the diff.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "fresh_game.h"
#include "game.h"
#include "recording_platform.h"

// A record with every field given, for a case in the middle of a game.
inline void SetRecord(int L, float MomZ, float MaxZ, float MomP, float MaxP) {
  P = std::make_unique<TP>();
  P->L = L;
  P->MomZ = MomZ;
  P->MaxZ = MaxZ;
  P->MomP = MomP;
  P->MaxP = MaxP;
}

// One platform call as text, e.g. DrawText("Hauszustand:", 0, 130).
// Numbers are written with enough digits to tell any two floats apart.
inline std::string Show(const rec::Call& c) {
  static const char* const kNames[] = {"SetWindowTitle", "Graphics", "Cls",      "DrawText", "DrawRect",
                                       "DrawLine",       "Flip",     "KeyHit",   "CreateTimer", "WaitTimer",
                                       "SeedRnd",        "Rand",     "ClockMillis", "PauseMillis", "EndProgram"};
  std::ostringstream out;
  out.precision(9);
  out << kNames[static_cast<int>(c.op)] << "(";
  bool first = true;
  if (c.op == rec::Op::kText || c.op == rec::Op::kTitle) {
    out << '"' << c.text << '"';
    first = false;
  }
  for (double a : c.args) {
    out << (first ? "" : ", ") << a;
    first = false;
  }
  out << ")";
  return out.str();
}

// Every call recorded so far, as text. Rand shows its bounds and then the
// number it returned.
inline std::vector<std::string> RecordedCalls() {
  std::vector<std::string> out;
  for (const rec::Call& c : rec::Calls()) out.push_back(Show(c));
  return out;
}

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshGameGlobals();
    rec::Reset();
  }
  void TearDown() override {
    FreshGameGlobals();
    rec::Reset();
  }
};

// A record that notes each of its three rules as they are reached, to show
// that callers go through the record's own type, and what LU saw on entry.
class WatchedTP : public TP {
 public:
  int GMaxP() override {
    log.push_back("GMaxP");
    return TP::GMaxP();
  }
  int GMaxZ(float G) override {
    std::ostringstream s;
    s << "GMaxZ(" << G << ")";
    log.push_back(s.str());
    return TP::GMaxZ(G);
  }
  int LU() override {
    log.push_back("LU");
    MomP_at_LU = MomP;
    return TP::LU();
  }

  std::vector<std::string> log;
  float MomP_at_LU = -1000.0f;
};
