// The external tools menu and the shell's open.
#include "external_tools.h"

#include "frame_form.h"
#include "frame_links.h"
#include "program.h"
#include "settings.h"

#include <forms/application.h>
#include <forms/menus.h>
#include <win/user.h>

namespace marvex {

using namespace forms;

// The start goes through program_hooks(), so replacing that hook changes what opening a path does
// for every caller.
void open_with_shell(win::HWND owner, const std::string& path) {
  program_hooks().shell_execute(owner, "OPEN", path.c_str(), "", "", win::SW_SHOWNORMAL);
}

void run_external_tool(const char* key) {
  std::string path;
  {
    // The inner block ends the settings object's life before the message box or the shell call.
    // The default "" makes a missing key and an empty value take the same branch below.
    std::unique_ptr<Settings> settings = program_hooks().open_settings();
    path = settings->read_string(kSectionExternal, key, "");
  }
  if (path.empty()) {
    ShowMessage(kToolNotFound);
    return;
  }
  // Without a frame the call goes out with a null owner window.
  open_with_shell(Form7 ? Form7->Handle() : nullptr, path);
}

void TForm7::I2CMixer1Click(TObject*) { run_external_tool("Mixer"); }
void TForm7::VPSInfo1Click(TObject*) { run_external_tool("VPSInfo"); }
void TForm7::ATImisch1Click(TObject*) { run_external_tool("ATImisch"); }
void TForm7::MTune1Click(TObject*) { run_external_tool("MTune"); }

namespace {

// One item with its picture; a missing picture is reported and the item
// goes on without it.
TMenuItem* add_tool(TPopupMenu* menu, const char* caption, const char* picture, TNotifyEvent click) {
  auto* item = new TMenuItem(menu);
  item->SetCaption(caption);
  // Only the picture load is inside the try: after a failure the handler is still attached and the
  // item still added.
  try {
    item->Bitmap()->LoadFromFile(program_pictures_dir() + picture);
  } catch (const std::exception& e) {
    Application->ShowException(e);
  }
  item->OnClick = std::move(click);
  menu->Items()->Add(item);
  return item;
}

}  // namespace

void build_tools_menu(TForm7* frame, TControl* teletext_button) {
  // The frame owns the menu and the menu owns its items, so nothing is deleted here. frame must
  // not be null; a null teletext_button just leaves the menu unattached.
  frame->PopupMenu1 = new TPopupMenu(frame);
  TPopupMenu* menu = frame->PopupMenu1;
  frame->I2CMixer1 = add_tool(menu, "I2C Mi&xer", "MenuMixer.bmp", Method(frame, &TForm7::I2CMixer1Click));
  frame->VPSInfo1 = add_tool(menu, "&VPS Info", "MenuVPSInfo.bmp", Method(frame, &TForm7::VPSInfo1Click));
  frame->ATImisch1 = add_tool(menu, "&ATImisch", "MenuATImisch.bmp", Method(frame, &TForm7::ATImisch1Click));
  frame->MTune1 = add_tool(menu, "M&Tune", "MenuMTune.bmp", Method(frame, &TForm7::MTune1Click));
  if (teletext_button) teletext_button->SetPopupMenu(menu);
}

}  // namespace marvex
