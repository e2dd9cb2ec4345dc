// Library initialisation shared by dva32.so and atidrv32.so.
#include "library.h"

namespace capture {

bool init_library() { return true; }

}  // namespace capture
