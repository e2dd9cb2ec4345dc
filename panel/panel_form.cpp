// The panel window: its controls, start-up, shutdown and control handlers.
//
// Index: 1. building the form  2. start-up and shutdown  3. video window
// and commands  4. sliders and buttons  5. station list  6. layouts
#include "panel_form.h"

#include "commands.h"
#include "external_tools.h"
#include "find_window.h"
#include "frame_links.h"
#include "modes.h"
#include "modes_logic.h"
#include "mpris.h"
#include "other_forms.h"
#include "placement.h"
#include "placement_ops.h"
#include "preview.h"
#include "program.h"
#include "remote.h"
#include "video_wait.h"

#include <win/shell.h>

namespace marvex {

// Null at program start. Nothing in this file reads or assigns it; the form hands itself to the
// other parts through panel_links().
TForm1* Form1 = nullptr;

namespace {

constexpr const char* kLaunchFailed = "MARVEX not found!";

// The form's own pictures: a missing one is reported and the control stays
// without it, so a damaged installation still gives a working panel.
template <class Load>
void load_own_picture(Load load) {
  try {
    load();
  } catch (const std::exception& e) {
    Application->ShowException(e);
  }
}

void load_bitmap(TBitmap* bitmap, const char* name) {
  load_own_picture([&] { bitmap->LoadFromFile(picture_path(name)); });
}

// The size is fixed at 33 by 32. If the picture cannot be loaded, the error is shown and the image
// is still returned, empty.
TImage* make_image(TForm1* form, int left, int top, TAnchors anchors, const char* picture) {
  auto* image = new TImage(form);
  image->SetParent(form);
  image->SetBounds(left, top, 33, 32);
  image->SetAnchors(anchors);
  image->SetTransparent(true);
  load_own_picture([&] { image->Picture()->LoadFromFile(picture_path(picture)); });
  return image;
}

// All four sliders start at 0 and differ in position, maximum and step. The form's RxPopupMenu1
// must exist before the first call, because it is attached here.
TRxSlider* make_slider(TForm1* form, int left, int max, int increment, const TBitmap& thumb) {
  auto* slider = new TRxSlider(form);
  slider->SetParent(form);
  slider->SetOrientation(TSliderOrientation::soVertical);
  slider->SetBounds(left, 21, 25, 30);
  slider->SetAnchors({akRight, akBottom});
  slider->SetMinValue(0);
  slider->SetMaxValue(max);
  slider->SetIncrement(increment);
  slider->SetOptions({soShowFocus, soSmooth});
  slider->SetColor(clGray);
  slider->SetBevelStyle(TPanelBevel::bvNone);
  // The thumb is empty when its file could not be loaded; the slider then keeps its own thumb.
  if (!thumb.Empty()) slider->SetImageThumb(thumb);
  slider->SetShowHint(true);
  slider->SetPopupMenu(form->RxPopupMenu1);
  return slider;
}

// A null glyph gives a button without a picture. A glyph file that fails to load is reported and
// the button is still returned.
TBitBtn* make_button(TForm1* form, int left, int top, int width, int height, const char* hint, const char* glyph) {
  auto* button = new TBitBtn(form);
  button->SetParent(form);
  button->SetBounds(left, top, width, height);
  button->SetAnchors({akRight, akBottom});
  button->SetHint(hint);
  button->SetShowHint(true);
  if (glyph) load_bitmap(button->Glyph(), glyph);
  return button;
}

// SendMessage returns only after the video window has handled the command, so successive commands
// arrive in the order they are sent. The command travels in wParam and its value in lParam.
win::LRESULT send_to(win::HWND window, win::WORD command, win::LONG value) {
  return win::SendMessage(window, win::WM_COMMAND, command, value);
}

}  // namespace

// The message is wrapped in an exception object that is shown, not thrown, so the settings reader
// that calls this can carry on with its next value.
void report_settings_error(const std::string& message) { Application->ShowException(ERangeError(message)); }

// == 1. Building the form ==============================================================
TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
  SetName("Form1");
  SetBorderStyle(TFormBorderStyle::bsNone);
  SetCaption("Telvana");
  SetClientWidth(327);
  SetClientHeight(60);
  SetKeyPreview(true);

