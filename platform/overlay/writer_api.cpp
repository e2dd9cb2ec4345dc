// The public overlay writer (<win/overlay.h>) over the plane's own writer.
#include "overlay/overlay.h"

#include <win/overlay.h>

namespace win {

static_assert(OVERLAY_KEY_PIXEL == platform::kOverlayKeyPixel);
static_assert(OVERLAY_MAX_WIDTH == platform::kOverlayMaxWidth && OVERLAY_MAX_HEIGHT == platform::kOverlayMaxHeight);

struct OverlayWriter::Plane {
  platform::OverlayWriter writer;
};

OverlayWriter::OverlayWriter() : m_plane(std::make_unique<Plane>()) {}
OverlayWriter::~OverlayWriter() = default;

bool OverlayWriter::open() { return m_plane->writer.open(); }
bool OverlayWriter::publish(const std::uint32_t* pixels, int width, int height, int stride, POINT origin) {
  return m_plane->writer.publish(pixels, width, height, stride, origin);
}
std::uint32_t* OverlayWriter::begin_frame(int width, int height, bool* kept) {
  return m_plane->writer.begin_frame(width, height, kept);
}
bool OverlayWriter::commit_frame(POINT origin) { return m_plane->writer.commit_frame(origin); }
bool OverlayWriter::move(POINT origin) { return m_plane->writer.move(origin); }
void OverlayWriter::clear() { m_plane->writer.clear(); }
void OverlayWriter::close() { m_plane->writer.close(); }

}  // namespace win
