// Start values of ClientState and the arithmetic of remembering and
// writing the window geometry.
#include "client_state.h"

#include <algorithm>
#include <cstdio>

namespace vexel {

int boundVideoWidth(long long width) {
  return static_cast<int>(std::clamp<long long>(width, kMinVideoWidth, kMaxVideoWidth));
}

int boundVideoHeight(long long height) {
  return static_cast<int>(std::clamp<long long>(height, kMinVideoHeight, kMaxVideoHeight));
}

void initClientState(ClientState& state, const StoredGeometry& stored) {
  state = ClientState{};
  state.windowTop = stored.top;
  state.windowLeft = stored.left;
  // Bounded before it goes into the record's 16 bits: Width=0 or -1 must
  // not make a window a few pixels wide, nor 70000 a wrapped one.
  state.videoWidth = static_cast<WORD>(boundVideoWidth(stored.width));
  state.videoHeight = static_cast<WORD>(boundVideoHeight(stored.height));
  for (WindowSize& size : state.userWindowSizes) size = {kDefaultVideoWidth, kDefaultVideoHeight};
  state.sizableFrame = 1;
  state.savedMenuChoice = state.showMenu;
}

GeometryText geometryText(const ClientState& state) {
  GeometryText text{};
  std::snprintf(text.top, sizeof text.top, "%d", state.windowTop < 0 ? 0 : static_cast<int>(state.windowTop));
  std::snprintf(text.left, sizeof text.left, "%d", state.windowLeft < 0 ? 0 : static_cast<int>(state.windowLeft));
  std::snprintf(text.width, sizeof text.width, "%d", static_cast<int>(state.videoWidth));
  std::snprintf(text.height, sizeof text.height, "%d", static_cast<int>(state.videoHeight));
  return text;
}

void rememberGeometry(ClientState& state, bool minimised, const win::RECT& outer,
                      const win::RECT* videoClient) {
  if (minimised) return;
  state.windowLeft = outer.left;
  state.windowTop = outer.top;
  if (videoClient) {
    state.videoWidth = static_cast<WORD>(videoClient->right - videoClient->left);
    state.videoHeight = static_cast<WORD>(videoClient->bottom - videoClient->top);
  }
}

}  // namespace vexel