  // The context menu's eight items; the window modes bind their handlers.
  RxPopupMenu1 = new TPopupMenu(this);
  build_panel_menu(RxPopupMenu1);
  PanelLinks& links = panel_links();
  HidePanel = links.HidePanel;
  TVOnTop1 = links.TVOnTop1;
  LockedPanel1 = links.LockedPanel1;
  FullVideo = links.FullVideo;
  SpecialMode1 = links.SpecialMode1;
  PreviewMode1 = links.PreviewMode1;
  Design1 = links.Design1;
  About1 = links.About1;

  Image5 = new TImage(this);
  Image5->SetParent(this);
  Image5->SetBounds(0, 0, 327, 60);
  Image5->SetStretch(true);
  load_own_picture([&] { Image5->Picture()->LoadFromFile(picture_path("DefaultPanel.bmp")); });

  Image1 = make_image(this, 102, -12, {akRight, akBottom}, "PicVolume.bmp");
  Image3 = make_image(this, 69, -12, {akRight, akBottom}, "PicBrightness.bmp");
  Image2 = make_image(this, 37, -12, {akRight, akBottom}, "PicContrast.bmp");
  Image4 = make_image(this, 5, -11, {akRight}, "PicColor.bmp");

  TBitmap thumb;
  load_bitmap(&thumb, "SliderThumb.bmp");
  RxSlider1 = make_slider(this, 105, 1000, 10, thumb);
  RxSlider2 = make_slider(this, 73, 200, 1, thumb);
  RxSlider3 = make_slider(this, 40, 200, 1, thumb);
  RxSlider4 = make_slider(this, 8, 200, 1, thumb);

  make_station_list();

  BitBtn1 = make_button(this, 273, 8, 48, 22, "Teletext", "GlyphTeletext.bmp");
  BitBtn2 = make_button(this, 142, 33, 17, 17, "Color Temperature", "TempWarm.bmp");
  BitBtn3 = make_button(this, 161, 33, 17, 17, "Save Settings...", "GlyphSave.bmp");
  BitBtn4 = make_button(this, 180, 33, 17, 17, "Antenna", "GlyphAntenna.bmp");
  BitBtn5 = make_button(this, 199, 33, 17, 17, "Cable", "GlyphCable.bmp");
  BitBtn6 = make_button(this, 306, 35, 14, 14, "Exit", "GlyphExit.bmp");
  BitBtn6->SetCursor(crHandPoint);
  for (TBitBtn* b : {BitBtn2, BitBtn3, BitBtn4, BitBtn5, BitBtn6}) b->SetPopupMenu(RxPopupMenu1);

  Timer1 = new TTimer(this);
  Timer1->SetEnabled(false);
  Timer1->SetInterval(500);

  // The tray icon is shown from FormCreate, once the single-instance check
  // has let this panel run: a refused second panel must not show a second icon.
  make_tray_icon();

  // Checked once the form is built, before FormCreate: a second panel tells
  // the user, brings the first one forward and ends.
  SingleInstance1 = new TSingleInstance(this);
  SingleInstance1->SetAllowedInstances(1);
  SingleInstance1->SetRestorePrevious(true);
  SingleInstance1->OnMaxInstances = Method(this, &TForm1::SingleInstance1MaxInstances);

  // What the frame window and the window modes work with.
  links.panel = this;
  links.preview_timer = Timer1;
  links.menu = RxPopupMenu1;
  links.background = Image5;
  links.sliders = {RxSlider1, RxSlider2, RxSlider3, RxSlider4};
  bind_preview_handlers();

  bind_events();
}

// The station list: the logos beside the names, in bold yellow on black.
void TForm1::make_station_list() {
  BmpComboBox1 = new TBmpComboBox(this);
  BmpComboBox1->SetParent(this);
  BmpComboBox1->SetBounds(141, 4, 127, 28);
  BmpComboBox1->SetStyle(TComboBoxStyle::csOwnerDrawVariable);
  BmpComboBox1->SetColor(clBlack);
  TFont font;
  font.SetName("MS Sans Serif");
  font.SetSize(8);
  font.SetStyle({fsBold});
  font.SetColor(clYellow);
  font.SetCharset(win::EASTEUROPE_CHARSET);
  BmpComboBox1->SetFont(font);
  BmpComboBox1->SetItemHeight(16);
  BmpComboBox1->SetBmpItemWidth(32);
  TBitmap strip;
  load_bitmap(&strip, "Logos.bmp");
  BmpComboBox1->SetBitmapStrip(strip);
  BmpComboBox1->SetShowHint(true);
  BmpComboBox1->SetPopupMenu(RxPopupMenu1);
}

