// The keyboard and focus messages of the SDL backend: which physical key went
// down or up and what it means in the active layout, and which keys are down
// as the window gets the focus. What that makes a press is decided by the core.
#include <SDL_syswm.h>

#include <vector>

#include "../backend.h"
#include "../platform.h"
#include "sdl_internal.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/XKBlib.h>
#include <X11/keysym.h>
#endif

namespace {

// A Latin letter's key code, by SDL key or X keysym (both ASCII for a..z and
// A..Z); 0 for any other symbol.
int LetterCode(long sym) {
  if (sym >= 'a' && sym <= 'z') return KEY_A + static_cast<int>(sym - 'a');
  if (sym >= 'A' && sym <= 'Z') return KEY_A + static_cast<int>(sym - 'A');
  return 0;
}

#if defined(SDL_VIDEO_DRIVER_X11)

// SDL 2.26 on X11 reads the layout's symbols when it starts and when the
// keymap is replaced, but not when the player switches between the layouts
// of the keymap (XKB groups): after such a switch keysym.sym and
// SDL_GetKeyFromScancode still give the old layout's symbols. So on X11 a
// key's symbol is asked of the X server, for the group active at that time.

// SDL's scancodes of the keys of the main block, indexed by Linux's input
// code: X servers (evdev) number keys as that code + 8.
constexpr SDL_Scancode kByLinuxCode[] = {
    SDL_SCANCODE_UNKNOWN,    SDL_SCANCODE_ESCAPE, SDL_SCANCODE_1,           SDL_SCANCODE_2,
    SDL_SCANCODE_3,          SDL_SCANCODE_4,      SDL_SCANCODE_5,           SDL_SCANCODE_6,
    SDL_SCANCODE_7,          SDL_SCANCODE_8,      SDL_SCANCODE_9,           SDL_SCANCODE_0,
    SDL_SCANCODE_MINUS,      SDL_SCANCODE_EQUALS, SDL_SCANCODE_BACKSPACE,   SDL_SCANCODE_TAB,
    SDL_SCANCODE_Q,          SDL_SCANCODE_W,      SDL_SCANCODE_E,           SDL_SCANCODE_R,
    SDL_SCANCODE_T,          SDL_SCANCODE_Y,      SDL_SCANCODE_U,           SDL_SCANCODE_I,
    SDL_SCANCODE_O,          SDL_SCANCODE_P,      SDL_SCANCODE_LEFTBRACKET, SDL_SCANCODE_RIGHTBRACKET,
    SDL_SCANCODE_RETURN,     SDL_SCANCODE_LCTRL,  SDL_SCANCODE_A,           SDL_SCANCODE_S,
    SDL_SCANCODE_D,          SDL_SCANCODE_F,      SDL_SCANCODE_G,           SDL_SCANCODE_H,
    SDL_SCANCODE_J,          SDL_SCANCODE_K,      SDL_SCANCODE_L,           SDL_SCANCODE_SEMICOLON,
    SDL_SCANCODE_APOSTROPHE, SDL_SCANCODE_GRAVE,  SDL_SCANCODE_LSHIFT,      SDL_SCANCODE_BACKSLASH,
    SDL_SCANCODE_Z,          SDL_SCANCODE_X,      SDL_SCANCODE_C,           SDL_SCANCODE_V,
    SDL_SCANCODE_B,          SDL_SCANCODE_N,      SDL_SCANCODE_M,           SDL_SCANCODE_COMMA,
    SDL_SCANCODE_PERIOD,     SDL_SCANCODE_SLASH,
};
constexpr int kLinuxCodes = sizeof kByLinuxCode / sizeof kByLinuxCode[0];
constexpr int kLinux102nd = 86;  // the key between left Shift and Z

// The X keycode of a key of the main block; 0 for other keys.
int XKeycode(SDL_Scancode scancode) {
  if (scancode == SDL_SCANCODE_UNKNOWN) return 0;
  if (scancode == SDL_SCANCODE_NONUSBACKSLASH) return kLinux102nd + 8;
  for (int code = 0; code < kLinuxCodes; ++code)
    if (kByLinuxCode[code] == scancode) return code + 8;
  return 0;
}

SDL_Scancode ScancodeOfXKeycode(int keycode) {
  const int code = keycode - 8;
  if (code == kLinux102nd) return SDL_SCANCODE_NONUSBACKSLASH;
  return code >= 0 && code < kLinuxCodes ? kByLinuxCode[code] : SDL_SCANCODE_UNKNOWN;
}

// The last key press in SDL's raw messages, which come just before SDL's own
// message of it: its X keycode and the layout group active at the press.
struct RawPress {
  int keycode = 0;
  int group = 0;
} raw_press;

// The symbol that the active layout gives the key, unshifted; false when the
// X server cannot tell. The layout is the one of the press, when SDL's raw
// message of it came; else the one active now.
bool XSymbol(SDL_Scancode scancode, KeySym& sym) {
  Display* display = sdl::XDisplay();
  const int keycode = XKeycode(scancode);
  if (display == nullptr || keycode == 0) return false;
  int group = raw_press.group;
  if (raw_press.keycode != keycode) {
    XkbStateRec state;
    if (XkbGetState(display, XkbUseCoreKbd, &state) != Success) return false;
    group = state.group;
  }
  raw_press.keycode = 0;
  unsigned int unused = 0;
  return XkbLookupKeySym(display, static_cast<KeyCode>(keycode), XkbBuildCoreState(0, group), &unused, &sym) != 0;
}

#endif  // SDL_VIDEO_DRIVER_X11

// The platform's key code of a key going down: the Latin letter that the
// active layout gives it; for a key that gives none there (Cyrillic, Greek,
// Hebrew...), the letter at its place on the US layout, which is what SDL's
// scancode names; the Escape key on every layout. 0 for other keys.
int CodeOf(const SDL_Keysym& key) {
  long sym = key.sym;
  bool escape = key.sym == SDLK_ESCAPE;
#if defined(SDL_VIDEO_DRIVER_X11)
  KeySym x_sym = NoSymbol;
  if (XSymbol(key.scancode, x_sym)) {
    sym = static_cast<long>(x_sym);
    escape = x_sym == XK_Escape;
  }
#endif
  if (escape || key.scancode == SDL_SCANCODE_ESCAPE) return KEY_ESCAPE;
  if (const int letter = LetterCode(sym)) return letter;
  if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z)
    return KEY_A + static_cast<int>(key.scancode - SDL_SCANCODE_A);
  return 0;
}

