// Bitmap, icon and cursor encoders; see files.h.
#include "files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

namespace artwork {

namespace {

void put16(Bytes& b, unsigned v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
void put32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF);
}

// BITMAPINFOHEADER; `height` is as stored (icons store twice the height).
void info_header(Bytes& b, int width, int height, int bits, std::uint32_t image_size,
                 std::uint32_t colours) {
  put32(b, 40);
  put32(b, static_cast<std::uint32_t>(width));
  put32(b, static_cast<std::uint32_t>(height));
  put16(b, 1);
  put16(b, bits);
  put32(b, 0);  // BI_RGB
  put32(b, image_size);
  put32(b, 2835);  // 72 dpi
  put32(b, 2835);
  put32(b, colours);
  put32(b, 0);
}

int row_bytes(int width, int bits) { return ((width * bits + 31) / 32) * 4; }

Bytes with_file_header(const Bytes& dib, std::uint32_t pixel_offset_in_dib) {
  Bytes b;
  b.push_back('B');
  b.push_back('M');
  put32(b, static_cast<std::uint32_t>(14 + dib.size()));
  put32(b, 0);
  put32(b, 14 + pixel_offset_in_dib);
  b.insert(b.end(), dib.begin(), dib.end());
  return b;
}

// The DIB of one icon or cursor image: header with doubled height, 32-bit
// pixels bottom-up, then the 1-bit AND mask (1 = transparent).
Bytes icon_dib(const RgbaImage& img) {
  int w = img.rgb.width, h = img.rgb.height;
  int mask_row = row_bytes(w, 1);
  Bytes b;
  info_header(b, w, h * 2, 32, static_cast<std::uint32_t>(w * h * 4 + mask_row * h), 0);
  for (int y = h - 1; y >= 0; --y)
    for (int x = 0; x < w; ++x) {
      Colour c = img.rgb.row(y)[x];
      std::uint8_t a = img.alpha.a[static_cast<std::size_t>(y) * w + x];
      b.push_back(blue(c));
      b.push_back(green(c));
      b.push_back(red(c));
      b.push_back(a);
    }
  for (int y = h - 1; y >= 0; --y) {
    Bytes row(mask_row, 0);
    for (int x = 0; x < w; ++x)
      if (img.alpha.a[static_cast<std::size_t>(y) * w + x] < 128) row[x / 8] |= 0x80 >> (x % 8);
    b.insert(b.end(), row.begin(), row.end());
  }
  return b;
}

Bytes icon_file(const std::vector<const RgbaImage*>& images, bool cursor, int hot_x, int hot_y) {
  Bytes b;
  put16(b, 0);
  put16(b, cursor ? 2 : 1);
  put16(b, static_cast<unsigned>(images.size()));
  std::vector<Bytes> dibs;
  for (const RgbaImage* img : images) dibs.push_back(icon_dib(*img));
  std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    int w = images[i]->rgb.width, h = images[i]->rgb.height;
    b.push_back(w >= 256 ? 0 : w);
    b.push_back(h >= 256 ? 0 : h);
    b.push_back(0);  // no palette
    b.push_back(0);
    put16(b, cursor ? hot_x : 1);   // icon: planes; cursor: hot spot x
    put16(b, cursor ? hot_y : 32);  // icon: bits; cursor: hot spot y
    put32(b, static_cast<std::uint32_t>(dibs[i].size()));
    put32(b, offset);
    offset += static_cast<std::uint32_t>(dibs[i].size());
  }
  for (const Bytes& d : dibs) b.insert(b.end(), d.begin(), d.end());
  return b;
}

}  // namespace

RgbaImage make_rgba(int w, int h) {
  RgbaImage img;
  img.rgb = make_surface(w, h, 0);
  img.alpha.width = w;
  img.alpha.a.assign(static_cast<std::size_t>(w) * h, 0);
  return img;
}

Bytes encode_bmp24(const platform::Surface& s) {
  int stride = row_bytes(s.width, 24);
  Bytes dib;
  info_header(dib, s.width, s.height, 24, static_cast<std::uint32_t>(stride * s.height), 0);
  for (int y = s.height - 1; y >= 0; --y) {
    const std::uint32_t* row = s.row(y);
    for (int x = 0; x < s.width; ++x) {
      dib.push_back(blue(row[x]));
      dib.push_back(green(row[x]));
      dib.push_back(red(row[x]));
    }
    for (int pad = s.width * 3; pad < stride; ++pad) dib.push_back(0);
  }
  return with_file_header(dib, 40);
}

Bytes encode_bmp8(const platform::Surface& s, const Colour* first) {
  std::map<Colour, int> index;
  std::vector<Colour> palette;
  auto enter = [&](Colour c) {
    c &= 0xFFFFFF;
    if (index.count(c)) return true;
    if (palette.size() == 256) return false;
    index[c] = static_cast<int>(palette.size());
    palette.push_back(c);
    return true;
  };
  if (first) enter(*first);
  for (Colour c : s.pixels)
    if (!enter(c)) return {};
  int stride = row_bytes(s.width, 8);
  Bytes dib;
  info_header(dib, s.width, s.height, 8, static_cast<std::uint32_t>(stride * s.height),
              static_cast<std::uint32_t>(palette.size()));
  for (Colour c : palette) {
    dib.push_back(blue(c));
    dib.push_back(green(c));
    dib.push_back(red(c));
    dib.push_back(0);
  }
  for (int y = s.height - 1; y >= 0; --y) {
    const std::uint32_t* row = s.row(y);
    for (int x = 0; x < s.width; ++x) dib.push_back(static_cast<std::uint8_t>(index[row[x] & 0xFFFFFF]));
    for (int pad = s.width; pad < stride; ++pad) dib.push_back(0);
  }
  return with_file_header(dib, static_cast<std::uint32_t>(40 + 4 * palette.size()));
}

