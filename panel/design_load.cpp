// LoadDesign: the design's files into the panel's background and the
// frame's pieces, then the sliders' look.
#include "design_table.h"
#include "frame_form.h"
#include "frame_links.h"
#include "panel_state.h"

#include <forms/rxslider.h>

namespace marvex {

void LoadDesign() {
  std::optional<DesignFiles> design = design_files(panel_state().Design);
  if (!design) return;
  PanelLinks& links = panel_links();
  // A file that cannot be loaded raises here: the pictures loaded so far
  // keep the new design, the rest and the sliders keep theirs.
  if (links.background) links.background->Picture()->LoadFromFile(design->panel);
  if (Form7) {
    std::array<forms::TImage*, 8> pieces = Form7->pieces();
    for (std::size_t i = 0; i < pieces.size(); ++i) pieces[i]->Picture()->LoadFromFile(design->pieces[i]);
  }
  auto colour = static_cast<forms::TColor>(design->slider_colour);
  for (forms::TRxSlider* slider : links.sliders)
    if (slider) slider->SetColor(colour);
  forms::TPanelBevel bevel = design->slider_lowered ? forms::TPanelBevel::bvLowered : forms::TPanelBevel::bvNone;
  for (forms::TRxSlider* slider : links.sliders)
    if (slider) slider->SetBevelStyle(bevel);
}

}  // namespace marvex
