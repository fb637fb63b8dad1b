// Kept apart from the backend, so that tests of the platform alone link
// without a game.
#include "../platform.h"
#include "script.h"

namespace script {

int RunGame() {
  try {
    GameMain();
  } catch (const Ended& e) {
    return e.code;
  }
  return 0;  // as the runtime does when the entry returns
}

}  // namespace script
