// The TV window size dialog: its controls and handlers.
#include "size_form.h"

#include "commands.h"
#include "dialog_controls.h"
#include "find_window.h"
#include "frame_form.h"
#include "frame_links.h"
#include "panel_form.h"
#include "panel_state.h"
#include "placement.h"
#include "placement_ops.h"
#include "tv_size.h"

namespace marvex {

// Turns one slider into the size of the video window. Each change computes the height, picks the
// panel's layout, looks up the video client and has ApplyTVSize send the size, then stores it in
// the shared panel state, from which FormShow sets the slider next time. The layout comes before
// the placement, which reads the panel's corner and width.
TForm5* Form5 = nullptr;

TForm5::TForm5(TComponent* AOwner) : TForm(AOwner) {
  SetName("Form5");
  SetCaption("Size of TV-Window (4:3)...");
  SetBorderStyle(TFormBorderStyle::bsToolWindow);
  SetBorderIcons({biSystemMenu});
  SetClientWidth(169);
  SetClientHeight(31);

  Label1 = place_label(this, "Label1", 8, 0, "160");
  Label3 = place_control<TLabel>(this, "Label3", 60, 0, 49, 13);
  Label3->SetAlignment(TAlignment::taCenter);
  Label3->Font()->SetColor(clNavy);
  Label3->Font()->SetStyle({fsBold});
  Label3->SetCaption("000x000");
  Label2 = place_label(this, "Label2", 136, 0, "1020");
  TrackBar1 = place_control<TTrackBar>(this, "TrackBar1", 9, 13, 150, 17);
  TrackBar1->SetOrientation(TTrackBarOrientation::trHorizontal);
  TrackBar1->SetCursor(crHandPoint);
  // The maximum goes in first, so that the minimum is not set above a smaller maximum still in
  // place.
  TrackBar1->SetMax(kTvMaxWidth);
  TrackBar1->SetMin(kTvMinWidth);
  TrackBar1->SetPosition(kTvMinWidth);
  TrackBar1->SetLineSize(1);
  TrackBar1->SetPageSize(10);
  TrackBar1->SetFrequency(80);
  TrackBar1->SetThumbLength(10);

  OnShow = Method(this, &TForm5::FormShow);
  // Attached after the range and position are set, so building the dialog resizes nothing.
  TrackBar1->OnChange = Method(this, &TForm5::TrackBar1Change);
  TrackBar1->OnKeyPress = Method(this, &TForm5::TrackBar1KeyPress);
}

// Moving the slider to TvWidth applies that width when the position
// changes (the slider clamps it to 160..1020); the caption then shows the
// stored size as it is.
void TForm5::FormShow(TObject*) {
  SetBounds(Form1->Left() + 5, Form1->Top() + 5, Width(), Height());
  const PanelState& s = panel_state();
  TrackBar1->SetPosition(s.TvWidth);
  // s refers to the live state, so if the line above ran the change handler, the size it stored is
  // the one shown.
  Label3->SetCaption(size_caption(s.TvWidth, s.TvHeight));
}

// Runs for every scroll notification, also one that leaves the width as it was.
void TForm5::TrackBar1Change(TObject*) {
  const int w = TrackBar1->Position();
  const int h = tv_height_for_width(w);
  Label3->SetCaption(size_caption(w, h));
  if (takes_normal_layout(w))
    Form1->NormalTV();
  else
    Form1->MiniTV();
  PanelState& s = panel_state();
  // Looked up on each change and kept in the state, where ApplyTVSize reads it.
  s.VideoWindow = find_video_window();
  if (s.VideoWindow)
    ApplyTVSize(w, h);
  else
    ShowMessage(kVideoNotFound);
  // Stored even when no video was found. Until here the state holds the previous size, so
  // ApplyTVSize takes the new one as arguments.
  s.TvWidth = w;
  s.TvHeight = h;
}

void TForm5::TrackBar1KeyPress(TObject*, TKeyChar& Key) {
  // Escape closes just as Enter does and undoes nothing, since each move has already been applied.
  if (Key == U'\r' || Key == U'\x1b') Close();
}

void TForm5::ApplyTVSize(int width, int height) {
  const PanelState& s = panel_state();
  send_video_command(s.VideoWindow, CMD_RESIZE, pack_pair(width, height));
  // An unlocked panel leaves the video and the frame where they are.
  if (!s.Locked) return;
  const int left = Form1->Left(), top = Form1->Top();
  if (s.SpecialMode == 0) {
    send_video_command(s.VideoWindow, CMD_MOVE_ABOVE, pack_pair(left, top));
    return;
  }
  send_video_command(s.VideoWindow, CMD_MOVE_ABOVE, video_above_panel(left, top));
  FrameRect r = frame_around_video(left, top, Form1->Width(), width, height);
  Form7->SetBounds(r.left, r.top, r.width, r.height);
  Form7->stretch_edges();
}

}  // namespace marvex
