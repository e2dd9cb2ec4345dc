// The resource registry: names found whatever their case or "#number"
// form and under any instance, owned copies of the tables, strings cut on
// character boundaries; icon and cursor files read from the program's
// directory into handles LoadIcon and LoadCursor return; and a table of
// malformed icon files refused with a message.
#include "user_support.h"

#include "gdi/bmp.h"
#include "user/core/internal.h"
#include "user/resources/resource_icon.h"

#include <win/dialogs.h>
#include <win/gdi.h>
#include <win/resources.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace user_test;

namespace {

// Registers dialogs, strings, icons and cursors through the public calls and reads them back by
// name, number or id, checking what a lookup returns after the caller's data has changed. The icon
// decoder is also tested directly: tiny_icon builds a small valid file in memory, and each
// malformed case spoils one thing in a fresh copy before decoding it. Every test registers what it
// looks up, so none depends on another's entries.
class Resources : public HeadlessTest {};

TEST_F(Resources, NamesNumbersAndInstancesFindTheirTemplates) {
  auto instance = reinterpret_cast<HINSTANCE>(0x1234);
  DLGTEMPLATE t;
  t.title = "first";
  ASSERT_TRUE(AddDialogResource(instance, "Warning1", t));
  ASSERT_TRUE(AddDialogResource(instance, MAKEINTRESOURCE(10000), t));
  const DLGTEMPLATE* found = FindDialogResource(instance, "WARNING1");
  ASSERT_NE(found, nullptr);
  EXPECT_STREQ(found->title, "first");
  EXPECT_NE(FindDialogResource(instance, "#10000"), nullptr);
  EXPECT_NE(FindDialogResource(nullptr, MAKEINTRESOURCE(10000)), nullptr) << "found under any instance";
  EXPECT_EQ(FindDialogResource(instance, MAKEINTRESOURCE(10001)), nullptr);
  EXPECT_EQ(FindDialogResource(instance, ""), nullptr);
  EXPECT_FALSE(AddDialogResource(instance, "", t));

  // The registry keeps copies: the caller's strings may change or go.
  std::string title = "second";
  std::vector<DLGITEMTEMPLATE> items{rc::CTEXT("text", 7, 1, 2, 3, 4)};
  std::string text = "label";
  items[0].title = text.c_str();
  t.title = title.c_str();
  t.items = items;
  ASSERT_TRUE(AddDialogResource(instance, "warning1", t));
  // The sources change after registration, so a registry that had kept pointers to them would now
  // show "changed" instead of "second" and "label".
  title = "changed";
  text = "changed";
  items.clear();
  found = FindDialogResource(instance, "Warning1");
  ASSERT_NE(found, nullptr);
  EXPECT_STREQ(found->title, "second") << "a second registration replaces the first";
  ASSERT_EQ(found->items.size(), 1u);
  EXPECT_STREQ(found->items[0].title, "label");
  EXPECT_STREQ(found->items[0].windowClass, "STATIC");
}

TEST_F(Resources, StringsAreCutOnCharacterBoundaries) {
  const STRINGTABLEENTRY strings[] = {{1, "Vexel – TV"}, {5, ""}};
  ASSERT_TRUE(AddStringResources(nullptr, strings));
  char buf[32];
  // The count is in bytes without the NUL: 6 for "Vexel ", 3 for the dash and 3 for " TV" make 12.
  EXPECT_EQ(LoadString(nullptr, 1, buf, sizeof buf), 12);
  EXPECT_STREQ(buf, "Vexel – TV");
  EXPECT_EQ(LoadString(nullptr, 1, buf, 9), 6) << "the dash's three bytes do not fit in eight";
  EXPECT_STREQ(buf, "Vexel ");
  EXPECT_EQ(LoadString(nullptr, 5, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "");
  // Junk goes in first so that the emptied buffer can be told from an untouched one. The return
  // value alone cannot tell a missing string from the empty string 5, as both give 0.
  std::strcpy(buf, "junk");
  EXPECT_EQ(LoadString(nullptr, 2, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "") << "a missing string empties the buffer";
  EXPECT_EQ(LoadString(nullptr, 1, nullptr, 10), 0);
}

TEST_F(Resources, IconAndCursorFilesOfTheProgramLoadByName) {
  const std::string dir = TELVANA_BIN_DIR;
  auto instance = reinterpret_cast<HINSTANCE>(0x77);
  ASSERT_TRUE(AddIconResource(instance, "APPLICATIONICON", (dir + "/APPLICATIONICON.ico").c_str()));
  ASSERT_TRUE(AddCursorResource(instance, "CAMERA", (dir + "/CAMERA.cur").c_str()));
  EXPECT_FALSE(AddCursorResource(instance, "MISSING", (dir + "/MISSING.cur").c_str()));
  HICON icon = LoadIcon(instance, "applicationicon");
  HCURSOR camera = LoadCursor(instance, "CAMERA");
  ASSERT_NE(icon, nullptr);
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(LoadCursor(instance, "MISSING"), nullptr);
  const platform::CursorImage* img = platform::icon_image(camera);
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->width, 32);
  EXPECT_EQ(img->hotspot.x, 15) << "the hot spot the cursor file gives";
  EXPECT_EQ(img->hotspot.y, 15);

  // The icon draws the picture its bitmap twin shows, where it is opaque.
  platform::ImageResult twin = platform::load_bmp_file(dir + "/APPLICATIONICON.bmp");
  ASSERT_TRUE(twin) << twin.error;
  HDC mem = CreateCompatibleDC(nullptr);
  HBITMAP canvas = CreateCompatibleBitmap(mem, 32, 32);
  HGDIOBJ old = SelectObject(mem, canvas);
  ASSERT_TRUE(DrawIcon(mem, 0, 0, icon));
  const platform::CursorImage* ii = platform::icon_image(icon);
  ASSERT_NE(ii, nullptr);
  int compared = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // The top byte is the alpha. Pixels under half opacity are skipped, since there the canvas
      // may show through and need not match the bitmap.
      if ((ii->argb[static_cast<std::size_t>(y * 32 + x)] >> 24) < 0x80) continue;
      ++compared;
      EXPECT_EQ(GetPixel(mem, x, y), platform::pixel_to_colorref(twin.image->pixels.row(y)[x] & 0xFFFFFF))
          << x << "," << y;
    }
  // Guards against an icon decoded as transparent, for which the loop would compare nothing and
  // pass.
  EXPECT_GT(compared, 100);
  // The canvas must be out of the DC before it is deleted; GDI does not delete a bitmap that is
  // still selected.
  SelectObject(mem, old);
  DeleteObject(canvas);
  DeleteDC(mem);
}

// A 2 x 2 icon (or cursor) file: directory, header, 32-bit pixels, mask.
std::vector<std::uint8_t> tiny_icon(int bits = 32, int type = 1) {
  std::vector<std::uint8_t> f;
  auto u16 = [&](unsigned v) { f.push_back(v & 0xFF), f.push_back((v >> 8) & 0xFF); };
  auto u32 = [&](unsigned v) { u16(v & 0xFFFF), u16(v >> 16); };
  int palette = bits <= 8 ? (1 << bits) : 0;
  // Rows are padded to 4 bytes: two 32-bit pixels take 8, two 8-bit or 4-bit pixels take 4.
  unsigned stride = ((2u * static_cast<unsigned>(bits) + 31) / 32) * 4;
  // Header, palette, two pixel rows and two 4-byte mask rows: 40 + 0 + 16 + 8 = 64 bytes at 32
  // bits, 40 + 1024 + 8 + 8 = 1080 at 8 bits.
  unsigned image = 40 + static_cast<unsigned>(palette) * 4 + stride * 2 + 4 * 2;
  u16(0), u16(static_cast<unsigned>(type)), u16(1);
  f.push_back(2), f.push_back(2), f.push_back(0), f.push_back(0);
  // In a cursor's directory entry these two fields hold the hot spot, here (1, 1); in an icon's
  // they hold the planes and the bit depth.
  u16(type == 2 ? 1 : 1), u16(type == 2 ? 1 : static_cast<unsigned>(bits));
  // The image starts at 22, right after the 6-byte directory and its one 16-byte entry.
  u32(image), u32(22);
  // The header's height is 4 for a 2-pixel image because it counts the pixel rows and the mask
  // rows together.
  u32(40), u32(2), u32(4), u16(1), u16(static_cast<unsigned>(bits)), u32(0), u32(0), u32(0), u32(0), u32(0), u32(0);
  for (int i = 0; i < palette; ++i) u32(i == 1 ? 0xFF0000u : 0);
  for (unsigned i = 0; i < stride * 2; ++i) f.push_back(bits == 32 ? 0x00 : 0x55);
  for (int i = 0; i < 8; ++i) f.push_back(i % 4 == 0 ? 0x40 : 0);  // the second pixel of each row is clear
  return f;
}

TEST_F(Resources, MalformedIconFilesAreRefusedWithAMessage) {
  ASSERT_TRUE(platform::decode_icon_file(tiny_icon()));
  ASSERT_TRUE(platform::decode_icon_file(tiny_icon(8)));
  platform::IconFileResult cur = platform::decode_icon_file(tiny_icon(32, 2));
  ASSERT_TRUE(cur);
  EXPECT_EQ(cur.image->hotspot.x, 1);
  platform::IconFileResult masked = platform::decode_icon_file(tiny_icon(4));
  ASSERT_TRUE(masked);
  EXPECT_EQ(masked.image->argb[1] >> 24, 0u) << "the mask clears the second pixel";
  EXPECT_EQ(masked.image->argb[0] >> 24, 0xFFu);
  // The colours: 24-bit grey as stored; the 1-bit image's second pixel
  // names colour 1 (red) and shows once the mask leaves it opaque.
  platform::IconFileResult grey = platform::decode_icon_file(tiny_icon(24));
  ASSERT_TRUE(grey);
  EXPECT_EQ(grey.image->argb[0], 0xFF555555u);
  std::vector<std::uint8_t> mono = tiny_icon(1);
  std::fill(mono.end() - 8, mono.end(), std::uint8_t{0});
  platform::IconFileResult two = platform::decode_icon_file(mono);
  ASSERT_TRUE(two) << two.error;
  EXPECT_EQ(two.image->argb[0], 0xFF000000u);
  EXPECT_EQ(two.image->argb[1], 0xFFFF0000u);
  EXPECT_EQ(two.image->argb[3], 0xFFFF0000u);

  struct Case {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> spoil;
  };
  auto put32 = [](std::vector<std::uint8_t>& f, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) f[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  const Case cases[] = {
      {"empty", [](auto& f) { f.clear(); }},
      {"directory cut short", [](auto& f) { f.resize(10); }},
      {"no images", [](auto& f) { f[4] = 0; }},
      {"not an icon", [](auto& f) { f[2] = 7; }},
      {"image past the end", [&](auto& f) { put32(f, 14, 1000); }},
      {"offset past the end", [&](auto& f) { put32(f, 18, 0xFFFFFFF0u); }},
      {"pixels cut short", [](auto& f) { f.erase(f.end() - 12, f.end()); }},
      {"huge width", [&](auto& f) { put32(f, 22 + 4, 100000); }},
      {"negative height", [&](auto& f) { put32(f, 22 + 8, 0xFFFFFFFCu); }},
      {"odd height", [&](auto& f) { put32(f, 22 + 8, 3); }},
      {"depth of 7 bits", [](auto& f) { f[22 + 14] = 7; }},
      {"compressed", [&](auto& f) { put32(f, 22 + 16, 1); }},
      {"header size beyond the image", [&](auto& f) { put32(f, 22, 5000); }},
      {"PNG image", [](auto& f) { f[22] = 0x89, f[23] = 'P', f[24] = 'N', f[25] = 'G'; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> f = tiny_icon();
    c.spoil(f);
    platform::IconFileResult r = platform::decode_icon_file(f);
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.error.empty());
  }
  std::vector<std::uint8_t> big_palette = tiny_icon(8);
  big_palette[22 + 32] = 0x01, big_palette[22 + 33] = 0x01;  // 257 colours for 8 bits
  EXPECT_FALSE(platform::decode_icon_file(big_palette));
}

}  // namespace
