// The SDL backend's reading of SDL's messages, against a real SDL on a real
// X server: the window is opened by Graphics, the messages are pushed into
// SDL's queue as SDL would post them, and KeyHit tells what the core made of
// them. test_sdl_events.sh runs it in an Xvfb of its own whose keymap has the
// layouts us, fr and ru, in that order.
// GoogleTest before X11's headers, whose macros (None, Bool) clash with it.
// clang-format off
#include <gtest/gtest.h>
#include <SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
// clang-format on

#include <chrono>
#include <thread>

#include "platform.h"
#include "sdl_internal.h"

namespace {

constexpr int kUs = 0, kFr = 1, kRu = 2;  // the layout groups

Display* XDisplay() {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(sdl::Window(), &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  return info.info.x11.display;
}

// Polls done() every 5 ms, handling the window's messages, for up to 10 s.
template <typename F>
bool WaitFor(F done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    KeyHit(0);
  }
  return true;
}

void PushKey(Uint32 type, SDL_Scancode scancode, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.windowID = SDL_GetWindowID(sdl::Window());
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.scancode = scancode;
  e.key.keysym.sym = SDL_GetKeyFromScancode(scancode);  // what SDL itself would put there
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}
void Down(SDL_Scancode s) { PushKey(SDL_KEYDOWN, s); }
void Repeat(SDL_Scancode s) { PushKey(SDL_KEYDOWN, s, true); }
void Up(SDL_Scancode s) { PushKey(SDL_KEYUP, s); }
void Press(SDL_Scancode s) {
  Down(s);
  Up(s);
}

void PushWindowEvent(SDL_WindowEventID what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = SDL_GetWindowID(sdl::Window());
  e.window.event = what;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

class SdlEvents : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SetWindowTitle("sdl events");
    ASSERT_TRUE(Graphics(730, 220, 0, 60, 0)) << PlatformError();
    ASSERT_NE(XDisplay(), nullptr) << "SDL does not run on X11";
    // Without a window manager the window takes the focus as it is shown; that
    // message must be handled before any test's own.
    ASSERT_TRUE(WaitFor([] { return (SDL_GetWindowFlags(sdl::Window()) & SDL_WINDOW_INPUT_FOCUS) != 0; }))
        << "the window never got the focus";
  }

  // Every key up and every count read: each test starts from no key down.
  void SetUp() override {
    ASSERT_NE(sdl::Window(), nullptr) << "the window did not open";
    LockGroup(kUs);
    for (int s = 0; s < SDL_NUM_SCANCODES; ++s) Up(static_cast<SDL_Scancode>(s));
    KeyHit(0);
    for (int k = 0; k < 256; ++k) KeyHit(k);
  }

  static void LockGroup(int group) {
    Display* display = XDisplay();
    ASSERT_NE(XkbLockGroup(display, XkbUseCoreKbd, static_cast<unsigned>(group)), 0);
    XSync(display, False);
    ASSERT_TRUE(WaitFor([&] {
      XkbStateRec state{};
      return XkbGetState(display, XkbUseCoreKbd, &state) == Success && state.group == group;
    })) << "layout group "
        << group << " was not locked";
  }
};

TEST_F(SdlEvents, ADownOfAKeyUpIsAPressAndARepeatIsNone) {
  Down(SDL_SCANCODE_A);
  for (int i = 0; i < 3; ++i) Repeat(SDL_SCANCODE_A);
  Up(SDL_SCANCODE_A);
  Repeat(SDL_SCANCODE_B);  // a repeat without a down before it
  EXPECT_EQ(KeyHit(KEY_A), 1);
  EXPECT_EQ(KeyHit(KEY_B), 0);
  Press(SDL_SCANCODE_A);
  Press(SDL_SCANCODE_A);
  EXPECT_EQ(KeyHit(KEY_A), 2);
}

TEST_F(SdlEvents, FocusLostAndGainedClearTheCountsAndTheHeldKeys) {
  for (SDL_WindowEventID change : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}) {
    SCOPED_TRACE(change == SDL_WINDOWEVENT_FOCUS_LOST ? "focus lost" : "focus gained");
    Press(SDL_SCANCODE_A);
    Down(SDL_SCANCODE_B);  // held over the change; its up goes to the other window
    PushWindowEvent(change);
    Down(SDL_SCANCODE_B);  // the next down the system sends
    EXPECT_EQ(KeyHit(KEY_A), 0) << "a press before the change is cleared";
    EXPECT_EQ(KeyHit(KEY_B), 1) << "a key held over the change counts as up after it";
    Up(SDL_SCANCODE_B);
  }
}

