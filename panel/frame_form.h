// Form7, the frame window: a borderless, magenta window around the video
// client's window. Eight skin pieces draw its border; the magenta interior
// lets the video overlay show through. It also carries the on-screen menu's
// caption and level bar, the mute symbol, the clock and the four preview
// thumbnails, and it is a drag handle the video window follows.
#pragma once

#include <forms/ext_controls.h>
#include <forms/form.h>
#include <forms/std_controls.h>
#include <forms/wallpaper.h>

#include <array>

namespace marvex {

class TForm7 : public forms::TForm {
public:
  explicit TForm7(forms::TComponent* AOwner);

  forms::TImage* Image1;   // top-left corner
  forms::TImage* Image2;   // top-right corner
  forms::TImage* Image3;   // bottom-right corner
  forms::TImage* Image4;   // bottom-left corner
  forms::TImage* Image5;   // top edge, stretched
  forms::TImage* Image6;   // right edge, stretched
  forms::TImage* Image7;   // bottom edge, stretched
  forms::TImage* Image8;   // left edge, stretched
  forms::TImage* Image9;   // mute symbol
  forms::TImage* Image10;  // on-screen menu level bar
  forms::TLabel* Label1;   // on-screen menu caption
  forms::TLabel* Label2;   // clock
  forms::TImage* Image11;  // preview thumbnails of cells 1..4
  forms::TImage* Image12;
  forms::TImage* Image13;
  forms::TImage* Image14;
  forms::TTimer* Timer1;   // clock tick
  forms::TWallPaperChanger* WallPaperChanger1;  // the video desktop's wallpaper

  // Image1..Image8 in order: the pieces a design's files 1..8 go to.
  std::array<forms::TImage*, 8> pieces() const {
    return {Image1, Image2, Image3, Image4, Image5, Image6, Image7, Image8};
  }
  // Stretches the edge pieces to the frame's size: top and bottom edges
  // frame width - 40 wide, left and right edges frame height - 40 high.
  void stretch_edges();

  void FormCreate(forms::TObject* Sender);
  void FormCloseQuery(forms::TObject* Sender, bool& CanClose);
  void Timer1Timer(forms::TObject* Sender);

protected:
  void CreateParams(forms::TCreateParams& params) override;
  void WndProc(forms::TMessage& message) override;

private:
  void wm_nchittest(forms::TMessage& message);
  forms::TImage* add_image(int left, int top, int width, int height, forms::TAnchors anchors, bool stretch,
                           bool visible);
  void load_own_pictures();
};

// The program's one frame window (made by the program entry).
extern TForm7* Form7;

// Applies the current design index to the panel and the frame: the panel's
// background, the frame's eight pieces in order, then the sliders' colour
// and bevel. An index outside 0..3 changes nothing. A file that cannot be
// loaded stops the loading there with the form library's error ("Cannot
// open file" and the path); what loaded before it stays, the sliders keep
// their look.
void LoadDesign();

}  // namespace marvex
