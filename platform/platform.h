// The operations that the game calls: window, drawing, keyboard, timer,
// random numbers, clock, pause and process end. Every rule behind them lives
// once in platform/core; a backend (sdl for the product, scripted for the
// tests) only moves messages, pixels and time. Only the game's own types
// cross this header.
#pragma once

#include <string>

// Key codes as KeyHit takes them: 27 for Escape, 65..90 for the letters A..Z.
// A key means the Latin letter that the active keyboard layout gives it (on a
// German layout KEY_Z is the key right of T); a key that gives no Latin letter
// there (on a Russian, Greek or Hebrew layout) means the letter at its place
// on the US layout. KEY_ESCAPE is the Escape key on every layout. A switch of
// layouts counts from the next key-down on.
enum : int {
  KEY_ESCAPE = 27,
  KEY_A = 65, KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G, KEY_H, KEY_I,
  KEY_J, KEY_K, KEY_L, KEY_M, KEY_N, KEY_O, KEY_P, KEY_Q, KEY_R, KEY_S,
  KEY_T, KEY_U, KEY_V, KEY_W, KEY_X, KEY_Y, KEY_Z
};

// A running frame timer, as CreateTimer hands it out; nullptr is "none".
struct Timer;
using TTimer = Timer*;

// The game's entry, defined by the game. The backend's runtime calls it once,
// after the platform has started; it ends the process with EndProgram.
void GameMain();

// Called by the game before Graphics: the caption of the window that
// Graphics opens. Read once, when the window opens.
void SetWindowTitle(const std::string& title);

// Called by the game once at start-up. Opens a window whose client area is
// width x height pixels, centred on the desktop, with a caption and a close
// and minimise box but no maximise box or sizing border (depth 0; the game
// knows no other), cleared to black and shown before it returns; all drawing
// goes to a back buffer of that size until Flip. Clears all key counts.
// hertz and flags pace nothing. Returns false when the window cannot be
// opened; PlatformError() then says why.
bool Graphics(int width, int height, int depth, int hertz, int flags);

// The reason for the last failed Graphics or CreateTimer, one line of text.
const std::string& PlatformError();

// Drawing into the back buffer, in pixels of the client area: (0, 0) is its
// top-left corner, and the pixel in column i, row j has its centre at
// (i + 0.5, j + 0.5). Colour white, clear colour opaque black, always.

// Fills the back buffer with the clear colour. Called at the start of every frame.
void Cls();
// Draws t with the top-left corner of its first 8x16 character cell at
// (x, y); the pen moves 8 pixels per character 32..127, characters outside
// that range are skipped without moving it. Only glyph pixels are drawn.
void DrawText(const std::string& t, float x, float y);
// Fills every pixel whose centre lies inside the rectangle with the corners
// (x, y) and (x + width, y + height); a centre on the right or lower edge is
// outside, so a width of 0 fills nothing.
void DrawRect(float x, float y, float width, float height);
// Draws a line 1 pixel wide from the centre of the pixel at (x, y) to the
// centre of the pixel at (x2, y2), that end pixel only when draw_last_pixel
// is not 0.
void DrawLine(float x, float y, float x2, float y2, int draw_last_pixel);
// Shows the back buffer in the window at once (sync 0: no vertical sync;
// no other value is used). Handles no messages. Afterwards the back buffer's
// content is not defined: every frame begins with Cls.
void Flip(int sync);

// Handles all pending window messages, then returns the number of presses of
// key since the previous KeyHit for that key and resets that count alone.
// A press is a key-down of a key held as up: automatic repeats do not count.
// All counts are cleared when the window opens and whenever it loses or
// gains the focus; a key already down when the window gets the focus is held
// as down, so it counts again only once released and pressed anew.
int KeyHit(int key);

// Starts a timer that ticks every 1000 / hertz milliseconds truncated to whole
// milliseconds (16 ms for 60.0), the first tick one period after the call,
// with no drift. At most 16 run at a time. Returns nullptr when none can be
// started; PlatformError() then says why.
TTimer CreateTimer(float hertz);
// Waits for a window message and handles all pending ones, at least once and
// until at least one tick of timer has been counted since the previous return
// (since CreateTimer, for the first call). Returns the number of ticks
// counted: ticks missed during a long pass give one return, not one per tick.
int WaitTimer(TTimer timer);

// One generator for the whole process. Rand draws a uniform integer from
// lo to hi, both ends included.
void SeedRnd(int seed);
int Rand(int lo, int hi);

// The system's millisecond counter, wrapping as a 32-bit integer.
int ClockMillis();
// Sleeps ms milliseconds and handles no window message meanwhile; a negative
// ms is skipped.
void PauseMillis(int ms);
// Closes the window, stops the timers and ends the process with exit code
// code at once.
[[noreturn]] void EndProgram(int code);
