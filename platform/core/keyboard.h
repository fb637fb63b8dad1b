// Press counting per key code, as KeyHit reports it. A press belongs to the
// key code that the key meant when it went down; whether a key is up or down
// is kept per physical key (its place), so that a key's meaning changing
// while it is held (a switch of layouts) neither counts a press nor leaves a
// key held for ever.
#pragma once

#include <array>

namespace core {

class KeyCounts {
 public:
  static constexpr int kCodes = 256;   // key codes: KEY_A..KEY_Z, KEY_ESCAPE
  static constexpr int kPlaces = 512;  // physical keys, numbered by the backend

  // The key at place went down, meaning key (0: no key code of ours). A press
  // of key is a down of a place held as up, unless it is flagged as an
  // automatic repeat; a down or repeat of a place held as down counts nothing.
  // Either way the place is held as down from now on.
  void Down(int place, int key, bool repeat);
  void Up(int place);
  // Counts and held keys are forgotten: on opening the window and on every
  // focus change (the system sends the ups of held keys to the window that
  // has the focus, which is then not ours).
  void ClearAll();
  // A key already down, as the window gets the focus: its downs are no press
  // until it has gone up.
  void Hold(int place);
  // The presses of key since its previous Take, then 0 for that key alone.
  int Take(int key);

 private:
  static bool ValidCode(int key) { return key >= 0 && key < kCodes; }
  static bool ValidPlace(int place) { return place >= 0 && place < kPlaces; }

  std::array<int, kCodes> presses_{};
  std::array<bool, kPlaces> held_{};
};

}  // namespace core