// A key goes down while another window has the focus and is still down as
// the focus comes back (a real focus change, on SDL's own connection). The
// system hands it to the window as a new down: it is no press until it has
// been released, and then the next down is one, although SDL drops that
// release (it held the key as up).
TEST_F(SdlEvents, AKeyDownAsTheFocusComesIsNoPressUntilReleased) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  ASSERT_TRUE(SDL_GetWindowWMInfo(sdl::Window(), &info));
  Display* display = info.info.x11.display;
  const Window window = info.info.x11.window;
  const auto focused = [] { return (SDL_GetWindowFlags(sdl::Window()) & SDL_WINDOW_INPUT_FOCUS) != 0; };
  const auto key = [&](bool down) {
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, XK_a), down ? True : False, CurrentTime);
    XSync(display, False);
  };

  XSetInputFocus(display, None, RevertToNone, CurrentTime);
  XSync(display, False);
  ASSERT_TRUE(WaitFor([&] { return !focused(); })) << "the window kept the focus";
  key(true);
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
  XSync(display, False);
  ASSERT_TRUE(WaitFor(focused)) << "the focus did not come back";
  Down(SDL_SCANCODE_A);  // the system's next down of the held key
  EXPECT_EQ(KeyHit(KEY_A), 0) << "the key was down as the focus came";
  key(false);
  key(true);
  int presses = 0;
  EXPECT_TRUE(WaitFor([&] { return (presses += KeyHit(KEY_A)) > 0; })) << "released and pressed again, but no press";
  EXPECT_EQ(presses, 1);
  key(false);
}

TEST_F(SdlEvents, ACloseRequestChangesNothing) {
  Press(SDL_SCANCODE_A);
  Down(SDL_SCANCODE_B);
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  Down(SDL_SCANCODE_B);  // still held: no press
  EXPECT_EQ(KeyHit(KEY_A), 1) << "the count of a press before the close request stays";
  EXPECT_EQ(KeyHit(KEY_B), 1);
  ASSERT_NE(sdl::Window(), nullptr);
  const Uint32 flags = SDL_GetWindowFlags(sdl::Window());
  EXPECT_TRUE((flags & SDL_WINDOW_SHOWN) != 0 && (flags & SDL_WINDOW_HIDDEN) == 0) << "the window stays shown";
  Press(SDL_SCANCODE_A);
  EXPECT_EQ(KeyHit(KEY_A), 1) << "and keys count as before";
}

// A key means the Latin letter that the active layout gives it, else the
// letter at its US place; Escape is Escape everywhere. The layout group is
// switched under the running window, as the player would switch it.
TEST_F(SdlEvents, KeysMeanWhatTheActiveLayoutGivesThem) {
  struct Case {
    const char* name;
    int group;
    SDL_Scancode key;  // the key's US place
    int means;         // 0: no key code
  };
  const Case cases[] = {
      {"us: the key A", kUs, SDL_SCANCODE_A, KEY_A},
      {"us: the key Q", kUs, SDL_SCANCODE_Q, KEY_Q},
      {"us: Escape", kUs, SDL_SCANCODE_ESCAPE, KEY_ESCAPE},
      {"us: a digit", kUs, SDL_SCANCODE_1, 0},
      {"fr: A is on the US Q", kFr, SDL_SCANCODE_Q, KEY_A},
      {"fr: Q is on the US A", kFr, SDL_SCANCODE_A, KEY_Q},
      {"fr: M is on the US semicolon", kFr, SDL_SCANCODE_SEMICOLON, KEY_M},
      {"fr: the comma on the US M means its US place", kFr, SDL_SCANCODE_M, KEY_M},
      {"fr: Escape", kFr, SDL_SCANCODE_ESCAPE, KEY_ESCAPE},
      {"ru: a Cyrillic letter means its US place", kRu, SDL_SCANCODE_A, KEY_A},
      {"ru: and another", kRu, SDL_SCANCODE_Z, KEY_Z},
      {"ru: a Cyrillic letter on no US letter's place", kRu, SDL_SCANCODE_SEMICOLON, 0},
      {"ru: Escape", kRu, SDL_SCANCODE_ESCAPE, KEY_ESCAPE},
      {"back to us at once", kUs, SDL_SCANCODE_Q, KEY_Q},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LockGroup(c.group);
    Press(c.key);
    int total = 0;
    for (int k = 1; k < 256; ++k) {
      const int n = KeyHit(k);
      total += n;
      if (n != 0) {
        EXPECT_EQ(k, c.means) << "counted as key code " << k;
      }
    }
    EXPECT_EQ(total, c.means != 0 ? 1 : 0);
  }
}

}  // namespace