// The tray icon with its three animation frames.
void TForm1::make_tray_icon() {
  RxTrayIcon1 = new TRxTrayIcon(this);
  load_own_picture([&] { RxTrayIcon1->Icon()->LoadFromFile(picture_path("Marvex.ico")); });
  for (const char* frame : {"MarvexTray1.ico", "MarvexTray2.ico", "MarvexTray3.ico"}) {
    load_own_picture([&] {
      TIcon icon;
      icon.LoadFromFile(picture_path(frame));
      RxTrayIcon1->Icons()->Add(icon);
    });
  }
  RxTrayIcon1->SetInterval(1000);
  RxTrayIcon1->SetAnimated(true);
  RxTrayIcon1->SetPopupMenu(RxPopupMenu1);
}

void TForm1::bind_events() {
  OnCreate = Method(this, &TForm1::FormCreate);
  OnShow = Method(this, &TForm1::FormShow);
  OnClose = Method(this, &TForm1::FormClose);
  OnKeyDown = Method(this, &TForm1::FormKeyDown);
  OnKeyPress = Method(this, &TForm1::FormKeyPress);
  RxSlider1->OnChange = Method(this, &TForm1::RxSlider1Change);
  RxSlider2->OnChange = Method(this, &TForm1::RxSlider2Change);
  RxSlider3->OnChange = Method(this, &TForm1::RxSlider3Change);
  RxSlider4->OnChange = Method(this, &TForm1::RxSlider4Change);
  BitBtn1->OnClick = Method(this, &TForm1::BitBtn1Click);
  BitBtn2->OnClick = Method(this, &TForm1::BitBtn2Click);
  BitBtn3->OnClick = Method(this, &TForm1::BitBtn3Click);
  BitBtn4->OnClick = Method(this, &TForm1::BitBtn4Click);
  BitBtn5->OnClick = Method(this, &TForm1::BitBtn5Click);
  BitBtn6->OnClick = Method(this, &TForm1::BitBtn6Click);
  BmpComboBox1->OnChange = Method(this, &TForm1::BmpComboBox1Change);
  RxTrayIcon1->OnClick = RxTrayIcon1Click;
  Design1->OnClick = Design1Click;
  About1->OnClick = About1Click;
}

void TForm1::CreateParams(TCreateParams& params) {
  TForm::CreateParams(params);
  // The base class fills in the style first and the caption bits are cleared afterwards; in the
  // other order they would come back. WS_CAPTION includes the thin border bit, so that goes as
  // well.
  params.Style &= ~win::WS_CAPTION;
}

void TForm1::WndProc(TMessage& message) {
  if (message.Msg == WM_TELVANA_REMOTE) {
    message.Result = perform_remote_action(message.WParam, message.LParam);
    return;
  }
  TForm::WndProc(message);
  if (message.Msg == win::WM_NCHITTEST) panel_hit_test(message);
}

// == 2. Start-up and shutdown ============================================================
void TForm1::SingleInstance1MaxInstances(TObject*) { ShowMessage("\"Telvana\" is always running!"); }

void TForm1::FormCreate(TObject*) {
  PanelState& st = panel_state();
  RxTrayIcon1->SetActive(true);
  // A video client that is already running is taken as it is: no second
  // one is started, and the rest of the start-up loads the panel as usual.
  bool attached = look_up_video();
  const StartupSettings s = apply_startup_settings();
  const int channel = channel_of(st.CurrentSlot);
  if (attached) attached = attach_running_client(s.run);
  if (!attached && !launch_video_client(s.run, channel)) {
    if (Application->Terminated()) return;
    ShowMessage(kLaunchFailed);
    Close();
    return;
  }
  load_stations();
  send_first_commands(channel);
  if (st.SpecialMode != 0) SpecialMode1->SetChecked(false);
  BmpComboBox1->SetHint("TV Channel: " + std::to_string(st.CurrentSlot));
  RxTrayIcon1->SetHint("Telvana (" + st.Stations.slot(st.CurrentSlot).name + ")");
}

// The start-up keys: the panel's place, the current station, the teletext
// path, the modes and the design, the layout for the TV width.
StartupSettings TForm1::apply_startup_settings() {
  PanelState& st = panel_state();
  StartupSettings s;
  {
    std::unique_ptr<Settings> settings = program_hooks().open_settings();
    s = read_startup_settings(*settings, report_settings_error);
  }
  SetTop(s.panel_top);
  SetLeft(s.panel_left);
  st.CurrentSlot = s.current_slot;
  st.TeletextPath = s.ttx;
  st.SpecialMode = s.special_mode;
  st.Design = s.design;
  if (s.width >= 312)
    NormalTV();
  else
    MiniTV();
  st.TvWidth = s.width;
  st.TvHeight = s.height;
  // A place stored while the panel was hidden (left 2000), or none, would
  // leave panel or frame off the screen with no way back.
  const win::POINT place = panel_start_place(Left(), Top(), Width(), Height(), st.TvWidth, st.TvHeight, desktop_area());
  SetBounds(place.x, place.y, Width(), Height());
  st.CableBand = is_cable_slot(st.CurrentSlot);
  return s;
}

