// The list of every picture the suite ships: file name, size, bit depth,
// the colour that its user leaves unpainted (if any) and its role.
//
// The artwork program writes exactly these files into the build's bin/
// folder; its tests, the build (which reads the names from this file, one
// entry per line starting with {") and the programs use this one list.
// Plain header, no dependencies: any target may include it.
#pragma once

#include <cstdint>
#include <string_view>

namespace artwork {

enum class Kind {
  Bmp,     // plain Windows bitmap, BITMAPINFOHEADER, bottom-up, BI_RGB
  Icon,    // .ico: one 32-bit image (with AND mask) per size, 16 x 16 and 32 x 32
  Cursor,  // .cur: one 32 x 32 image with its hot spot
};

inline constexpr std::int32_t kNone = -1;  // no transparent colour

struct Entry {
  const char* name;
  int width;
  int height;
  int bits;  // 1 (black and white), 8 (palettised), 24, or 32 (with alpha)
  Kind kind;
  // 0x00RRGGBB of the pixels that are drawn as "not painted" (a glyph's or
  // transparent picture's key, always also its bottom-left pixel), or kNone.
  std::int32_t transparent;
  const char* role;
};

// clOlive and clBtnFace: keys of pictures drawn transparently.
inline constexpr std::int32_t kOliveKey = 0x808000;
inline constexpr std::int32_t kFaceKey = 0xC0C0C0;
inline constexpr std::int32_t kMagentaKey = 0xFF00FF;

// Frame geometry the pieces are drawn for. The frame is W + 18 by H + 21
// around a W x H picture; its pieces sit at these places (fw, fh = frame
// width and height): 1 (0, 0); 2 (fw - 28, 0); 3 (fw - 29, fh - 30);
// 4 (0, fh - 30); 5 (24, 0) stretched to fw - 40 wide; 6 (fw - 14, 24)
// stretched to fh - 40 high; 7 (24, fh - 13) stretched to fw - 40 wide;
// 8 (0, 24) stretched to fh - 40 high. The pieces paint an opaque ring of
// these widths; everything inside it is the key colour, where the picture
// shows through.
inline constexpr int kRingLeft = 9;
inline constexpr int kRingTop = 11;
inline constexpr int kRingRight = 10;
inline constexpr int kRingBottom = 11;

inline constexpr Entry kManifest[] = {
    // clang-format off
    // Design 0 "ATI": dark classic.
    {"Panel.bmp",      327, 60, 24, Kind::Bmp, kNone, "ATI panel background (stretched to the panel)"},
    {"1.bmp",           25, 25, 24, Kind::Bmp, kNone, "ATI frame top-left corner"},
    {"2.bmp",           29, 25, 24, Kind::Bmp, kNone, "ATI frame top-right corner"},
    {"3.bmp",           29, 31, 24, Kind::Bmp, kNone, "ATI frame bottom-right corner"},
    {"4.bmp",           25, 30, 24, Kind::Bmp, kNone, "ATI frame bottom-left corner"},
    {"5.bmp",           17, 11, 24, Kind::Bmp, kNone, "ATI frame top edge (stretched)"},
    {"6.bmp",           14, 25, 24, Kind::Bmp, kNone, "ATI frame right edge (stretched)"},
    {"7.bmp",           25, 13, 24, Kind::Bmp, kNone, "ATI frame bottom edge (stretched)"},
    {"8.bmp",           11, 17, 24, Kind::Bmp, kNone, "ATI frame left edge (stretched)"},
    // Design 1 "Ocean": blue.
    {"PanelOce.bmp",   327, 60, 24, Kind::Bmp, kNone, "Ocean panel background"},
    {"1oce.bmp",        25, 25, 24, Kind::Bmp, kNone, "Ocean frame top-left corner"},
    {"2oce.bmp",        29, 25, 24, Kind::Bmp, kNone, "Ocean frame top-right corner"},
    {"3oce.bmp",        29, 31, 24, Kind::Bmp, kNone, "Ocean frame bottom-right corner"},
    {"4oce.bmp",        25, 30, 24, Kind::Bmp, kNone, "Ocean frame bottom-left corner"},
    {"5oce.bmp",        17, 11, 24, Kind::Bmp, kNone, "Ocean frame top edge (stretched)"},
    {"6oce.bmp",        14, 25, 24, Kind::Bmp, kNone, "Ocean frame right edge (stretched)"},
    {"7oce.bmp",        25, 13, 24, Kind::Bmp, kNone, "Ocean frame bottom edge (stretched)"},
    {"8oce.bmp",        11, 17, 24, Kind::Bmp, kNone, "Ocean frame left edge (stretched)"},
    // Design 2 "Silver": light metallic.
    {"PanelSil.bmp",   327, 60, 24, Kind::Bmp, kNone, "Silver panel background"},
    {"1sil.bmp",        25, 25, 24, Kind::Bmp, kNone, "Silver frame top-left corner"},
    {"2sil.bmp",        29, 25, 24, Kind::Bmp, kNone, "Silver frame top-right corner"},
    {"3sil.bmp",        29, 31, 24, Kind::Bmp, kNone, "Silver frame bottom-right corner"},
    {"4sil.bmp",        25, 30, 24, Kind::Bmp, kNone, "Silver frame bottom-left corner"},
    {"5sil.bmp",        17, 11, 24, Kind::Bmp, kNone, "Silver frame top edge (stretched)"},
    {"6sil.bmp",        14, 25, 24, Kind::Bmp, kNone, "Silver frame right edge (stretched)"},
    {"7sil.bmp",        25, 13, 24, Kind::Bmp, kNone, "Silver frame bottom edge (stretched)"},
    {"8sil.bmp",        11, 17, 24, Kind::Bmp, kNone, "Silver frame left edge (stretched)"},
    // Design 3 "Metal": dark red, brushed.
    {"PanelMet.bmp",   327, 60, 24, Kind::Bmp, kNone, "Metal panel background"},
    {"1met.bmp",        25, 25, 24, Kind::Bmp, kNone, "Metal frame top-left corner"},
    {"2met.bmp",        29, 25, 24, Kind::Bmp, kNone, "Metal frame top-right corner"},
    {"3met.bmp",        29, 31, 24, Kind::Bmp, kNone, "Metal frame bottom-right corner"},
    {"4met.bmp",        25, 30, 24, Kind::Bmp, kNone, "Metal frame bottom-left corner"},
    {"5met.bmp",        17, 11, 24, Kind::Bmp, kNone, "Metal frame top edge (stretched)"},
    {"6met.bmp",        14, 25, 24, Kind::Bmp, kNone, "Metal frame right edge (stretched)"},
    {"7met.bmp",        25, 13, 24, Kind::Bmp, kNone, "Metal frame bottom edge (stretched)"},
    {"8met.bmp",        11, 17, 24, Kind::Bmp, kNone, "Metal frame left edge (stretched)"},
    // The frame form's and panel form's own pictures, shown until a design loads.
    {"DefaultPanel.bmp", 327, 60, 24, Kind::Bmp, kNone, "panel background the panel form holds"},
    {"Default1.bmp",    25, 25, 24, Kind::Bmp, kNone, "frame form's own top-left corner"},
    {"Default2.bmp",    29, 25, 24, Kind::Bmp, kNone, "frame form's own top-right corner"},
    {"Default3.bmp",    29, 31, 24, Kind::Bmp, kNone, "frame form's own bottom-right corner"},
    {"Default4.bmp",    25, 30, 24, Kind::Bmp, kNone, "frame form's own bottom-left corner"},
    {"Default5.bmp",    17, 11, 24, Kind::Bmp, kNone, "frame form's own top edge"},
    {"Default6.bmp",    14, 25, 24, Kind::Bmp, kNone, "frame form's own right edge"},
    {"Default7.bmp",    25, 13, 24, Kind::Bmp, kNone, "frame form's own bottom edge"},
    {"Default8.bmp",    11, 17, 24, Kind::Bmp, kNone, "frame form's own left edge"},
    {"Mute.bmp",        25, 25, 24, Kind::Bmp, kMagentaKey, "frame's mute symbol, floats over the picture"},
    {"LevelBar.bmp",   100, 12, 24, Kind::Bmp, kNone, "frame's on-screen level bar, shown 0..100 pixels wide"},
    // Video desktop wallpaper: the key colour only, large enough to cover the
    // screen when centred.
    {"Pink.bmp",      2560, 1600, 8, Kind::Bmp, kNone, "video desktop wallpaper, all (255, 0, 255)"},
    // Panel buttons and sliders.
    {"TempWarm.bmp",    11, 11, 24, Kind::Bmp, kFaceKey, "colour temperature button glyph: warm"},
    {"TempCold.bmp",    11, 11, 24, Kind::Bmp, kFaceKey, "colour temperature button glyph: cold"},
    {"GlyphTeletext.bmp", 32, 14, 24, Kind::Bmp, kFaceKey, "Teletext button glyph"},
    {"GlyphSave.bmp",   11, 11, 24, Kind::Bmp, kFaceKey, "Save Settings button glyph"},
    {"GlyphAntenna.bmp", 11, 11, 24, Kind::Bmp, kFaceKey, "Antenna button glyph"},
    {"GlyphCable.bmp",  11, 11, 24, Kind::Bmp, kFaceKey, "Cable button glyph"},
    {"GlyphExit.bmp",    8,  8, 24, Kind::Bmp, kFaceKey, "Exit button glyph"},
    {"SliderThumb.bmp", 19,  9, 24, Kind::Bmp, kNone, "thumb of the four vertical sliders"},
    {"PicVolume.bmp",   33, 32, 24, Kind::Bmp, kOliveKey, "picture above the volume slider"},
    {"PicBrightness.bmp", 33, 32, 24, Kind::Bmp, kOliveKey, "picture above the brightness slider"},
    {"PicContrast.bmp", 33, 32, 24, Kind::Bmp, kOliveKey, "picture above the contrast slider"},
    {"PicColor.bmp",    33, 32, 24, Kind::Bmp, kOliveKey, "picture above the colour slider"},
    // Station logos: ten 32 x 16 logos side by side, clGray where unpainted.
    {"Logos.bmp",      320, 16,  8, Kind::Bmp, 0x808080, "station logo strip, logos 0..9"},
    // External tools menu item pictures.
    {"MenuMixer.bmp",   16, 16, 24, Kind::Bmp, kFaceKey, "menu picture: I2C Mixer"},
    {"MenuVPSInfo.bmp", 16, 16, 24, Kind::Bmp, kFaceKey, "menu picture: VPS Info"},
    {"MenuATImisch.bmp", 16, 16, 24, Kind::Bmp, kFaceKey, "menu picture: ATImisch"},
    {"MenuMTune.bmp",   16, 16, 24, Kind::Bmp, kFaceKey, "menu picture: MTune"},
    // About boxes: the icon picture sits on a yellow bar.
    {"AboutIcon.bmp",   33, 33, 24, Kind::Bmp, 0xFFFF00, "panel about box: program icon picture"},
    {"AboutPicture.bmp", 49, 33, 24, Kind::Bmp, kNone, "panel about box: small picture"},
    {"ListoraIcon.bmp", 32, 32, 24, Kind::Bmp, 0xFFFF00, "station list editor about box: icon picture"},
    {"ListoraPicture.bmp", 49, 33, 24, Kind::Bmp, kNone, "station list editor about box: small picture"},
    // Icons and cursors. Each is also written as two bitmaps of its 32 x 32
    // image that the platform's LoadImage reads: the picture (32 bits, the
    // fourth byte holding alpha) and its AND mask (1 bit: white where the
    // picture is transparent), the pair CreateIconIndirect takes.
    {"Marvex.ico",      32, 32, 32, Kind::Icon, kNone, "panel program and tray icon"},
    {"MarvexTray1.ico", 32, 32, 32, Kind::Icon, kNone, "tray icon animation frame 1"},
    {"MarvexTray2.ico", 32, 32, 32, Kind::Icon, kNone, "tray icon animation frame 2"},
    {"MarvexTray3.ico", 32, 32, 32, Kind::Icon, kNone, "tray icon animation frame 3"},
    {"APPLICATIONICON.ico", 32, 32, 32, Kind::Icon, kNone, "video client window icon"},
    {"CAMERA.cur",      32, 32, 32, Kind::Cursor, kNone, "cursor over the video: snapshot camera"},
    {"TRANSPARENT.cur", 32, 32, 32, Kind::Cursor, kNone, "cursor over the video: invisible"},
    {"Marvex.bmp",      32, 32, 32, Kind::Bmp, kNone, "Marvex.ico as a bitmap with alpha"},
    {"MarvexTray1.bmp", 32, 32, 32, Kind::Bmp, kNone, "MarvexTray1.ico as a bitmap with alpha"},
    {"MarvexTray2.bmp", 32, 32, 32, Kind::Bmp, kNone, "MarvexTray2.ico as a bitmap with alpha"},
    {"MarvexTray3.bmp", 32, 32, 32, Kind::Bmp, kNone, "MarvexTray3.ico as a bitmap with alpha"},
    {"APPLICATIONICON.bmp", 32, 32, 32, Kind::Bmp, kNone, "APPLICATIONICON.ico as a bitmap with alpha"},
    {"CAMERA.bmp",      32, 32, 32, Kind::Bmp, kNone, "CAMERA.cur as a bitmap with alpha"},
    {"TRANSPARENT.bmp", 32, 32, 32, Kind::Bmp, kNone, "TRANSPARENT.cur as a bitmap with alpha"},
    {"MarvexMask.bmp",  32, 32,  1, Kind::Bmp, kNone, "AND mask of Marvex.bmp"},
    {"MarvexTray1Mask.bmp", 32, 32, 1, Kind::Bmp, kNone, "AND mask of MarvexTray1.bmp"},
    {"MarvexTray2Mask.bmp", 32, 32, 1, Kind::Bmp, kNone, "AND mask of MarvexTray2.bmp"},
    {"MarvexTray3Mask.bmp", 32, 32, 1, Kind::Bmp, kNone, "AND mask of MarvexTray3.bmp"},
    {"APPLICATIONICONMask.bmp", 32, 32, 1, Kind::Bmp, kNone, "AND mask of APPLICATIONICON.bmp"},
    {"CAMERAMask.bmp",  32, 32,  1, Kind::Bmp, kNone, "AND mask of CAMERA.bmp"},
    {"TRANSPARENTMask.bmp", 32, 32, 1, Kind::Bmp, kNone, "AND mask of TRANSPARENT.bmp"},
    // clang-format on
};

// Hot spots of the cursors, in their 32 x 32 image.
struct HotSpot {
  const char* name;
  int x;
  int y;
};
inline constexpr HotSpot kHotSpots[] = {{"CAMERA.cur", 15, 15}, {"TRANSPARENT.cur", 0, 0}};

// The four designs: name, panel background, frame pieces 1..8 and the
// sliders' look (colour in the form library's encoding, blue * 65536 +
// green * 256 + red; lowered bevel or none).
struct Design {
  const char* name;
  const char* panel;
  const char* pieces[8];
  std::uint32_t slider_colour;
  bool slider_lowered;
};
inline constexpr Design kDesigns[] = {
    {"ATI", "Panel.bmp", {"1.bmp", "2.bmp", "3.bmp", "4.bmp", "5.bmp", "6.bmp", "7.bmp", "8.bmp"},
     8421504, false},
    {"Ocean", "PanelOce.bmp",
     {"1oce.bmp", "2oce.bmp", "3oce.bmp", "4oce.bmp", "5oce.bmp", "6oce.bmp", "7oce.bmp", "8oce.bmp"},
     9599065, false},
    {"Silver", "PanelSil.bmp",
     {"1sil.bmp", "2sil.bmp", "3sil.bmp", "4sil.bmp", "5sil.bmp", "6sil.bmp", "7sil.bmp", "8sil.bmp"},
     12632256, true},
    {"Metal", "PanelMet.bmp",
     {"1met.bmp", "2met.bmp", "3met.bmp", "4met.bmp", "5met.bmp", "6met.bmp", "7met.bmp", "8met.bmp"},
     24, true},
};
inline constexpr Design kDefaultDesign = {
    "Default", "DefaultPanel.bmp",
    {"Default1.bmp", "Default2.bmp", "Default3.bmp", "Default4.bmp", "Default5.bmp", "Default6.bmp",
     "Default7.bmp", "Default8.bmp"},
    8421504, false};

inline const Entry* find_entry(std::string_view name) {
  for (const Entry& e : kManifest)
    if (name == e.name) return &e;
  return nullptr;
}

}  // namespace artwork
