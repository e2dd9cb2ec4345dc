// The video desktop switched on and off; see video_desktop.h.
#include "video_desktop.h"

#include "commands.h"
#include "frame_form.h"
#include "frame_links.h"
#include "modes.h"
#include "panel_state.h"
#include "placement_ops.h"

#include <forms/application.h>
#include <forms/ini_file.h>
#include <forms/sysutils.h>
#include <forms/wallpaper.h>
#include <win/system.h>

#include <array>
#include <cassert>
#include <filesystem>

namespace marvex {

using namespace forms;

namespace {

// The video size given back when none was kept: the mode was already on
// when the program started.
constexpr int kDefaultTvWidth = 320;
constexpr int kDefaultTvHeight = 240;

// The items the video desktop disables while it is on.
std::array<TMenuItem*, 4> desktop_locked_items() {
  PanelLinks& l = panel_links();
  return {l.TVOnTop1, l.LockedPanel1, l.PreviewMode1, l.FullVideo};
}

void set_items_enabled(bool on) {
  for (TMenuItem* item : desktop_locked_items())
    if (item) item->SetEnabled(on);
}

void check_item(bool on) {
  if (TMenuItem* item = panel_links().SpecialMode1) item->SetChecked(on);
}

// The wallpaper name WIN.INI records, as it was before the mode.
std::string recorded_wallpaper() {
  TIniFile win_ini(WindowsDirectory() + "\\WIN.INI");
  return win_ini.ReadString("Desktop", "Wallpaper", "");
}

// Whether `name` is the video desktop's own picture in the current folder.
bool is_video_desktop_picture(const std::string& name) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::string slashed = name;
  for (char& c : slashed)
    if (c == '\\') c = '/';
  fs::path path(slashed);
  if (!SameText(path.filename().string(), ExtractFileName(kVideoDesktopPicture))) return false;
  fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  return fs::equivalent(folder, fs::current_path(ec), ec);
}

// The wallpaper switching off applies: the one recorded before the mode
// when it is a picture that still exists, other than the mode's own;
// otherwise no wallpaper, which gives the desktop back the background it
// had before any wallpaper of ours (a wallpaper program's, a plain colour).
std::string wallpaper_to_restore(const std::string& saved) {
  if (saved.empty() || !FileExists(saved) || is_video_desktop_picture(saved)) return "";
  return saved;
}

TWallPaperChanger* changer() {
  assert(Form7 && Form7->WallPaperChanger1 && "the frame and its wallpaper changer exist");
  return Form7->WallPaperChanger1;
}

void switch_on() {
  PanelState& s = panel_state();
  TCustomForm* panel = panel_links().panel;
  assert(panel && "the panel form exists before its modes run");
  s.SavedWallpaper = recorded_wallpaper();
  s.SpecialMode = 0;
  Form7->Hide();
  send_video_command(s.VideoWindow, CMD_MOVE_ABOVE, pack_pair(panel->Left(), panel->Top()));
  check_item(true);
  changer()->SetFilename(kVideoDesktopPicture);
  changer()->Change();
  LockedPanel1Click(nullptr);
  set_items_enabled(false);
  show_full_video_picture();
}

void switch_off() {
  PanelState& s = panel_state();
  s.SpecialMode = 1;
  Form7->Show();
  check_item(false);
  changer()->SetFilename(wallpaper_to_restore(s.SavedWallpaper));
  changer()->Change();
  LockedPanel1Click(nullptr);
  set_items_enabled(true);
  s.TvWidth = s.SavedTvWidth;
  s.TvHeight = s.SavedTvHeight;
  if (s.TvWidth <= 0 || s.TvHeight <= 0) {
    s.TvWidth = kDefaultTvWidth;
    s.TvHeight = kDefaultTvHeight;
  }
  SET_TVSIZE(s.TvWidth, s.TvHeight);
  SET_TVWIN();
}

}  // namespace

std::string WindowsDirectory() {
  char buffer[1024] = "";
  win::UINT n = win::GetWindowsDirectory(buffer, sizeof buffer);
  std::string dir(buffer, n < sizeof buffer ? n : 0);
  while (dir.size() > 1 && (dir.back() == '\\' || dir.back() == '/')) dir.pop_back();
  return dir;
}

void SpecialMode1Click(TObject*) {
  PanelState& s = panel_state();
  if (s.PreviewOn) return;
  if (s.SpecialMode != 0)
    switch_on();
  else
    switch_off();
}

}  // namespace marvex