// Only a running video client is attached to, never another program's
// window that claims the name; from now on only its process counts.
bool TForm1::attach_running_client(const std::string& run) {
  PanelState& st = panel_state();
  const bool attached = program_hooks().may_attach && program_hooks().may_attach(st.VideoWindow, run);
  win::DWORD pid = 0;
  if (attached) win::GetWindowThreadProcessId(st.VideoWindow, &pid);
  set_video_process(pid);
  if (!attached) st.VideoWindow = nullptr;
  return attached;
}

// The station table, the list of the band shown with the current station
// selected, and the current station's values in the sliders.
void TForm1::load_stations() {
  PanelState& st = panel_state();
  {
    std::unique_ptr<Settings> settings = program_hooks().open_settings();
    st.Stations.load(*settings, report_settings_error);
  }
  fill_station_list();
  std::vector<std::string> items;
  for (int i = 0; i < BmpComboBox1->Items()->Count(); ++i) items.push_back(BmpComboBox1->Items()->Strings(i));
  int current = last_item_named(items, st.Stations.slot(st.CurrentSlot).name);
  if (current >= 0) BmpComboBox1->SetItemIndex(current);
  load_station_values(st.CurrentSlot);
  st.VolumeMemory = RxSlider1->Value();
}

void TForm1::send_first_commands(int channel) {
  if (!look_up_video()) {
    not_found();
    return;
  }
  send(CMD_SET_MODE_1, 1);
  send_station_values(channel);
}

// Starts the video client hidden with the channel as its only argument and
// waits, running the panel's messages, until its window is there. False
// when the shell cannot start it, or when it ends or keeps no window for
// ten seconds.
bool TForm1::launch_video_client(const std::string& run, int channel) {
  const std::string file = fit_buffer(run, 144);
  const std::string parameters = std::to_string(channel);
  win::HINSTANCE started = program_hooks().shell_execute(Handle(), "OPEN", file.c_str(), parameters.c_str(), "",
                                                         win::SW_HIDE);
  if (reinterpret_cast<win::INT_PTR>(started) <= 32) return false;
  set_video_process(program_hooks().launched_process_id ? program_hooks().launched_process_id() : 0);

  VideoWait wait;
  wait.lookup = [] { return find_video_window(); };
  wait.pause = [](unsigned ms) {
    if (Application->Terminated()) return;
    static bool due;
    due = false;
    win::UINT_PTR timer = win::SetTimer(nullptr, 0, ms, [](win::HWND, win::UINT, win::UINT_PTR, win::DWORD) { due = true; });
    while (!due && !Application->Terminated()) Application->HandleMessage();
    win::KillTimer(nullptr, timer);
  };
  wait.program_ended = program_hooks().launched_program_ended;
  WaitResult result = wait_for_video_window(wait);
  panel_state().VideoWindow = result.window;
  return result.end == WaitEnd::Found;
}

void TForm1::FormShow(TObject*) {
  LockedPanel1->SetCaption(panel_state().Locked ? kUnlockCaption : kLockCaption);
  SET_TVWIN();
}

void TForm1::FormClose(TObject*, TCloseAction&) {
  PanelState& st = panel_state();
  RxTrayIcon1->SetActive(false);
  // The video client stores the size it has when it closes: preview mode
  // ends first, so the next start does not get a preview cell's size.
  if (st.PreviewOn && look_up_video()) PreviewMode1Click(this);
  // A refused write is reported; the video client is still told to close,
  // so the panel can always be ended.
  try {
    std::unique_ptr<Settings> settings = program_hooks().open_settings();
    write_shutdown_settings(*settings,
                            ShutdownSettings{Top(), Left(), st.SpecialMode, st.Design, st.CurrentSlot, RxSlider1->Value()});
  } catch (const std::exception& e) {
    Application->ShowException(e);
  }
  if (look_up_video())
    win::SendMessage(st.VideoWindow, win::WM_CLOSE, 0, 0);
  else
    not_found();
}

