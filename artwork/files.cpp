// Bitmap, icon and cursor encoders; see files.h.
#include "files.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

namespace artwork {

namespace {

void put16(Bytes& b, unsigned v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
// Least significant byte first, whatever the host's byte order: 2835 (0x0B13) goes out as 13 0B 00
// 00.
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

// Bytes per row, padded up to a multiple of four as bitmaps require. A 1-bit row 48 pixels wide
// gives (48 + 31) / 32 = 2 words, so 8 bytes.
int row_bytes(int width, int bits) { return ((width * bits + 31) / 32) * 4; }

// `pixel_offset_in_dib` counts from the start of the DIB, while the file stores offsets from its
// own start, hence the added 14 bytes of file header. A 40-byte info header with no palette puts
// the pixels at 54.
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
  // The image size covers both planes: 32 x 32 gives 4096 bytes of pixels plus 32 mask rows of 4
  // bytes, 4224 in all.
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
    // The leftmost pixel is the high bit, so x = 10 sets 0x20 in byte 1. Partial alpha has to
    // become one bit here: below 128 counts as transparent. Padding bits stay 0.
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
  // The images are encoded before the directory is written, because each entry needs its image's
  // byte size and offset.
  std::vector<Bytes> dibs;
  for (const RgbaImage* img : images) dibs.push_back(icon_dib(*img));
  // Image data starts after the 6-byte header and one 16-byte entry per image, at 38 for two
  // images.
  std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    int w = images[i]->rgb.width, h = images[i]->rgb.height;
    // The size fields are single bytes, and 0 stands for 256.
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
  // Must follow the order of the entries above, whose offsets were summed in that order.
  for (const Bytes& d : dibs) b.insert(b.end(), d.begin(), d.end());
  return b;
}

}  // namespace

// Starts fully transparent: alpha is 0 everywhere until something is painted.
RgbaImage make_rgba(int w, int h) {
  RgbaImage img;
  img.rgb = make_surface(w, h, 0);
  img.alpha.width = w;
  img.alpha.a.assign(static_cast<std::size_t>(w) * h, 0);
  return img;
}

// Works in three passes: count the distinct colours, split them into boxes, then repaint through a
// colour-to-mean map. The rectangle is not clipped, so it must lie inside the surface.
void reduce_colours(platform::Surface& s, int x0, int y0, int w, int h, int count, Colour reserved) {
  std::map<Colour, long> freq;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x)
      if (Colour c = s.row(y)[x] & 0xFFFFFF; c != reserved) ++freq[c];
  // Few enough colours already: the pixels stay exactly as they are, with no averaging.
  if (static_cast<int>(freq.size()) <= count) return;
  struct Item {
    Colour c;
    long n;
  };
  using Box = std::vector<Item>;
  std::vector<Box> boxes(1);
  for (auto [c, n] : freq) boxes[0].push_back({c, n});
  auto channel = [](Colour c, int k) { return k == 0 ? red(c) : k == 1 ? green(c) : blue(c); };
  while (static_cast<int>(boxes.size()) < count) {
    // Split the box with the widest spread (ties: the first), along that
    // channel, at the weighted median.
    int best = -1, best_k = 0, best_spread = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      if (boxes[i].size() < 2) continue;
      for (int k = 0; k < 3; ++k) {
        int lo = 255, hi = 0;
        for (const Item& it : boxes[i]) lo = std::min(lo, channel(it.c, k)), hi = std::max(hi, channel(it.c, k));
        // The strict comparison keeps the first box and channel on a tie, and passes over a
        // channel with no spread.
        if (hi - lo > best_spread) best = static_cast<int>(i), best_k = k, best_spread = hi - lo;
      }
    }
    if (best < 0) break;
    Box& b = boxes[best];
    std::stable_sort(b.begin(), b.end(),
                     [&](const Item& a, const Item& c) { return channel(a.c, best_k) < channel(c.c, best_k); });
    long total = 0, acc = 0;
    for (const Item& it : b) total += it.n;
    // Cuts after the first colour at which half the box's pixels are reached: counts 1, 2, 4, 1
    // total 8, and the running sum 1, 3, 7 stops at cut = 3. The loop ends before the last item,
    // so both halves keep at least one colour even when the last one holds most pixels.
    std::size_t cut = 1;
    for (std::size_t i = 0; i + 1 < b.size(); ++i) {
      acc += b[i].n;
      cut = i + 1;
      if (2 * acc >= total) break;
    }
    Box right(b.begin() + static_cast<std::ptrdiff_t>(cut), b.end());
    b.resize(cut);
    // May reallocate `boxes` and leave `b` dangling, so the left half is trimmed first and `b` is
    // not used afterwards.
    boxes.push_back(std::move(right));
  }
  std::map<Colour, Colour> to;
  for (const Box& b : boxes) {
    // Weighted by pixel count, so a frequent colour pulls the mean towards itself. No box is
    // empty, so n is above 0.
    double r = 0, g = 0, bl = 0, n = 0;
    for (const Item& it : b) r += red(it.c) * it.n, g += green(it.c) * it.n, bl += blue(it.c) * it.n, n += it.n;
    Colour mean = rgb(static_cast<int>(std::lround(r / n)), static_cast<int>(std::lround(g / n)),
                      static_cast<int>(std::lround(bl / n)));
    // An average can land on the reserved colour by chance; flipping one low bit keeps these
    // pixels distinct from the reserved ones.
    if (mean == reserved) mean ^= 0x010000;
    for (const Item& it : b) to[it.c] = mean;
  }
  // Uses the same mask and test as the counting pass, so each colour looked up has an entry in
  // `to`.
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x)
      if (Colour c = s.row(y)[x] & 0xFFFFFF; c != reserved) s.row(y)[x] = to[c];
}

Bytes encode_bmp32(const RgbaImage& img) {
  int w = img.rgb.width, h = img.rgb.height;
  Bytes dib;
  info_header(dib, w, h, 32, static_cast<std::uint32_t>(w * h * 4), 0);
  // A positive height in the header means the bottom row comes first. Four-byte pixels need no row
  // padding.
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

// On an open failure *bytes is left untouched; on a read error it holds whatever arrived before
// the error.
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
  // fread returns 0 at end of file and on error alike, so the stream has to be asked before it is
  // closed.
  bool ok = !std::ferror(f);
  std::fclose(f);
  if (!ok) *error = "cannot read " + path;
  return ok;
}

bool write_file(const std::string& path, const Bytes& bytes, std::string* error) {
  std::string temp = path + ".part";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) {
    *error = "cannot create " + temp + ": " + std::strerror(errno);
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first in the expression so that it runs even after a short write. It also flushes
  // buffered data, so a full disk may show up only here.
  ok = (std::fclose(f) == 0) && ok;
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) {
    *error = "cannot write " + path + ": " + std::strerror(errno);
    // Removed after the message is built, since this call can change errno. A failed write leaves
    // no partial file to be mistaken for the target.
    std::remove(temp.c_str());
  }
  return ok;
}

}  // namespace artwork
