// The TV window size dialog Form5 "Size of TV-Window (4:3)...": one slider
// for the picture's width, 160 to 1020; the height follows at 4:3. Every
// move applies at once: the video is resized, the panel takes its mini or
// normal layout, and a locked panel places frame and video around itself.
#pragma once

#include <forms/forms.h>

namespace marvex {

using namespace forms;

class TForm5 : public TForm {
 public:
  explicit TForm5(TComponent* AOwner);

  TLabel* Label1;  // "160"
  TLabel* Label3;  // the current size, "320x240"
  TLabel* Label2;  // "1020"
  TTrackBar* TrackBar1;

  void FormShow(TObject* Sender);
  void TrackBar1Change(TObject* Sender);
  void TrackBar1KeyPress(TObject* Sender, TKeyChar& Key);
  // Sends CMD_RESIZE with the size; then, with the panel locked, moves the
  // video above the panel: by the panel's corner while the video desktop
  // is on, otherwise as SET_TVWIN does with this size, frame included.
  void ApplyTVSize(int width, int height);
};

extern TForm5* Form5;

}  // namespace marvex
