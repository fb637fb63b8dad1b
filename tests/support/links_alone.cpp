// Links the core with one backend and nothing else, and calls only platform
// operations, no backend function: it builds only if whatever links a
// backend gets the core's need of it met. Exits with 0.
#include "platform.h"

int main() {
  SeedRnd(ClockMillis());
  return Rand(0, 0);
}
