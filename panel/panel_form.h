// The panel window Form1: the station list, the four sliders, the six small
// buttons, the pictures, the context menu, the tray icon; its start-up
// (FormCreate), FormShow and shutdown (FormClose), and the handlers of its
// controls. The logic that needs no window lives in core/.
#pragma once

#include "modes_logic.h"
#include "panel_state.h"
#include "settings.h"

#include <forms/bmpcombo.h>
#include <forms/forms.h>
#include <forms/rxslider.h>
#include <forms/single_instance.h>
#include <forms/trayicon.h>

#include <string>

namespace marvex {

using namespace forms;

class TForm1 : public TForm {
 public:
  explicit TForm1(TComponent* AOwner);

  TImage* Image5;  // background, stretched; the design's picture
  TImage* Image1;  // pictures above the volume, contrast, brightness and colour sliders
  TImage* Image3;
  TImage* Image2;
  TImage* Image4;
  TRxSlider* RxSlider1;  // volume 0..1000
  TRxSlider* RxSlider2;  // brightness 0..200
  TRxSlider* RxSlider3;  // contrast 0..200
  TRxSlider* RxSlider4;  // colour 0..200
  TBmpComboBox* BmpComboBox1;
  TBitBtn* BitBtn1;  // Teletext
  TBitBtn* BitBtn2;  // Color Temperature
  TBitBtn* BitBtn3;  // Save Settings...
  TBitBtn* BitBtn4;  // Antenna
  TBitBtn* BitBtn5;  // Cable
  TBitBtn* BitBtn6;  // Exit
  TPopupMenu* RxPopupMenu1;
  TMenuItem* HidePanel;
  TMenuItem* TVOnTop1;
  TMenuItem* LockedPanel1;
  TMenuItem* FullVideo;
  TMenuItem* SpecialMode1;
  TMenuItem* PreviewMode1;
  TMenuItem* Design1;
  TMenuItem* About1;
  TTimer* Timer1;  // preview rotation
  TRxTrayIcon* RxTrayIcon1;
  TSingleInstance* SingleInstance1;  // one running panel only

  void SingleInstance1MaxInstances(TObject* Sender);
  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void RxSlider1Change(TObject* Sender);
  void RxSlider2Change(TObject* Sender);
  void RxSlider3Change(TObject* Sender);
  void RxSlider4Change(TObject* Sender);
  void BitBtn1Click(TObject* Sender);
  void BitBtn2Click(TObject* Sender);
  void BitBtn3Click(TObject* Sender);
  void BitBtn4Click(TObject* Sender);
  void BitBtn5Click(TObject* Sender);
  void BitBtn6Click(TObject* Sender);
  void BmpComboBox1Change(TObject* Sender);
  // Keys (keyboard.cpp).
  void FormKeyDown(TObject* Sender, win::WORD& Key, TShiftState Shift);
  void FormKeyPress(TObject* Sender, TKeyChar& Key);

  // The two layouts: normal 327 and mini 167 pixels wide.
  void NormalTV();
  void MiniTV();
  // -- Shared with the other forms of the panel -------------------------------------
  // VideoWindow <- the video window; true when it is there.
  bool look_up_video();
  // The message for a missing video window.
  void not_found();
  // Sends one command to the stored video window.
  void send(win::WORD command, win::LONG value);
  // Sends the colour temperature and shows its picture on BitBtn2.
  void show_color_temp();
  // Reads the slot's values into the sliders (which send what changes) and
  // ColorTempCold.
  void load_station_values(int slot);
  // Volume, channel, brightness, contrast, colour, then the colour
  // temperature; or the message when the video window is missing.
  void send_station(int channel);
  // The quick channel entry's switch to `slot`, tuning `channel`.
  void quick_channel(int slot, int channel);

 protected:
  void CreateParams(TCreateParams& params) override;
  // The whole surface drags the panel (the window modes' hit test); the
  // remote command set arrives here too.
  void WndProc(TMessage& message) override;

 private:
  // The parts of building the form, in the constructor's order.
  void make_station_list();
  void make_tray_icon();
  void bind_events();
  void apply_layout(const PanelLayout& layout);
  void slider_changed(TRxSlider* slider, win::WORD command, const std::string& hint);
  // The steps of FormCreate, in its order.
  StartupSettings apply_startup_settings();
  bool attach_running_client(const std::string& run);
  bool launch_video_client(const std::string& run, int channel);
  void load_stations();
  void send_first_commands(int channel);
  void send_station_values(int channel);
  void fill_station_list();
  void show_band(bool cable);
  std::string selected_name() const;
};

// Shows a settings value that was out of its limits.
void report_settings_error(const std::string& message);

extern TForm1* Form1;

}  // namespace marvex