platform::Surface reduce_colours(const platform::Surface& s, int count, Colour reserved) {
  std::map<Colour, int> freq;
  for (Colour c : s.pixels) ++freq[c & 0xFFFFFF];
  if (static_cast<int>(freq.size()) <= count) return s;
  std::vector<std::pair<int, Colour>> order;
  for (auto [c, n] : freq)
    if (c != reserved) order.push_back({-n, c});
  std::sort(order.begin(), order.end());
  std::vector<Colour> keep;
  for (std::size_t i = 0; i < order.size() && static_cast<int>(keep.size()) < count - 1; ++i)
    keep.push_back(order[i].second);
  std::map<Colour, Colour> nearest;
  platform::Surface out = s;
  for (Colour& p : out.pixels) {
    p &= 0xFFFFFF;
    if (p == reserved) continue;
    auto it = nearest.find(p);
    if (it == nearest.end()) {
      Colour best = keep[0];
      long best_d = -1;
      for (Colour k : keep) {
        long dr = red(p) - red(k), dg = green(p) - green(k), db = blue(p) - blue(k);
        long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (best_d < 0 || d < best_d) best = k, best_d = d;
      }
      it = nearest.emplace(p, best).first;
    }
    p = it->second;
  }
  return out;
}

Bytes encode_bmp32(const RgbaImage& img) {
  int w = img.rgb.width, h = img.rgb.height;
  Bytes dib;
  info_header(dib, w, h, 32, static_cast<std::uint32_t>(w * h * 4), 0);
  for (int y = h - 1; y >= 0; --y)
    for (int x = 0; x < w; ++x) {
      Colour c = img.rgb.row(y)[x];
      dib.push_back(blue(c));
      dib.push_back(green(c));
      dib.push_back(red(c));
      dib.push_back(img.alpha.a[static_cast<std::size_t>(y) * w + x]);
    }
  return with_file_header(dib, 40);
}

Bytes encode_icon(const std::vector<const RgbaImage*>& images) {
  return icon_file(images, false, 0, 0);
}

Bytes encode_cursor(const RgbaImage& img, int hot_x, int hot_y) {
  return icon_file({&img}, true, hot_x, hot_y);
}

bool decode_bmp(const Bytes& b, platform::Surface* out, Alpha* alpha, std::string* error) {
  auto u16 = [&](std::size_t o) { return static_cast<unsigned>(b[o] | (b[o + 1] << 8)); };
  auto u32 = [&](std::size_t o) {
    return static_cast<std::uint32_t>(b[o]) | (static_cast<std::uint32_t>(b[o + 1]) << 8) |
           (static_cast<std::uint32_t>(b[o + 2]) << 16) | (static_cast<std::uint32_t>(b[o + 3]) << 24);
  };
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') {
    *error = "not a bitmap file";
    return false;
  }
  std::uint32_t offset = u32(10), header = u32(14);
  std::int32_t width = static_cast<std::int32_t>(u32(18)), height = static_cast<std::int32_t>(u32(22));
  unsigned bits = u16(28);
  std::uint32_t compression = u32(30), colours = u32(46);
  if (header < 40 || compression != 0 || (bits != 8 && bits != 24 && bits != 32)) {
    *error = "unsupported bitmap kind";
    return false;
  }
  bool top_down = height < 0;
  long long h = top_down ? -static_cast<long long>(height) : height;
  if (width <= 0 || h <= 0 || width > 16384 || h > 16384) {
    *error = "bad bitmap size";
    return false;
  }
  std::size_t stride = static_cast<std::size_t>(row_bytes(width, static_cast<int>(bits)));
  std::vector<Colour> palette;
  if (bits == 8) {
    if (colours == 0) colours = 256;
    if (colours > 256 || 14 + static_cast<std::size_t>(header) + 4 * colours > b.size()) {
      *error = "bad palette";
      return false;
    }
    for (std::uint32_t i = 0; i < colours; ++i) {
      std::size_t o = 14 + header + 4 * i;
      palette.push_back(rgb(b[o + 2], b[o + 1], b[o]));
    }
  }
  if (offset > b.size() || stride * static_cast<std::size_t>(h) > b.size() - offset) {
    *error = "bitmap data truncated";
    return false;
  }
  *out = make_surface(width, static_cast<int>(h), 0);
  if (alpha) {
    alpha->width = width;
    alpha->a.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(h), 255);
  }
  for (long long y = 0; y < h; ++y) {
    const std::uint8_t* row = b.data() + offset + stride * static_cast<std::size_t>(top_down ? y : h - 1 - y);
    for (int x = 0; x < width; ++x) {
      Colour c;
      if (bits == 8) {
        if (row[x] >= palette.size()) {
          *error = "pixel outside the palette";
          return false;
        }
        c = palette[row[x]];
      } else {
        const std::uint8_t* p = row + x * (bits / 8);
        c = rgb(p[2], p[1], p[0]);
        if (bits == 32 && alpha) alpha->a[static_cast<std::size_t>(y) * width + x] = p[3];
      }
      out->row(static_cast<int>(y))[x] = c;
    }
  }
  return true;
}

bool read_file(const std::string& path, Bytes* bytes, std::string* error) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    *error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  bytes->clear();
  std::uint8_t buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes->insert(bytes->end(), buf, buf + n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  if (!ok) *error = "cannot read " + path;
  return ok;
}

bool write_file(const std::string& path, const Bytes& bytes, std::string* error) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    *error = "cannot create " + path + ": " + std::strerror(errno);
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = (std::fclose(f) == 0) && ok;
  if (!ok) *error = "cannot write " + path + ": " + std::strerror(errno);
  return ok;
}

}  // namespace artwork
