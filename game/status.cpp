// The status display and the bar drawn in every frame.
#include <string>

#include "game.h"

namespace {

// A whole-numbered game value (a Float) as the text shows it: truncated.
std::string Whole(float v) { return std::to_string(static_cast<int>(v)); }

}  // namespace

void StatusDisplay() {
  const float level = static_cast<float>(P->L);
  const float house = P->MaxP / level - P->MomP / level;  // 0..100 of the house left
  DrawText("Maerchen: Strohwind (Gebr. Quendler)", 0, 0);
  DrawText("Du bist der Wolf und versuchst die Haeuser der Borstlinge zu zerstoeren, indem du pustest", 0, 30);
  DrawText("Aufgabe: Puste indem du die Taste [" + std::string(1, static_cast<char>(KeyTip)) + "] antippst", 0, 60);
  DrawText("Level " + std::to_string(P->L) + " (Zeit: " + Whole(P->MomZ) + "s von " + Whole(P->MaxZ) + "s)", 0, 100);
  DrawText("Hauszustand:", 0, 130);
  FB(150, 133, house);
  DrawText(Whole(house) + "% (Zerstoert: " + Whole(P->MomP) + "/" + Whole(P->MaxP) + ")", 260, 130);
  DrawText("[ESC] zum beenden", 0, 200);
}

int FB(int x, int y, float MomV) {
  DUR(x, y, 104, 8);
  DrawRect(static_cast<float>(x + 2), static_cast<float>(y + 2), MomV, 5.0f);
  return 0;
}

int DUR(int x, int y, int w, int h) {
  DL(x, y, x + w, y);          // top
  DL(x, y, x, y + h);          // left
  DL(x, y + h, x + w, y + h);  // lower
  DL(x + w, y, x + w, y + h);  // right
  return 0;
}

int DL(int x, int y, int x2, int y2) {
  DrawLine(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x2), static_cast<float>(y2), 1);
  return 0;
}