// The places (scancodes) of the keys down as the window gets the focus. SDL
// forgot the keys when the focus went and learns of them again only by the
// next down that the system sends, so on X11 the server is asked. It is asked
// as this message is handled, at most a frame after the focus came.
std::vector<int> KeysDown() {
  std::vector<int> held;
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  for (int scancode = 0; scancode < count; ++scancode)
    if (state[scancode] != 0) held.push_back(scancode);
#if defined(SDL_VIDEO_DRIVER_X11)
  if (Display* display = sdl::XDisplay()) {
    char keys[32];
    XQueryKeymap(display, keys);
    for (int keycode = 0; keycode < 256; ++keycode) {
      const SDL_Scancode scancode = ScancodeOfXKeycode(keycode);
      if (scancode != SDL_SCANCODE_UNKNOWN && (keys[keycode / 8] & (1 << (keycode % 8))) != 0) held.push_back(scancode);
    }
  }
#endif
  return held;
}

// SDL drops the release of a key it holds as up, and after a focus change it
// holds every key as up until the system sends that key's next down. So a key
// that was down as the focus came, and is released before its next down
// reaches the window, would stay held: on X11 its release is read from SDL's
// raw messages, which the window asks for once it has had the focus. They
// also tell the layout group active at each press.
void OnRawMessage(const SDL_SysWMmsg& msg) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (msg.subsystem != SDL_SYSWM_X11) return;
  const XKeyEvent& key = msg.msg.x11.event.xkey;
  if (key.type == KeyPress) raw_press = RawPress{static_cast<int>(key.keycode), XkbGroupForCoreState(key.state)};
  if (key.type != KeyRelease) return;
  const SDL_Scancode scancode = ScancodeOfXKeycode(static_cast<int>(key.keycode));
  if (scancode != SDL_SCANCODE_UNKNOWN) core::OnKeyUp(scancode);
#else
  (void)msg;
#endif
}

}  // namespace

namespace sdl {

void Dispatch(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
      core::OnKeyDown(e.key.keysym.scancode, CodeOf(e.key.keysym), e.key.repeat != 0);
      break;
    case SDL_KEYUP:
      core::OnKeyUp(e.key.keysym.scancode);
      break;
    case SDL_WINDOWEVENT:
      OnWindowEvent(e.window);
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) core::OnFocusLost();
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
        core::OnFocusGained(KeysDown());
      }
      break;  // a close request leaves the window open and the game running
    case SDL_SYSWMEVENT:
      if (e.syswm.msg != nullptr) OnRawMessage(*e.syswm.msg);
      break;
    default:
      break;
  }
}

}  // namespace sdl
