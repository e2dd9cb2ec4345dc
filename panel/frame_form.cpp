// The frame window: its controls as the form was laid out (client area
// 338 x 258), creation, hit test and drag, clock tick and close request.
#include "frame_form.h"

#include "clock_text.h"
#include "commands.h"
#include "find_window.h"
#include "frame_geometry.h"
#include "frame_links.h"
#include "panel_state.h"
#include "placement.h"
#include "placement_ops.h"

#include <forms/application.h>
#include <forms/sysutils.h>
#include <win/system.h>

namespace marvex {

using namespace forms;

TForm7* Form7 = nullptr;

namespace {
constexpr TAnchors kLeftTop{akLeft, akTop};
constexpr TAnchors kTopRight{akTop, akRight};
constexpr TAnchors kRightBottom{akRight, akBottom};
constexpr TAnchors kLeftBottom{akLeft, akBottom};

// The on-screen captions: bold 8-point "MS Sans Serif" in aqua.
void osd_font(TLabel* label) {
  label->Font()->SetName("MS Sans Serif");
  // A negative height counts the character height in pixels: 8 points at 96 dpi are 8 * 96 / 72 =
  // 10.67, rounded to 11.
  label->Font()->SetHeight(-11);
  label->Font()->SetStyle(TFontStyles{fsBold});
  label->Font()->SetColor(clAqua);
}
}  // namespace

TForm7::TForm7(TComponent* AOwner) : TForm(AOwner) {
  SetBorderStyle(TFormBorderStyle::bsNone);
  SetColor(clFuchsia);
  SetBounds(207, 106, Width(), Height());
  SetClientWidth(338);
  SetClientHeight(258);
  SetKeyPreview(true);
  SetCaption("Form7");
  // Reads the link once, so the panel must have built its menu before the frame is constructed.
  SetPopupMenu(panel_links().menu);

  Image1 = add_image(0, 0, 25, 25, kLeftTop, false, true);
  Image2 = add_image(310, 0, 29, 25, kTopRight, false, true);
  Image3 = add_image(309, 228, 29, 31, kRightBottom, false, true);
  Image4 = add_image(0, 228, 25, 30, kLeftBottom, false, true);
  // Each edge is anchored to one corner only, so resizing the frame moves it but does not lengthen
  // it; stretch_edges() does that.
  Image5 = add_image(24, 0, 17, 11, kLeftTop, true, true);
  Image6 = add_image(324, 24, 14, 25, kTopRight, true, true);
  Image7 = add_image(24, 245, 25, 13, kLeftBottom, true, true);
  Image8 = add_image(0, 24, 11, 17, kLeftTop, true, true);
  Image9 = add_image(296, 16, 25, 25, kTopRight, false, false);
  Image10 = add_image(13, 233, 100, 12, kLeftBottom, false, false);

  Label1 = new TLabel(this);
  Label1->SetParent(this);
  Label1->SetBounds(14, 216, 39, 13);
  Label1->SetAnchors(kLeftBottom);
  osd_font(Label1);
  Label1->SetCaption("Label1");
  Label1->SetVisible(false);

  Label2 = new TLabel(this);
  Label2->SetParent(this);
  // A fixed box gives the right alignment an edge to work against, so the clock's right end stays
  // put when its text changes.
  Label2->SetAutoSize(false);
  Label2->SetBounds(301, 230, 21, 13);
  Label2->SetAnchors(kRightBottom);
  Label2->SetAlignment(TAlignment::taRightJustify);
  osd_font(Label2);
  Label2->SetColor(clBlack);
  // Stays until Timer1's first tick, which comes ten seconds after the timer is enabled.
  Label2->SetCaption("--:--");
  Label2->SetVisible(false);

  // The four cells form a 2 x 2 grid that overlaps slightly: the left column ends at 7 + 161 = 168
  // while the right one starts at 167. Each cell is anchored to its own corner of the frame.
  Image11 = add_image(7, 9, 161, 121, kLeftTop, true, false);
  Image12 = add_image(167, 9, 161, 121, kTopRight, true, true);
  Image13 = add_image(167, 127, 161, 121, kRightBottom, true, true);
  Image14 = add_image(7, 127, 161, 121, kLeftBottom, true, true);

  Timer1 = new TTimer(this);
  Timer1->SetEnabled(false);
  Timer1->SetInterval(10000);
  Timer1->OnTimer = [this](TObject* s) { Timer1Timer(s); };

  WallPaperChanger1 = new TWallPaperChanger(this);
  WallPaperChanger1->SetActive(false);
  WallPaperChanger1->SetTiled(false);
  WallPaperChanger1->SetInterval(1000);

  // Must follow the creation of Image1 to Image10, whose pointers it uses.
  load_own_pictures();

  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnCloseQuery = [this](TObject* s, bool& can_close) { FormCloseQuery(s, can_close); };
}

TImage* TForm7::add_image(int left, int top, int width, int height, TAnchors anchors, bool stretch, bool visible) {
  auto* image = new TImage(this);
  image->SetParent(this);
  image->SetBounds(left, top, width, height);
  image->SetAnchors(anchors);
  image->SetStretch(stretch);
  image->SetVisible(visible);
  return image;
}

// The pictures the form holds: its own frame pieces (shown until a design
// loads), the mute symbol and the level bar. A missing one is reported and
// the frame goes on without it.
void TForm7::load_own_pictures() {
  const std::string dir = program_pictures_dir();
  std::array<TImage*, 10> images{Image1, Image2, Image3, Image4, Image5, Image6, Image7, Image8, Image9, Image10};
  for (std::size_t i = 0; i < images.size(); ++i) {
    // Index 0 gives Default1.bmp and 7 gives Default8.bmp; 8 is the mute symbol and 9 the level
    // bar. The try sits inside the loop so that one failed file does not keep the later ones from
    // loading.
    std::string name = i < 8 ? "Default" + std::to_string(i + 1) + ".bmp" : (i == 8 ? "Mute.bmp" : "LevelBar.bmp");
    try {
      images[i]->Picture()->LoadFromFile(dir + name);
    } catch (const std::exception& e) {
      Application->HandleException(this, e);
    }
  }
}

void TForm7::CreateParams(TCreateParams& params) {
  TForm::CreateParams(params);
  // The base class fills in Style first, then the caption bits are cleared. WS_CAPTION includes
  // WS_BORDER, so that goes too.
  params.Style &= ~win::WS_CAPTION;
}

// With the frame 338 wide, the top edge becomes 298 wide and, starting at 24, ends at 322,
// reaching under the right corner piece that starts at 310.
void TForm7::stretch_edges() {
  Image5->SetWidth(Width() - 40);
  Image8->SetHeight(Height() - 40);
  Image7->SetWidth(Width() - 40);
  Image6->SetHeight(Height() - 40);
}

void TForm7::WndProc(TMessage& message) {
  switch (message.Msg) {
    case win::WM_NCHITTEST: wm_nchittest(message); return;
    default: TForm::WndProc(message); return;
  }
}

// Every point of the frame drags it; each time the window system asks, the
// video window is brought back to the frame (or to its preview cell).
void TForm7::wm_nchittest(TMessage& message) {
  // The base class must answer first, since the code below reads and changes its Result.
  TForm::WndProc(message);
  PanelState& s = panel_state();
  if (s.FullVideoOn) return;
  // Answering HTCAPTION makes Windows treat a press here as one on a title bar and run the move
  // itself. Full video returns before this, so the frame cannot be dragged then.
  if (message.Result == win::HTCLIENT) message.Result = win::HTCAPTION;
  look_up_video_window();
  if (!s.VideoWindow) {
    report_video_not_found();
    return;
  }
  if (s.PreviewOn) {
    TTimer* rotation = panel_links().preview_timer;
    // A missing rotation timer counts as a rotation that is not running.
    win::POINT p = preview_cell_point(Left(), Top(), s.PreviewCell, rotation && rotation->Enabled());
    send_video_command(s.VideoWindow, CMD_MOVE, pack_pair(p.x, p.y));
  } else {
    TCustomForm* panel = panel_links().panel;
    int panel_width = panel ? panel->Width() : 0;
    send_video_command(s.VideoWindow, CMD_MOVE_ABOVE, frame_video_reference(Left(), Top(), Width(), Height(), panel_width));
  }
  if (s.OnTop) {
    // The two flags make Windows ignore the zero position and size, so only the stacking order
    // changes.
    win::SetWindowPos(Application->Handle(), win::HWND_TOPMOST, 0, 0, 0, 0, win::SWP_NOMOVE | win::SWP_NOSIZE);
    Show();
  }
}

void TForm7::FormCreate(TObject*) {
  PanelState& s = panel_state();
  if (s.SpecialMode != 0) {
    Show();
    look_up_video_window();
    if (s.VideoWindow)
      SET_TVWIN();
    else
      report_video_not_found();
  } else if (TCustomForm* panel = panel_links().panel) {
    // Uses the window handle already in the panel state; unlike the branch above, it does no
    // lookup of its own.
    send_video_command(s.VideoWindow, CMD_MOVE_ABOVE, pack_pair(panel->Left(), panel->Top()));
  }
  // Comes last and replaces the default pieces loaded by the constructor, as far as the design's
  // files load.
  LoadDesign();
}

// Refuses every close request, such as Alt+F4, so the frame stays while other code works through
// Form7.
void TForm7::FormCloseQuery(TObject*, bool& CanClose) { CanClose = false; }

void TForm7::Timer1Timer(TObject*) {
  win::SYSTEMTIME now{};
  win::GetLocalTime(&now);
  Label2->SetCaption(clock_text(now));
}

}  // namespace marvex
