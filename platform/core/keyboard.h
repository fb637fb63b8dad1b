// Press counting per key code, as KeyHit reports it.
#pragma once

#include <array>

namespace core {

class KeyCounts {
 public:
  static constexpr int kCodes = 256;

  // A key went down. A press is a down of a key held as up, so an automatic
  // repeat, flagged or not, counts nothing.
  void Down(int key, bool repeat);
  void Up(int key);
  // Counts and held keys are forgotten: on opening the window and on every
  // focus change (the system sends the ups of held keys to the window that
  // loses the focus, not to ours).
  void ClearAll();
  // The presses of key since its previous Take, then 0 for that key alone.
  int Take(int key);

 private:
  static bool Valid(int key) { return key >= 0 && key < kCodes; }

  std::array<int, kCodes> presses_{};
  std::array<bool, kCodes> held_{};
};

}  // namespace core
