// The house and level record and its three rules.
#include "game.h"

#include <string>

namespace {

// What every fifth level grants, by the value of Bonus.
const char* const kBonusMessage[3] = {
    "Bonus erhalten: +25s Zeit",                       // 25 more game seconds
    "Bonus erhalten: Das Haus hat schon 50% Schaden",  // half destroyed
    "Bonus erhalten: Das Haus wurde instabil gebaut",  // strength 75 x L
};

}  // namespace

TP::TP() : L(0), MomZ(0.0f), MaxZ(0.0f), MomP(0.0f), MaxP(0.0f) {}

int TP::GMaxP() {
  if (Bonus == 2) {
    MaxP = static_cast<float>(L * 75);
    Bonus = -1;
  } else {
    MaxP = static_cast<float>(L * 100);
  }
  return 0;
}

int TP::GMaxZ(float G) {
  MaxZ = G + static_cast<float>(50 / L);
  return 0;
}

int TP::LU() {
  L = L + 1;
  if (L % 5 == 0) {
    Bonus = Rand(0, 2);
    if (Bonus >= 0 && Bonus <= 2) {
      DrawText(kBonusMessage[Bonus], 0, 160);
      Flip(0);
      PauseMillis(1000);
    }
  }
  GMaxP();
  if (Bonus == 0) {
    GMaxZ((MaxZ + 25.0f) - MomZ);
    Bonus = -1;
  } else {
    GMaxZ(MaxZ - MomZ);
  }
  MomZ = 0.0f;
  if (Bonus == 1) {
    MomP = static_cast<float>(L * 50);
    Bonus = -1;
  } else {
    MomP = 0.0f;
  }
  KeyTip = Rand(KEY_A, KEY_Z);
  return 0;
}
