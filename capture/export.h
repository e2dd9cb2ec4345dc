// Marks the entry points a capture library exports; everything else in the
// libraries is hidden, so two of them in one process never share state.
#pragma once

#define CAPTURE_EXPORT extern "C" __attribute__((visibility("default")))
