// The system services of the video client's core (see host.h).
#include "host.h"

namespace vexel {

Host g_host;

}  // namespace vexel