// == 3. Video window and commands ==========================================================
bool TForm1::look_up_video() {
  return look_up_video_window() != nullptr;
}

void TForm1::not_found() { report_video_not_found(); }

// Uses the stored handle as it is, without looking the window up or testing for null; callers do
// that first.
void TForm1::send(win::WORD command, win::LONG value) { send_to(panel_state().VideoWindow, command, value); }

void TForm1::show_color_temp() {
  // Any value other than 0 counts as cold, which sends 1 and shows the cold picture; 0 sends 0 and
  // shows the warm one.
  bool cold = panel_state().ColorTempCold != 0;
  send(CMD_SET_COLORTEMP, cold ? 1 : 0);
  load_own_picture([&] { BitBtn2->Glyph()->LoadFromFile(picture_path(cold ? "TempCold.bmp" : "TempWarm.bmp")); });
  BitBtn2->Invalidate();
}

// Brings a slot's stored values into the sliders and the panel state. The settings object is gone
// before the first slider is touched.
void TForm1::load_station_values(int slot) {
  StationValues v;
  {
    std::unique_ptr<Settings> settings = program_hooks().open_settings();
    v = read_station_values(*settings, slot, report_settings_error);
  }
  RxSlider1->SetValue(v.volume);
  RxSlider2->SetValue(v.brightness);
  RxSlider3->SetValue(v.contrast);
  // The colour temperature is only remembered here; show_color_temp sends it and changes the
  // button's picture.
  panel_state().ColorTempCold = v.color_temp;
  RxSlider4->SetValue(v.color);
}

void TForm1::send_station(int channel) {
  if (!look_up_video()) {
    not_found();
    return;
  }
  send_station_values(channel);
  mpris_state_changed();
}

// The sliders' volume, the channel and the picture values, then the
// colour temperature, in the order a station switch sends them.
void TForm1::send_station_values(int channel) {
  send(CMD_SET_VOLUME, RxSlider1->Value());
  send(CMD_SET_CHANNEL, channel);
  send(CMD_SET_BRIGHTNESS, RxSlider2->Value());
  send(CMD_SET_CONTRAST, RxSlider3->Value());
  send(CMD_SET_COLOR, RxSlider4->Value());
  show_color_temp();
}

// == 4. Sliders and buttons ================================================================
void TForm1::slider_changed(TRxSlider* slider, win::WORD command, const std::string& hint) {
  if (look_up_video())
    send(command, slider->Value());
  else
    not_found();
  slider->SetHint(hint);
}

void TForm1::RxSlider1Change(TObject*) {
  slider_changed(RxSlider1, CMD_SET_VOLUME, "Volume: " + std::to_string(RxSlider1->Value() / 10) + "%");
  mpris_state_changed();
}
void TForm1::RxSlider2Change(TObject*) {
  slider_changed(RxSlider2, CMD_SET_BRIGHTNESS, "Brightness: " + std::to_string(RxSlider2->Value()) + "%");
}
void TForm1::RxSlider3Change(TObject*) {
  slider_changed(RxSlider3, CMD_SET_CONTRAST, "Contrast: " + std::to_string(RxSlider3->Value()) + "%");
}
void TForm1::RxSlider4Change(TObject*) {
  slider_changed(RxSlider4, CMD_SET_COLOR, "Color: " + std::to_string(RxSlider4->Value()) + "%");
}

void TForm1::BitBtn1Click(TObject*) { open_with_shell(Handle(), panel_state().TeletextPath); }

void TForm1::BitBtn2Click(TObject*) {
  if (!look_up_video()) {
    not_found();
    return;
  }
  PanelState& st = panel_state();
  // Changed only after the video window was found, so a failed click leaves the state and the
  // button's picture as they were. The choice reaches the settings only through Save Settings.
  st.ColorTempCold = st.ColorTempCold != 0 ? 0 : 1;
  show_color_temp();
}

void TForm1::BitBtn3Click(TObject*) {
  PanelState& st = panel_state();
  // The values are given by position and must keep this order: volume, brightness, contrast,
  // colour temperature, colour. Swapping two would store them under each other's names.
  StationValues v{RxSlider1->Value(), RxSlider2->Value(), RxSlider3->Value(), st.ColorTempCold, RxSlider4->Value()};
  std::unique_ptr<Settings> settings = program_hooks().open_settings();
  write_station_settings(*settings, st.CurrentSlot, selected_name(), v);
}

