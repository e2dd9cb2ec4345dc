// Watches the window messages one program of the suite sends another on a
// private X server: the RECORD extension reports every ClientMessage the
// server delivers, and the recorder keeps the TELVANA_SEND ones addressed
// to one window (message, wParam, lParam), in order. A test sees what the
// panel told the video client without standing between them.
//
// Include it last, after the platform's headers (it brings Xlib's macros).
#pragma once

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace telvana::test {

struct SentMessage {
  std::uint32_t message = 0;
  std::uint32_t wparam = 0;
  std::int32_t lparam = 0;
};

class CommandRecorder {
public:
  // Records what is sent to `target` on `display`; ok() tells whether the
  // server has RECORD.
  CommandRecorder(const std::string& display, unsigned long target) : m_target(target) {
    m_control = XOpenDisplay(display.c_str());
    m_data = XOpenDisplay(display.c_str());
    if (!m_control || !m_data) return;
    int major = 0, minor = 0;
    if (!XRecordQueryVersion(m_control, &major, &minor)) return;
    m_send = XInternAtom(m_control, "TELVANA_SEND", False);
    XRecordRange* range = XRecordAllocRange();
    if (!range) return;
    range->delivered_events.first = ClientMessage;
    range->delivered_events.last = ClientMessage;
    XRecordClientSpec clients = XRecordAllClients;
    m_context = XRecordCreateContext(m_control, 0, &clients, 1, &range, 1);
    XFree(range);
    if (!m_context) return;
    XSync(m_control, False);
    m_thread = std::thread([this] {
      XRecordEnableContext(m_data, m_context, &CommandRecorder::intercept, reinterpret_cast<XPointer>(this));
    });
    m_ok = true;
  }
  ~CommandRecorder() {
    if (m_ok) {
      XRecordDisableContext(m_control, m_context);
      XSync(m_control, False);
      m_thread.join();
      XRecordFreeContext(m_control, m_context);
    }
    if (m_data) XCloseDisplay(m_data);
    if (m_control) XCloseDisplay(m_control);
  }
  CommandRecorder(const CommandRecorder&) = delete;
  CommandRecorder& operator=(const CommandRecorder&) = delete;

  bool ok() const { return m_ok; }
  std::vector<SentMessage> taken() {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<SentMessage> out;
    out.swap(m_messages);
    return out;
  }

private:
  static void intercept(XPointer closure, XRecordInterceptData* d) {
    auto* self = reinterpret_cast<CommandRecorder*>(closure);
    if (d->category == XRecordFromServer && d->data_len * 4 >= sizeof(xEvent)) {
      xEvent ev;
      std::memcpy(&ev, d->data, sizeof ev);
      // The recorded events come in this machine's byte order (the
      // recording client's), the ClientMessage's body as 32-bit words.
      if ((ev.u.u.type & 0x7F) == ClientMessage && ev.u.clientMessage.window == self->m_target &&
          ev.u.clientMessage.u.l.type == self->m_send) {
        const auto& l = ev.u.clientMessage.u.l;
        std::lock_guard<std::mutex> lock(self->m_mutex);
        self->m_messages.push_back({static_cast<std::uint32_t>(l.longs0), static_cast<std::uint32_t>(l.longs1),
                                    static_cast<std::int32_t>(l.longs2)});
      }
    }
    XRecordFreeData(d);
  }

  unsigned long m_target;
  Display* m_control = nullptr;
  Display* m_data = nullptr;
  Atom m_send = None;
  XRecordContext m_context = 0;
  std::thread m_thread;
  std::mutex m_mutex;
  std::vector<SentMessage> m_messages;
  bool m_ok = false;
};

}  // namespace telvana::test
