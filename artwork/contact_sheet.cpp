// The contact sheet: every design's frame and panel as the user sees them,
// around a 160 x 120 (narrow panel), 320 x 240 and 640 x 480 picture, put
// together from the written files the way the panel and frame forms lay
// them out, into one PNG to look at.
//
//   contact_sheet BIN-FOLDER OUTPUT.png [ALLOWANCE [DETAIL-PREFIX]]
//
// ALLOWANCE is the video window's frame width on each side (default 4, a
// sizing frame), which decides where the picture lies inside the frame.
// With DETAIL-PREFIX it also writes, per design, DETAIL-PREFIX-NAME.png:
// the 320 x 240 scene twice enlarged, and its four corners and the
// panel's left end six times enlarged, for a close look.
#include "canvas.h"
#include "layout.h"
#include "logos.h"
#include "text.h"
#include "manifest.h"

#include "gdi/bmp.h"
#include "gdi/png.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace artwork;

namespace {

std::string g_bin;

platform::Surface load(const std::string& name) {
  platform::ImageResult r = platform::load_bmp_file(g_bin + "/" + name);
  if (!r) {
    std::fprintf(stderr, "contact_sheet: %s: %s\n", name.c_str(), r.error.c_str());
    return make_surface(8, 8, rgb(255, 255, 0));  // shows up loudly on the sheet
  }
  return std::move(r.image->pixels);
}

bool exists(const std::string& name) {
  std::FILE* f = std::fopen((g_bin + "/" + name).c_str(), "rb");
  if (f) std::fclose(f);
  return f != nullptr;
}

bool save_png(const std::string& path, const platform::Surface& s) {
  std::string error;
  if (platform::write_png(path, s, &error)) return true;
  std::fprintf(stderr, "contact_sheet: %s: %s\n", path.c_str(), error.c_str());
  return false;
}

// A made-up television picture: evening sky, hills, a lake.
platform::Surface tv_picture(int w, int h) {
  platform::Surface s = make_surface(w, h, 0);
  Canvas cv(s);
  int horizon = h * 55 / 100;
  cv.gradient_v(0, 0, w, horizon, rgb(40, 90, 170), rgb(250, 190, 120));
  cv.gradient_v(0, horizon, w, h - horizon, rgb(60, 110, 150), rgb(20, 40, 70));
  cv.fill(circle(w * 0.72, horizon - h * 0.08, h * 0.07), rgb(255, 240, 190));
  auto hills = [&](double base, double amp, double period, std::uint32_t seed, Colour c) {
    for (int x = 0; x < w; ++x) {
      double top = horizon - base - amp * smooth_noise(x, period * w / 320.0, seed);
      for (int y = static_cast<int>(top); y < horizon; ++y) cv.set(x, y, c);
    }
  };
  hills(h * 0.10, h * 0.12, 60, 5, rgb(90, 80, 120));
  hills(h * 0.02, h * 0.10, 35, 9, rgb(40, 70, 50));
  for (int y = horizon; y < h; y += 3) cv.hline(0, w - 1, y, mix(cv.get(0, y), rgb(255, 230, 180), 0.08));
  return s;
}

// ---- the panel as the panel form draws it ------------------------------

void raised_button(platform::Surface& s, int x, int y, int w, int h, const std::string& glyph) {
  Canvas cv(s);
  cv.fill_rect(x, y, w, h, rgb(192, 192, 192));
  cv.frame_rect(x, y, w, h, rgb(0, 0, 0));
  cv.bevel(x, y, w - 1, h - 1, rgb(255, 255, 255), rgb(128, 128, 128), 1);
  if (glyph.empty() || !exists(glyph)) return;
  platform::Surface g = load(glyph);
  Colour key = g.row(g.height - 1)[0];
  blit_keyed(s, x + (w - g.width) / 2, y + (h - g.height) / 2, g, key);
}

void slider(platform::Surface& s, int x, int y, Colour colour, bool lowered, int value_percent) {
  Canvas cv(s);
  const int w = 25, h = 30;
  cv.fill_rect(x, y, w, h, colour);
  if (lowered) cv.bevel(x, y, w, h, scale(colour, 0.5), add(colour, 60), 1);
  int cx = x + w / 2;
  cv.vline(cx - 1, y + 4, y + h - 5, scale(colour, 0.45));
  cv.vline(cx, y + 4, y + h - 5, add(colour, 50));
  if (!exists("SliderThumb.bmp")) return;
  platform::Surface t = load("SliderThumb.bmp");
  int travel = h - t.height;
  int ty = y + travel - travel * value_percent / 100;
  blit(s, x + (w - t.width) / 2, ty, t);
}

platform::Surface panel(const Design& d, bool mini) {
  const int pw = mini ? 167 : 327;
  platform::Surface s = make_surface(pw, 60, 0);
  stretch(s, 0, 0, pw, 60, load(d.panel));
  Colour sc = rgb(d.slider_colour & 0xFF, (d.slider_colour >> 8) & 0xFF, (d.slider_colour >> 16) & 0xFF);
  // Controls anchored right move 160 pixels left in the narrow layout.
  int shift = mini ? -160 : 0;
  struct P {
    const char* pic;
    int px, py, sx, value;
  } rows[] = {{"PicVolume.bmp", 102, -12, 105, 50},
              {"PicBrightness.bmp", 69, -12, 73, 50},
              {"PicContrast.bmp", 37, -12, 40, 60},
              {"PicColor.bmp", 5, -11, 8, 40}};
  for (const P& r : rows) {
    bool volume = r.sx == 105;
    int px = volume && mini ? 5 : r.px + shift, sx = volume && mini ? 7 : r.sx + shift;
    if (exists(r.pic)) {
      platform::Surface p = load(r.pic);
      blit_keyed(s, px, r.py, p, p.row(p.height - 1)[0]);
    }
    slider(s, sx, 21, sc, d.slider_lowered, r.value);
  }
  // Station list: black, sunken, with a logo and the drop-down button.
  Canvas cv(s);
  int cx = mini ? 46 : 141, cw = mini ? 62 : 127;
  cv.fill_rect(cx, 4, cw, 22, rgb(0, 0, 0));
  cv.bevel(cx, 4, cw, 22, rgb(128, 128, 128), rgb(255, 255, 255), 1);
  cv.bevel(cx + 1, 5, cw - 2, 20, rgb(0, 0, 0), rgb(192, 192, 192), 1);
  if (exists("Logos.bmp")) {
    platform::Surface logos = load("Logos.bmp");
    platform::Surface one = make_surface(32, 16, 0);
    blit(one, 0, 0, logos, 32 * 3, 0, 32, 16);
    blit_keyed(s, cx + 2 + 4, 4 + 3, one, kGray);
  }
  letter(s, logo_station(3), rgb(255, 255, 0), Box{cx + 2 + 4 + 32 + 8, 6, cw - 62, 18},
         Lettering{"MS Sans Serif", 11, true, false});
  raised_button(s, cx + cw - 18, 6, 16, 18, "");
  Canvas(s).fill(polygon({{cx + cw - 14.0, 13.0}, {cx + cw - 6.0, 13.0}, {cx + cw - 10.0, 17.0}}), rgb(0, 0, 0));
  raised_button(s, 273 + shift, 8, 48, 22, "GlyphTeletext.bmp");
  raised_button(s, mini ? 47 : 142, 33, 17, 17, "TempCold.bmp");
  if (!mini) raised_button(s, 161, 33, 17, 17, "GlyphSave.bmp");
  raised_button(s, mini ? 66 : 180, 33, 17, 17, "GlyphAntenna.bmp");
  raised_button(s, mini ? 85 : 199, 33, 17, 17, "GlyphCable.bmp");
  raised_button(s, 306 + shift, 35, 14, 14, "GlyphExit.bmp");
  return s;
}

// Frame, picture and panel of one design around a w x h picture.
platform::Surface scene(const Design& d, int w, int h, int allowance) {
  bool mini = w < 312;
  int pw = mini ? 167 : 327;
  const int panel_left = 400;  // an even left edge, as a placed panel has
  FramePlacement fp = place_frame(panel_left, pw, w, h, allowance);
  std::array<platform::Surface, 8> pieces;
  std::array<const platform::Surface*, 8> ptr;
  for (int i = 0; i < 8; ++i) {
    pieces[i] = load(d.pieces[i]);
    ptr[i] = &pieces[i];
  }
  platform::Surface frame = compose_frame(ptr, fp.frame_width, fp.frame_height);
  // The overlay: the picture shows through key-coloured pixels over it.
  platform::Surface pic = tv_picture(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int fx = fp.picture.x + x, fy = fp.picture.y + y;
      if (fx < 0 || fy < 0 || fx >= frame.width || fy >= frame.height) continue;
      if (frame.row(fy)[fx] == kMagenta) frame.row(fy)[fx] = pic.row(y)[x];
    }
  if (exists("Mute.bmp") && w >= 320) {
    platform::Surface m = load("Mute.bmp");
    blit_keyed(frame, fp.frame_width - 42, 16, m, kMagenta);
  }
  if (exists("LevelBar.bmp") && w >= 320) {
    platform::Surface bar = load("LevelBar.bmp");
    blit(frame, 13, fp.frame_height - 25, bar, 0, 0, 70, bar.height);
  }
  int left = std::min(0, fp.frame_left);
  int width = std::max(fp.frame_left + fp.frame_width, pw) - left;
  platform::Surface out = make_surface(width, fp.frame_height + 60, rgb(92, 100, 108));
  blit(out, fp.frame_left - left, 0, frame);
  blit(out, -left, fp.frame_height, panel(d, mini));
  return out;
}

platform::Surface zoom(const platform::Surface& src, int x, int y, int w, int h, int f) {
  platform::Surface crop = make_surface(w, h, 0);
  blit(crop, 0, 0, src, x, y, w, h);
  platform::Surface out = make_surface(w * f, h * f, 0);
  stretch(out, 0, 0, w * f, h * f, crop);
  return out;
}

void write_detail(const std::string& prefix, const Design& d, int allowance) {
  platform::Surface sc = scene(d, 320, 240, allowance);
  platform::Surface big = zoom(sc, 0, 0, sc.width, sc.height, 2);
  if (!save_png(prefix + "-" + d.name + ".png", big)) std::fprintf(stderr, "cannot write detail\n");
  // Corners: 40 x 36 each at 6x, in a 2 x 2 grid, then the panel's left end.
  const int cw = 40, ch = 36, f = 6;
  int fw = 338, fh = 261, fl = (sc.width - fw) / 2;
  platform::Surface grid = make_surface(2 * cw * f + 8, 2 * ch * f + 8 + 30 * f, rgb(255, 255, 255));
  blit(grid, 0, 0, zoom(sc, fl, 0, cw, ch, f));
  blit(grid, cw * f + 8, 0, zoom(sc, fl + fw - cw, 0, cw, ch, f));
  blit(grid, 0, ch * f + 8, zoom(sc, fl, fh - ch, cw, ch, f));
  blit(grid, cw * f + 8, ch * f + 8, zoom(sc, fl + fw - cw, fh - ch, cw, ch, f));
  blit(grid, 0, 2 * ch * f + 8, zoom(sc, 0, fh, 2 * cw + 1, 30, f));
  if (!save_png(prefix + "-" + d.name + "-corners.png", grid)) std::fprintf(stderr, "cannot write detail\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s BIN-FOLDER OUTPUT.png [ALLOWANCE]\n", argv[0]);
    return 2;
  }
  g_bin = argv[1];
  int allowance = argc > 3 ? std::atoi(argv[3]) : 4;
  std::vector<Design> designs(std::begin(kDesigns), std::end(kDesigns));
  designs.push_back(kDefaultDesign);
  const int gap = 16, label_h = 18;
  const int sizes[][2] = {{160, 120}, {320, 240}, {640, 480}};
  std::vector<std::vector<platform::Surface>> rows;
  int sheet_w = 0, sheet_h = gap;
  for (const Design& d : designs) {
    std::vector<platform::Surface> row;
    int rw = gap, rh = 0;
    for (auto& sz : sizes) {
      row.push_back(scene(d, sz[0], sz[1], allowance));
      rw += row.back().width + gap;
      rh = std::max(rh, row.back().height);
    }
    sheet_w = std::max(sheet_w, rw);
    sheet_h += label_h + rh + gap;
    rows.push_back(std::move(row));
  }
  platform::Surface sheet = make_surface(sheet_w, sheet_h, rgb(92, 100, 108));
  int y = gap;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    auto& row = rows[r];
    int x = gap, rh = 0;
    for (std::size_t k = 0; k < row.size(); ++k) {
      const platform::Surface& sc = row[k];
      std::string caption = std::string(designs[r].name) + "  " + std::to_string(sizes[k][0]) + " x " +
                            std::to_string(sizes[k][1]);
      int top = y + label_h + (row.back().height - sc.height);
      letter(sheet, caption.c_str(), rgb(255, 255, 255), Box{x, top - label_h, sc.width, label_h - 2},
             Lettering{"Arial", 12, true, false});
      blit(sheet, x, top, sc);
      x += sc.width + gap;
      rh = std::max(rh, sc.height);
    }
    y += label_h + rh + gap;
  }
  if (argc > 4)
    for (const Design& d : designs) write_detail(argv[4], d, allowance);
  if (!save_png(argv[2], sheet)) {
    return 1;
  }
  return 0;
}
