// The panel's parts that the frame window, the placement operations and the
// window modes work with. The panel form fills them in its constructor,
// before the frame is created; tests fill them with a stand-in panel.
#pragma once

#include <forms/ext_controls.h>
#include <forms/form.h>
#include <forms/menus.h>

#include <array>
#include <string>

namespace forms {
class TRxSlider;
}

namespace marvex {

struct PanelLinks {
  forms::TCustomForm* panel = nullptr;     // Form1
  forms::TTimer* preview_timer = nullptr;  // Form1's Timer1: preview rotation
  forms::TPopupMenu* menu = nullptr;       // RxPopupMenu1, also the frame's context menu
  forms::TImage* background = nullptr;     // Form1's Image5, the design's panel picture
  std::array<forms::TRxSlider*, 4> sliders{};  // RxSlider1..4: the design's slider look
  // The items of RxPopupMenu1 that the window modes check, enable and rename.
  forms::TMenuItem* HidePanel = nullptr;
  forms::TMenuItem* TVOnTop1 = nullptr;
  forms::TMenuItem* LockedPanel1 = nullptr;
  forms::TMenuItem* FullVideo = nullptr;
  forms::TMenuItem* SpecialMode1 = nullptr;
  forms::TMenuItem* PreviewMode1 = nullptr;
  forms::TMenuItem* Design1 = nullptr;
  forms::TMenuItem* About1 = nullptr;
};
PanelLinks& panel_links();

// The folder of the pictures the program carries (the frame's own pieces,
// mute symbol, level bar): the program's folder, with a trailing '/'.
// Tests point it at the build's bin folder.
std::string program_pictures_dir();
void set_program_pictures_dir(std::string dir);

// The message shown instead of a command when the video window is missing.
inline constexpr const char* kVideoNotFound = "\"MARVEX\" Not Found!";

// Looks the video window up into VideoWindow and returns it; a window found
// again ends the loss that report_video_not_found() told of.
win::HWND look_up_video_window();
// Shows kVideoNotFound once for one loss of the video window: not while
// its box is open (hit tests keep coming while it is), and not again until
// a lookup has found the window again.
void report_video_not_found();

}  // namespace marvex
