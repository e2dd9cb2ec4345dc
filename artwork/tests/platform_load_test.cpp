// The icons and cursors load the way a program's resource script loads
// them on this platform: picture and mask bitmaps through LoadImage, made
// into an icon by CreateIconIndirect, drawn by DrawIcon.
#include "shipped.h"

#include <win/gdi.h>
#include <win/user.h>

namespace artwork::test {
namespace {

// Draws the icon made from <stem>.bmp and <stem>Mask.bmp over a green
// surface and returns what was drawn.
platform::Surface draw_loaded(const std::string& stem, bool cursor, int hot_x, int hot_y) {
  platform::Surface out = make_surface(32, 32, rgb(0, 200, 0));
  auto load = [](const std::string& name) {
    return static_cast<win::HBITMAP>(
        win::LoadImage(nullptr, bin_path(name).c_str(), win::IMAGE_BITMAP, 0, 0, win::LR_LOADFROMFILE));
  };
  win::HBITMAP colour = load(stem + ".bmp"), mask = load(stem + "Mask.bmp");
  EXPECT_NE(colour, nullptr) << stem;
  EXPECT_NE(mask, nullptr) << stem;
  win::ICONINFO info;
  info.fIcon = cursor ? win::FALSE : win::TRUE;
  info.xHotspot = static_cast<win::DWORD>(hot_x);
  info.yHotspot = static_cast<win::DWORD>(hot_y);
  info.hbmMask = mask;
  info.hbmColor = colour;
  win::HICON icon = win::CreateIconIndirect(&info);
  EXPECT_NE(icon, nullptr) << stem;
  if (icon) {
    win::HDC dc = platform::create_surface_dc(&out, {0, 0}, {win::RECT{0, 0, 32, 32}});
    EXPECT_TRUE(win::DrawIcon(dc, 0, 0, icon));
    platform::destroy_surface_dc(dc);
    win::DestroyIcon(icon);
  }
  win::DeleteObject(colour);
  win::DeleteObject(mask);
  return out;
}

TEST(PlatformLoad, IconsAndCursorsDrawAsShapesThroughTheirMasks) {
  for (const char* stem : {"Marvex", "MarvexTray1", "APPLICATIONICON", "CAMERA"}) {
    SCOPED_TRACE(stem);
    platform::Surface s = draw_loaded(stem, std::string(stem) == "CAMERA", 15, 15);
    EXPECT_EQ(pixel(s, 0, 31), rgb(0, 200, 0)) << "the corner stays transparent";
    int painted = 0;
    for (std::uint32_t p : s.pixels) painted += (p & 0xFFFFFF) != rgb(0, 200, 0);
    EXPECT_GT(painted, 32 * 32 / 5);
  }
  EXPECT_NE(pixel(draw_loaded("CAMERA", true, 15, 15), 15, 15), rgb(0, 200, 0)) << "the lens is under the hot spot";
  platform::Surface none = draw_loaded("TRANSPARENT", true, 0, 0);
  for (std::uint32_t p : none.pixels) ASSERT_EQ(p & 0xFFFFFF, rgb(0, 200, 0));
}

}  // namespace
}  // namespace artwork::test
