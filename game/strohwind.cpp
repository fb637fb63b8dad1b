// Strohwind, the main program: start-up, the frame loop and the end.
#include <cstdio>
#include <string>

#include "game.h"

std::unique_ptr<TP> P;
int KeyTip = KEY_A;
int Bonus = -1;
TTimer FPS = nullptr;
int secs = 0;
int secs2 = 0;
int go = 0;

namespace {

const char* const kTitle = "Tandelcup #001 - Nebelfrist... [Projekt von Jorvald Kessmar]";

// The game cannot start: one line on stderr, and a non-zero exit.
[[noreturn]] void CannotStart(const char* what) {
  std::fprintf(stderr, "strohwind: %s: %s\n", what, PlatformError().c_str());
  EndProgram(1);
}

}  // namespace

void GameMain() {
  SetWindowTitle(kTitle);
  if (!Graphics(730, 220, 0, 60, 0)) CannotStart("cannot open the window");
  FPS = CreateTimer(60.0f);
  if (FPS == nullptr) CannotStart("cannot start the frame timer");
  SeedRnd(ClockMillis());
  P = std::make_unique<TP>();
  P->L = 1;
  P->GMaxP();
  P->GMaxZ(0.0f);

  for (;;) {
    Cls();
    WaitTimer(FPS);
    StatusDisplay();
    if (!FrameRules()) break;  // the time ran out: this frame is not shown
    Flip(0);
    if (KeyHit(KEY_ESCAPE) != 0) break;
  }

  if (go == 1) {
    Cls();
    DrawText("Zeit abgelaufen!", 0, 0);
    DrawText("Level: " + std::to_string(P->L), 0, 80);
    Flip(0);
    PauseMillis(1000);
  }
  EndProgram(0);
}
