// The headless display: an in-memory screen for tests and screenshots, with
// a virtual clock and injected input.
//
// Start it with platform::use_headless_display(width, height). Time stands
// still until a test moves it: advance() runs every message that is ready,
// then steps the clock from timer to timer up to the target, dispatching the
// timers through the ordinary message loop. A loop that waits (GetMessage,
// a modal loop) with nothing queued jumps the clock to its next timer; one
// that would wait for input that can never come stops the test with a
// message instead of hanging.
//
// Input goes into the display's queue and reaches the program when its
// message loop next looks (advance() does that).
#pragma once

#include <win/user.h>

#include "backend/backend.h"
#include "gdi/surface.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::headless {

// -- Time ---------------------------------------------------------------------
std::int64_t now();
// Dispatches everything ready, then runs timers due within `ms` in order.
void advance(std::int64_t ms = 0);

// -- Input (screen coordinates) -----------------------------------------------
void mouse_move(int x, int y);
void mouse_down(int x, int y, MouseButton button = MouseButton::Left);
void mouse_up(int x, int y, MouseButton button = MouseButton::Left);
void click(int x, int y, MouseButton button = MouseButton::Left);
void wheel(int x, int y, int delta);
void key_down(win::UINT vk);
void key_up(win::UINT vk);
void key_press(win::UINT vk);       // down and up
void type_text(std::string_view utf8);  // text without keys (VK_PACKET)

// -- What the screen shows ------------------------------------------------------
// The whole screen: the desktop background, then every visible top-level
// window in stacking order, bottom first, with the video overlay.
Surface screenshot();
// One top-level window as last presented (with the overlay), empty if none.
Surface window_shot(win::HWND hwnd);
bool write_screenshot(const std::string& path, std::string* error = nullptr);
bool write_window_shot(win::HWND hwnd, const std::string& path, std::string* error = nullptr);
// Another program sets the desktop background: `picture`, at the screen's
// size (the background the platform then finds is not one of its own).
void set_foreign_background(const Surface& picture);
// The cursor the core last asked for over a top-level window (its IDC_
// number; 0 for a custom image or none).
int cursor_over(win::HWND hwnd);

}  // namespace platform::headless
