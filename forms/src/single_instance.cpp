// The single-instance guard: counting the running instances' application
// windows, bringing the earlier one forward, quitting.
#include <forms/application.h>
#include <forms/single_instance.h>

#include <vector>

namespace forms {

namespace {

// Limits how many instances run at once by counting top-level windows of class TApplication that
// carry this application's title. Loaded compares the count with m_allowed; when it is exceeded,
// it fires the event, brings another instance forward if asked to, and quits this one.
struct Search {
  std::string title;
  std::vector<win::HWND> found;
};

win::BOOL CALLBACK collect(win::HWND hwnd, win::LPARAM lp) {
  auto* s = reinterpret_cast<Search*>(lp);
  char cls[64] = {}, caption[256] = {};
  win::GetClassName(hwnd, cls, sizeof cls);
  // TRUE keeps the enumeration going, so windows that do not match are merely passed over.
  if (std::string_view(cls) != "TApplication") return win::TRUE;
  win::GetWindowText(hwnd, caption, sizeof caption);
  if (s->title == caption) s->found.push_back(hwnd);
  return win::TRUE;
}

}  // namespace

std::vector<win::HWND> TSingleInstance::instance_windows() {
  Search s;
  s.title = Application->Title();
  Application->Handle();  // this instance's window counts too
  win::EnumWindows(collect, reinterpret_cast<win::LPARAM>(&s));
  return s.found;
}

void TSingleInstance::Loaded() {
  // Zero allowed instances means no limit.
  if (m_allowed == 0 || !Application) return;
  std::vector<win::HWND> windows = instance_windows();
  // The count includes this instance: with 1 allowed, a second window in the list is one too many.
  if (static_cast<int>(windows.size()) <= m_allowed) return;
  if (OnMaxInstances) OnMaxInstances(this);
  if (m_restore) {
    win::HWND own = Application->Handle();
    win::HWND earlier = nullptr;
    for (win::HWND h : windows)
      if (h != own) earlier = h;
    if (earlier) {
      win::BringWindowToTop(earlier);
      // If the other instance has a dialog open, that dialog is brought up; without one the call
      // returns the window itself.
      win::HWND popup = win::GetLastActivePopup(earlier);
      if (win::IsIconic(popup)) win::ShowWindow(popup, win::SW_RESTORE);
      else win::SetForegroundWindow(popup);
    }
  }
  Application->quit_now(0);
}

}  // namespace forms
