// What a capture library does when a client initialises it (DVAInitDll),
// shared by every capture library.
#pragma once

namespace capture {

// Prepares the driver for a client; true when it is ready. Safe to call
// more than once.
bool init_library();

}  // namespace capture