void TForm1::BitBtn4Click(TObject*) { show_band(false); }
void TForm1::BitBtn5Click(TObject*) { show_band(true); }
void TForm1::BitBtn6Click(TObject*) { Close(); }

// == 5. Station list =======================================================================
void TForm1::fill_station_list() {
  BmpComboBox1->Clear();
  // The logo number goes into the high word of the item's value and the low word stays 0, so logo
  // 3 is stored as 3 * 65536 = 196608.
  for (const ListItem& item : panel_state().Stations.band_items(panel_state().CableBand))
    BmpComboBox1->Items()->AddObject(item.name, win::MAKELONG(0, item.logo));
}

// The name Save Settings stores: the list's current text. With no item
// chosen (a band without stations, or a typed channel the list does not
// show) the slot keeps its own name rather than losing it.
std::string TForm1::selected_name() const {
  if (BmpComboBox1->ItemIndex() >= 0) return BmpComboBox1->Text();
  return panel_state().Stations.slot(panel_state().CurrentSlot).name;
}

// The Antenna and Cable buttons. A band without stations leaves the list
// empty and the current station as it is: there is none to switch to.
void TForm1::show_band(bool cable) {
  // The band is set first because both the refill and the change handler below read it.
  panel_state().CableBand = cable;
  fill_station_list();
  if (BmpComboBox1->Items()->Count() == 0) return;
  BmpComboBox1->SetItemIndex(0);
  // The handler is called directly, so the band's first station is loaded and sent to the video
  // client at once.
  BmpComboBox1Change(BmpComboBox1);
}

void TForm1::BmpComboBox1Change(TObject*) {
  PanelState& st = panel_state();
  int index = BmpComboBox1->ItemIndex();
  if (index < 0) return;
  // The name is searched only within the shown band. A result of 0 means no slot has it, and the
  // current station stays.
  int slot = st.Stations.find_in_band(BmpComboBox1->Items()->Strings(index), st.CableBand);
  if (slot == 0) return;
  // The slot is set first, then its values are loaded into the sliders, and then the sliders are
  // sent; sending earlier would give the new channel the previous station's picture and volume.
  st.CurrentSlot = slot;
  load_station_values(slot);
  send_station(channel_of(slot));
  BmpComboBox1->SetHint("TV Channel: " + std::to_string(st.CurrentSlot));
  RxTrayIcon1->SetHint("Telvana (" + st.Stations.slot(st.CurrentSlot).name + ")");
}

// Switches to a slot without going through the list. The values come from the slot and the given
// channel is sent as it is. CableBand is left alone, so the list keeps showing its present band.
void TForm1::quick_channel(int slot, int channel) {
  PanelState& st = panel_state();
  st.CurrentSlot = slot;
  load_station_values(slot);
  send_station(channel);
  std::vector<std::string> items;
  for (int i = 0; i < BmpComboBox1->Items()->Count(); ++i) items.push_back(BmpComboBox1->Items()->Strings(i));
  BmpComboBox1->SetItemIndex(first_item_named(items, st.Stations.slot(slot).name));
  BmpComboBox1->SetHint("Marvex Channel: " + std::to_string(st.CurrentSlot));
}

// == 6. Layouts ==========================================================================
void TForm1::NormalTV() { apply_layout(normal_layout()); }
void TForm1::MiniTV() { apply_layout(mini_layout()); }

// The panel's width first: the controls anchored to its right edge move
// with it; then the controls the layout places itself.
void TForm1::apply_layout(const PanelLayout& layout) {
  panel_state().MiniLayout = layout.mini;
  SetClientWidth(layout.panel_width);
  // The background has no anchors set, so it is widened by hand to cover the new width.
  Image5->SetWidth(layout.panel_width);
  BitBtn2->SetLeft(layout.color_temp_left);
  BitBtn3->SetVisible(layout.save_visible);
  // A hidden Save button keeps its old position, as the layout's value for it is not used then.
  if (layout.save_visible) BitBtn3->SetLeft(layout.save_left);
  BitBtn4->SetLeft(layout.antenna_left);
  BitBtn5->SetLeft(layout.cable_left);
  RxSlider1->SetLeft(layout.volume_left);
  Image1->SetLeft(layout.volume_picture_left);
  // Only the list's left edge and width come from the layout; its top and height are passed back
  // unchanged.
  BmpComboBox1->SetBounds(layout.station_list_left, BmpComboBox1->Top(), layout.station_list_width,
                          BmpComboBox1->Height());
}

}  // namespace marvex
