// The panel's links and the folder of the program's own pictures.
#include "frame_links.h"

#include "find_window.h"
#include "panel_state.h"

#include <forms/application.h>
#include <forms/sysutils.h>

namespace marvex {

namespace {
std::string g_pictures_dir;  // empty: the program's folder
bool g_loss_reported = false;  // the current loss of the video window was told
bool g_loss_box_open = false;
}

win::HWND look_up_video_window() {
  PanelState& s = panel_state();
  s.VideoWindow = find_video_window();
  if (s.VideoWindow) g_loss_reported = false;
  return s.VideoWindow;
}

void report_video_not_found() {
  if (g_loss_reported || g_loss_box_open) return;
  g_loss_reported = true;
  g_loss_box_open = true;
  forms::ShowMessage(kVideoNotFound);
  g_loss_box_open = false;
}

PanelLinks& panel_links() {
  static PanelLinks links;
  return links;
}

std::string program_pictures_dir() {
  if (!g_pictures_dir.empty()) return g_pictures_dir;
  return forms::ExtractFilePath(forms::Application->ExeName());
}

void set_program_pictures_dir(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  g_pictures_dir = std::move(dir);
}

}  // namespace marvex
