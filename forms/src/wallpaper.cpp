// TWallPaperChanger over SystemParametersInfo and the registry.
#include <forms/wallpaper.h>

#include <forms/ext_controls.h>
#include <forms/registry.h>
#include <forms/sysutils.h>

#include <win/wallpaper.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace forms {

namespace {
// Changes the desktop wallpaper, either on a direct call to Change() or repeatedly from a timer
// while active. Change() puts ApplyWallpaper() between the begin and finish events; that method
// uses both the registry's desktop key and the system call. The leading backslash makes the key's
// path start at the root.
constexpr const char* kDesktopKey = "\\Control Panel\\desktop";

// One value of the desktop key, when the key is there and takes it.
void write_desktop_value(const char* name, const std::string& value) {
  TRegistry registry;
  registry.SetRootKey(win::HKEY_CURRENT_USER);
  if (!registry.OpenKey(kDesktopKey, false)) return;
  try {
    // A refused write is dropped so that the rest of the wallpaper change still runs.
    registry.WriteString(name, value);
  } catch (const ERegistryException&) {
  }
}
}  // namespace

TWallPaperChanger::TWallPaperChanger(TComponent* AOwner) : TComponent(AOwner) {
  // Owned by this component and off until SetActive(); its default interval becomes the starting
  // value here.
  m_timer = new TTimer(this);
  m_timer->SetEnabled(false);
  m_interval = m_timer->Interval();
}

void TWallPaperChanger::SetActive(bool on) {
  if (on == m_active) return;
  m_active = on;
  if (on)
    m_timer->OnTimer = [this](TObject*) { Change(); };
  else
    m_timer->OnTimer = nullptr;
  m_timer->SetEnabled(on);
}

void TWallPaperChanger::SetInterval(unsigned ms) {
  m_interval = ms;
  m_timer->SetInterval(ms);
}

void TWallPaperChanger::SetFilename(std::string_view name) {
  // A name with no file behind it is ignored and the previous one stays; an empty name is
  // accepted.
  if (name.empty() || FileExists(name)) m_filename = std::string(name);
}

void TWallPaperChanger::Change() {
  if (OnBeginChange) OnBeginChange(this);
  ApplyWallpaper(m_filename, m_tiled);
  if (OnFinishChange) OnFinishChange(this);
}

// The buffer the wallpaper call reads holds 255 characters and the NUL.
void TWallPaperChanger::ApplyWallpaper(const std::string& name, bool tiled) {
  std::array<char, 256> buffer{};
  write_desktop_value("TileWallPaper", tiled ? "1" : "0");
  // The buffer starts zeroed and its last byte is not written, so a 300-character name is cut to
  // 255 and still ends in NUL.
  std::memcpy(buffer.data(), name.data(), std::min(name.size(), buffer.size() - 1));
  win::SystemParametersInfo(win::SPI_SETDESKWALLPAPER, 1, buffer.data(), win::SPIF_UPDATEINIFILE);
  write_desktop_value("Wallpaper", name);
}

}  // namespace forms
