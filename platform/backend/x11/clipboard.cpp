// The CLIPBOARD selection; see clipboard.h.
#include "backend/x11/clipboard.h"

#include "backend/x11/properties.h"
#include "gdi/bmp.h"
#include "gdi/png.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xfixes.h>

#include <poll.h>

#include <algorithm>
#include <cstring>

namespace platform::x11 {

namespace {

// The Win32 numbers of CF_TEXT and CF_DIB, used as keys into ClipboardData::formats.
constexpr win::UINT cf_text = 1, cf_dib = 8;
constexpr std::size_t max_transfer = 64u << 20;  // a larger clipboard is refused
constexpr auto transfer_timeout = std::chrono::seconds(5);

// X resource ids never have their top three bits set, so an id such as 0x20000000 cannot name a
// window.
bool plausible_window(Window w) { return w != None && (w & 0xE0000000UL) == 0; }

// Xlib hands an event predicate a single pointer, so the test and the clipboard travel together in
// this struct.
struct Match {
  const std::function<bool(const XEvent&)>* match;
  const Clipboard* self;
};

// Runs inside XCheckIfEvent, where calling Xlib is not allowed; is_urgent() therefore only
// compares fields.
Bool match_or_urgent(Display*, XEvent* ev, XPointer arg) {
  auto* m = reinterpret_cast<Match*>(arg);
  return ((*m->match)(*ev) || m->self->is_urgent(*ev)) ? True : False;
}

// Does not touch `self`, so the Match may carry a null one.
Bool match_only(Display*, XEvent* ev, XPointer arg) {
  return (*reinterpret_cast<Match*>(arg)->match)(*ev) ? True : False;
}

}  // namespace

Clipboard::Clipboard(Connection& c) : m_c(c), m_win(c.message_window()) {
  long max_units = XExtendedMaxRequestSize(c.dpy());
  // The extended size is 0 when the server lacks big requests; the plain limit applies then.
  if (max_units == 0) max_units = XMaxRequestSize(c.dpy());
  // The limit counts 4-byte units. Capped at 65536 units it gives 262144 - 100 = 262044 bytes, the
  // 100 leaving room for the request's own header.
  m_chunk = static_cast<std::size_t>(std::min<long>(max_units, 65536)) * 4 - 100;
  int event_base = 0, error_base = 0;
  // With XFixes, changes between two other owners are noticed as well. Without it, only losing our
  // own ownership sets m_changed.
  if (XFixesQueryExtension(c.dpy(), &event_base, &error_base)) {
    m_fixes_event = event_base + XFixesSelectionNotify;
    XFixesSelectSelectionInput(c.dpy(), m_win, c.atoms().CLIPBOARD,
                               XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask |
                                   XFixesSelectionClientCloseNotifyMask);
  }
}

// Unfinished transfers still hold an event mask on another client's window, and each must be given
// back.
Clipboard::~Clipboard() {
  for (Transfer& t : m_transfers) m_c.remove_foreign_mask(t.requestor, PropertyChangeMask);
}

// Rebuilds the table of targets we can serve, which both TARGETS and offer_for() draw on. The key
// is the target asked for; the offer holds the type actually written and the bytes.
void Clipboard::build_offers(const ClipboardData& data) {
  m_offers.clear();
  const Atoms& a = m_c.atoms();
  auto dib = data.formats.find(cf_dib);
  if (dib != data.formats.end() && !dib->second.empty()) {
    // A bitmap that cannot be read is not offered in any image form.
    std::vector<std::uint8_t> file = bmp_file_from_dib(dib->second);
    if (!file.empty()) {
      m_offers[a.image_bmp] = {a.image_bmp, std::make_shared<std::vector<std::uint8_t>>(std::move(file))};
      m_offers[a.image_png] = {a.image_png, nullptr};  // encoded on first request
    }
  }
  auto text = data.formats.find(cf_text);
  if (text != data.formats.end()) {
    std::string utf8 = repair_utf8(std::string_view(reinterpret_cast<const char*>(text->second.data()), text->second.size()));
    // UTF8_STRING and TEXT share this one buffer, and running transfers hold further references to
    // it.
    auto u = std::make_shared<std::vector<std::uint8_t>>(utf8.begin(), utf8.end());
    std::string latin1 = utf8_to_latin1(utf8);
    m_offers[a.UTF8_STRING] = {a.UTF8_STRING, u};
    // TEXT leaves the choice of encoding to the owner, so the reply is typed UTF8_STRING.
    m_offers[a.TEXT] = {a.UTF8_STRING, u};
    m_offers[XA_STRING] = {XA_STRING, std::make_shared<std::vector<std::uint8_t>>(latin1.begin(), latin1.end())};
  }
}

// Looks up a target and fills in the PNG on its first request, so a copy nobody pastes as PNG
// costs no encoding. The result is cached in m_offers.
std::optional<Clipboard::Offer> Clipboard::offer_for(Atom target) {
  auto it = m_offers.find(target);
  if (it == m_offers.end()) return std::nullopt;
  if (!it->second.bytes && target == m_c.atoms().image_png) {
    auto dib = m_data.formats.find(cf_dib);
    ImageResult image = dib == m_data.formats.end() ? ImageResult::fail("no bitmap") : load_dib(dib->second);
    std::vector<std::uint8_t> png = image ? encode_png(image.image->pixels) : std::vector<std::uint8_t>{};
    if (png.empty()) {
      // After a failed encoding the target is dropped, so TARGETS stops listing it and later
      // requests fail at once.
      m_offers.erase(it);
      return std::nullopt;
    }
    it->second.bytes = std::make_shared<std::vector<std::uint8_t>>(std::move(png));
  }
  return it->second;
}

bool Clipboard::publish(const ClipboardData& data, Time t) {
  // A real server time is needed, not 0: m_time is later compared with the times of requests and
  // reported for TIMESTAMP.
  if (t == 0) t = m_c.server_time();
  Display* dpy = m_c.dpy();
  XSetSelectionOwner(dpy, m_c.atoms().CLIPBOARD, m_win, t);
  // The server ignores a claim with an outdated time without raising an error, so asking who owns
  // the selection is the only way to know.
  if (XGetSelectionOwner(dpy, m_c.atoms().CLIPBOARD) != m_win) {
    m_owned = false;
    return false;
  }
  m_owned = true;
  m_time = t;
  m_data = data;
  build_offers(data);
  return true;
}

// Writes the answer for one target into the requestor's property. True means the data, or the
// start of an INCR transfer, has been written; false makes the caller refuse the request.
bool Clipboard::convert(Window requestor, Atom target, Atom property, int depth) {
  const Atoms& a = m_c.atoms();
  Display* dpy = m_c.dpy();
  if (property == None) return false;
  if (target == a.TARGETS) {
    std::vector<std::uint32_t> list = {static_cast<std::uint32_t>(a.TARGETS), static_cast<std::uint32_t>(a.TIMESTAMP),
                                       static_cast<std::uint32_t>(a.MULTIPLE)};
    for (auto& [atom, offer] : m_offers) list.push_back(static_cast<std::uint32_t>(atom));
    write_card32(dpy, requestor, property, XA_ATOM, list);
    return true;
  }
  if (target == a.TIMESTAMP) {
    std::uint32_t t = static_cast<std::uint32_t>(m_time);
    write_card32(dpy, requestor, property, XA_INTEGER, {&t, 1});
    return true;
  }
  if (target == a.MULTIPLE) {
    // MULTIPLE inside MULTIPLE is refused, which bounds the recursion to one level.
    if (depth > 0) return false;
    auto pairs = read_card32(dpy, requestor, property, AnyPropertyType, 2 * 64);
    if (!pairs || pairs->size() % 2 != 0) return false;
    for (std::size_t i = 0; i < pairs->size(); i += 2) {
      Atom t = (*pairs)[i], p = (*pairs)[i + 1];
      // A pair that fails gets None as its property and the others still go through. If PNG fails
      // in {UTF8_STRING, P1, image_png, P2}, the list written back ends in image_png, None.
      if (t == a.MULTIPLE || !convert(requestor, t, p, depth + 1)) (*pairs)[i + 1] = None;
    }
    write_card32(dpy, requestor, property, a.ATOM_PAIR, *pairs);
    return true;
  }
  auto offer = offer_for(target);
  if (!offer || !offer->bytes) return false;
  const auto& bytes = *offer->bytes;
  if (bytes.size() > m_chunk) {
    // Too large for one request: announce INCR, then a chunk per delete.
    if (m_transfers.size() >= 16) return false;
    // Must come before the INCR property is written: the requestor's delete of it is the signal
    // for the first chunk, and without the mask that notice would not reach us.
    m_c.add_foreign_mask(requestor, PropertyChangeMask);
    std::uint32_t size = static_cast<std::uint32_t>(bytes.size());
    write_card32(dpy, requestor, property, a.INCR, {&size, 1});
    // Starts at offset 0 without sending data; handle() sends each chunk when the requestor
    // deletes the property.
    m_transfers.push_back({requestor, property, offer->type, offer->bytes, 0, false,
                           std::chrono::steady_clock::now() + transfer_timeout});
    return true;
  }
  ErrorTrap trap(dpy);
  write_bytes(dpy, requestor, property, offer->type, bytes);
  // The server may lack memory for a large property. The sync brings that error back here, in time
  // to refuse the request and not announce data that is absent.
  if (trap.sync_error() == BadAlloc) {
    XDeleteProperty(dpy, requestor, property);
    return false;
  }
  return true;
}

// The reply starts out as a refusal, with property None, and is turned into a success only when
// convert() succeeds. A refused requestor is told too, so it need not wait for its own timeout.
void Clipboard::answer(const XSelectionRequestEvent& req) {
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.requestor = req.requestor;
  reply.xselection.selection = req.selection;
  reply.xselection.target = req.target;
  reply.xselection.time = req.time;
  reply.xselection.property = None;
  if (!plausible_window(req.requestor) || req.requestor == m_win) return;
  Atom property = req.property == None ? req.target : req.property;  // obsolete clients
  bool ours = m_owned && req.selection == m_c.atoms().CLIPBOARD && req.owner == m_win;
  // A request stamped before we took ownership was meant for the previous owner. CurrentTime
  // carries no such order and is accepted.
  bool in_time = req.time == CurrentTime || req.time >= m_time;
  if (ours && in_time && convert(req.requestor, req.target, property, 0)) reply.xselection.property = property;
  XSendEvent(m_c.dpy(), req.requestor, False, NoEventMask, &reply);
  XFlush(m_c.dpy());
}

// Writes the next piece, and after the last data an empty one, which is how INCR marks the end.
// With chunks of 262044, 600000 bytes go out as 262044, 262044, 75912 and 0.
void Clipboard::send_chunk(Transfer& t) {
  std::size_t n = std::min(m_chunk, t.bytes->size() - t.offset);
  write_bytes(m_c.dpy(), t.requestor, t.property, t.type,
              std::span<const std::uint8_t>(t.bytes->data() + t.offset, n));
  t.offset += n;
  if (n == 0) t.finished = true;
  // The limit restarts with each chunk, so it measures how long the requestor stays silent, not
  // the whole transfer.
  t.deadline = std::chrono::steady_clock::now() + transfer_timeout;
  XFlush(m_c.dpy());
}

// Picks the events that must be served even while we wait for something else: requests for our
// data and the deletes that drive our transfers. Otherwise a client that needs our answer before
// giving its own would block us both until the timeout.
bool Clipboard::is_urgent(const XEvent& ev) const {
  if (ev.type == SelectionRequest) return true;
  if (ev.type == PropertyNotify && ev.xproperty.state == PropertyDelete) {
    for (const Transfer& t : m_transfers)
      if (t.requestor == ev.xproperty.window && t.property == ev.xproperty.atom) return true;
  }
  return false;
}

// Returns true when the event belonged to the clipboard and needs no further handling.
bool Clipboard::handle(XEvent& ev) {
  switch (ev.type) {
    case SelectionRequest:
      answer(ev.xselectionrequest);
      return true;
    case SelectionClear:
      if (ev.xselectionclear.window != m_win || ev.xselectionclear.selection != m_c.atoms().CLIPBOARD) return false;
      // A clear that our own later copy overtook: we own the clipboard again.
      if (still_ours()) return true;
      // Transfers in progress keep their own reference to the bytes.
      m_owned = false;
      m_offers.clear();
      m_data = {};
      m_changed = true;
      return true;
    case PropertyNotify:
      if (ev.xproperty.state != PropertyDelete) return false;
      // One delete moves one transfer by one chunk. Returning straight after the erase matters,
      // since `t` and the index are no longer valid then.
      for (std::size_t i = 0; i < m_transfers.size(); ++i) {
        Transfer& t = m_transfers[i];
        if (t.requestor != ev.xproperty.window || t.property != ev.xproperty.atom) continue;
        send_chunk(t);
        if (t.finished) {
          m_c.remove_foreign_mask(t.requestor, PropertyChangeMask);
          m_transfers.erase(m_transfers.begin() + static_cast<long>(i));
        }
        return true;
      }
      return false;
  }
  if (m_fixes_event >= 0 && ev.type == m_fixes_event) {
    auto& e = reinterpret_cast<XFixesSelectionNotifyEvent&>(ev);
    // Another owner's change counts unless our own later copy overtook it
    // (its notice arrives after our copy): what is on the clipboard is ours.
    if (e.selection == m_c.atoms().CLIPBOARD && e.owner != m_win && !still_ours()) m_changed = true;
    return true;
  }
  return false;
}

// Asks the server, because m_owned alone lags behind until the SelectionClear is processed.
bool Clipboard::still_ours() {
  return m_owned && XGetSelectionOwner(m_c.dpy(), m_c.atoms().CLIPBOARD) == m_win;
}

// Reads and resets the flag, so several changes between two calls are reported as one.
bool Clipboard::take_changed() {
  bool c = m_changed;
  m_changed = false;
  return c;
}

// Drops transfers whose requestor has gone silent and returns the next deadline, or the maximum
// time point when none is left.
std::chrono::steady_clock::time_point Clipboard::run_timers() {
  auto now = std::chrono::steady_clock::now();
  auto next = std::chrono::steady_clock::time_point::max();
  for (std::size_t i = 0; i < m_transfers.size();) {
    if (m_transfers[i].deadline <= now) {
      m_c.remove_foreign_mask(m_transfers[i].requestor, PropertyChangeMask);
      m_transfers.erase(m_transfers.begin() + static_cast<long>(i));
      // The erase moved the next transfer into slot i, so i stays put.
      continue;
    }
    next = std::min(next, m_transfers[i].deadline);
    ++i;
  }
  return next;
}

bool Clipboard::wait_for(const std::function<bool(const XEvent&)>& match, XEvent& out) {
  // Each answer restarts the step, never the read: an owner that trickles
  // its data a byte at a time still ends at the read's deadline.
  auto deadline = std::min(std::chrono::steady_clock::now() + m_step_timeout, m_read_deadline);
  Display* dpy = m_c.dpy();
  Match m{&match, this};
  for (;;) {
    if (XCheckIfEvent(dpy, &out, match_or_urgent, reinterpret_cast<XPointer>(&m))) {
      if (match(out)) return true;
      handle(out);
      continue;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{ConnectionNumber(dpy), POLLIN, 0};
    poll(&p, 1, static_cast<int>(left.count()) + 1);
  }
}

std::optional<std::vector<std::uint8_t>> Clipboard::fetch(Atom target, Atom* type_out) {
  Display* dpy = m_c.dpy();
  const Atoms& a = m_c.atoms();
  Atom prop = a.TELVANA_SELECTION;
  XDeleteProperty(dpy, m_win, prop);
  XConvertSelection(dpy, a.CLIPBOARD, target, prop, m_win, m_read_time);
  XFlush(dpy);
  XEvent ev;
  bool got = wait_for(
      [&](const XEvent& e) {
        return e.type == SelectionNotify && e.xselection.requestor == m_win && e.xselection.selection == a.CLIPBOARD &&
               e.xselection.target == target;
      },
      ev);
  if (!got || ev.xselection.property == None) return std::nullopt;

  // Look at type and format first: INCR, 32-bit lists and bytes differ.
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(dpy, m_win, prop, 0, 0, False, AnyPropertyType, &type, &format, &items, &after, &data) !=
      Success)
    return std::nullopt;
  if (data) XFree(data);
  if (type_out) *type_out = type;
  if (type == a.INCR) {
    // The owner's write of the INCR property itself left a NewValue notice
    // ahead of the SelectionNotify: drop it, or it would pass for a chunk.
    std::function<bool(const XEvent&)> stale = [&](const XEvent& e) {
      return e.type == PropertyNotify && e.xproperty.window == m_win && e.xproperty.atom == prop;
    };
    Match sm{&stale, nullptr};
    XEvent old;
    while (XCheckIfEvent(dpy, &old, match_only, reinterpret_cast<XPointer>(&sm))) {
    }
    XDeleteProperty(dpy, m_win, prop);  // starts the transfer
    XFlush(dpy);
    std::vector<std::uint8_t> all;
    for (;;) {
      bool chunk = wait_for(
          [&](const XEvent& e) {
            return e.type == PropertyNotify && e.xproperty.window == m_win && e.xproperty.atom == prop &&
                   e.xproperty.state == PropertyNewValue;
          },
          ev);
      if (!chunk) return std::nullopt;
      Atom ctype = None;
      auto bytes = read_bytes(dpy, m_win, prop, AnyPropertyType, static_cast<long>(max_transfer), true, &ctype);
      if (!bytes) return std::nullopt;
      if (type_out) *type_out = ctype;
      if (bytes->empty()) return all;
      if (all.size() + bytes->size() > max_transfer) return std::nullopt;
      all.insert(all.end(), bytes->begin(), bytes->end());
    }
  }
  if (format == 32) {
    auto v = read_card32(dpy, m_win, prop, AnyPropertyType, 4096);
    XDeleteProperty(dpy, m_win, prop);
    if (!v) return std::nullopt;
    std::vector<std::uint8_t> out(v->size() * 4);
    if (!out.empty()) std::memcpy(out.data(), v->data(), out.size());  // an empty list has no data
    return out;
  }
  return read_bytes(dpy, m_win, prop, AnyPropertyType, static_cast<long>(max_transfer), true);
}

ClipboardData Clipboard::read() {
  if (m_owned) return m_data;
  // Stamped with a fresh server time, not the last input's: the contents
  // are often newer than that input (a snapshot asked for by a click), and
  // their owner refuses a request older than its taking the clipboard.
  m_read_time = m_c.server_time();
  const Atoms& a = m_c.atoms();
  m_read_deadline = std::chrono::steady_clock::now() + m_read_timeout;
  ClipboardData out;
  if (XGetSelectionOwner(m_c.dpy(), a.CLIPBOARD) == None) return out;
  std::vector<Atom> targets;
  if (auto list = fetch(a.TARGETS, nullptr); list && list->size() % 4 == 0) {
    for (std::size_t i = 0; i < list->size(); i += 4) {
      std::uint32_t atom;
      std::memcpy(&atom, list->data() + i, 4);
      targets.push_back(atom);
    }
  } else {
    targets = {a.image_bmp, a.image_png, a.UTF8_STRING, XA_STRING};  // owners that list nothing
  }
  auto offered = [&](Atom t) { return std::find(targets.begin(), targets.end(), t) != targets.end(); };
  if (offered(a.image_bmp)) {
    if (auto bmp = fetch(a.image_bmp, nullptr)) {
      std::vector<std::uint8_t> dib = dib_from_bmp_file(*bmp);
      if (!dib.empty()) out.formats[cf_dib] = std::move(dib);
    }
  }
  if (!out.formats.count(cf_dib) && offered(a.image_png)) {
    if (auto png = fetch(a.image_png, nullptr)) {
      // 32 bits per pixel: the form every reader of a packed DIB takes.
      if (ImageResult image = decode_png(*png)) out.formats[cf_dib] = encode_dib(image.image->pixels, 32);
    }
  }
  if (offered(a.UTF8_STRING)) {
    if (auto text = fetch(a.UTF8_STRING, nullptr)) {
      std::string s = repair_utf8(std::string_view(reinterpret_cast<const char*>(text->data()), text->size()));
      out.formats[cf_text] = std::vector<std::uint8_t>(s.begin(), s.end());
    }
  } else if (offered(XA_STRING)) {
    if (auto text = fetch(XA_STRING, nullptr)) {
      std::string s = latin1_to_utf8(std::string_view(reinterpret_cast<const char*>(text->data()), text->size()));
      out.formats[cf_text] = std::vector<std::uint8_t>(s.begin(), s.end());
    }
  }
  return out;
}

// Asks a running clipboard manager to take over our data, so that it outlives this program. The
// manager fetches it through ordinary selection requests, which the loop below must answer until
// the manager reports back or the limit passes.
void Clipboard::hand_over(std::chrono::milliseconds limit) {
  if (!m_owned) return;
  const Atoms& a = m_c.atoms();
  Display* dpy = m_c.dpy();
  if (XGetSelectionOwner(dpy, a.CLIPBOARD_MANAGER) == None) return;
  XConvertSelection(dpy, a.CLIPBOARD_MANAGER, a.SAVE_TARGETS, None, m_win, m_time);
  XFlush(dpy);
  auto deadline = std::chrono::steady_clock::now() + limit;
  XEvent ev;
  std::function<bool(const XEvent&)> done = [&](const XEvent& e) {
    // Accepts the manager's reply whether it saved the data or refused; waiting longer would gain
    // nothing either way.
    return e.type == SelectionNotify && e.xselection.selection == a.CLIPBOARD_MANAGER;
  };
  Match m{&done, this};
  while (std::chrono::steady_clock::now() < deadline) {
    if (XCheckIfEvent(dpy, &ev, match_or_urgent, reinterpret_cast<XPointer>(&m))) {
      if (done(ev)) return;
      handle(ev);
      continue;
    }
    pollfd p{ConnectionNumber(dpy), POLLIN, 0};
    // The short poll makes the loop look at the deadline about every 20 ms even when no event
    // arrives.
    poll(&p, 1, 20);
  }
}

}  // namespace platform::x11
