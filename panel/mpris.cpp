// MPRIS over sd-bus. The connection's descriptor is watched by the
// platform's message loop (WatchDescriptor), so the panel wakes only when
// the bus has something for it; there is no polling timer.
#include "mpris.h"

#include "panel_form.h"
#include "program.h"
#include "panel_state.h"
#include "remote.h"

#include <win/gdi.h>
#include <win/user.h>

#include <systemd/sd-bus.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace marvex {

namespace {

// Offers the panel on the session bus as one object with two interfaces, and turns incoming calls
// into remote actions. start_mpris() opens the bus, registers both tables, takes the name and then
// has the message loop call serve() for the bus's descriptor. serve() lets sd-bus dispatch to the
// callbacks: station, sound and quit requests go through act(), while property reads take the live
// slider and station state. mpris_state_changed() compares that state with the last announced
// values and signals only the differences. Everything hangs on the single connection g_bus, which
// is null while MPRIS is off.
constexpr const char* kBusName = "org.mpris.MediaPlayer2.telvana";
constexpr const char* kPath = "/org/mpris/MediaPlayer2";
constexpr const char* kRoot = "org.mpris.MediaPlayer2";
constexpr const char* kPlayer = "org.mpris.MediaPlayer2.Player";

sd_bus* g_bus = nullptr;
// These references keep the two registered interfaces alive; dropping one takes its interface off
// the bus.
sd_bus_slot* g_root_slot = nullptr;
sd_bus_slot* g_player_slot = nullptr;
// What listeners were last told, so that a change is announced once.
int g_told_slot = -1;
// The slider never goes below 0, so -1 marks that nothing has been announced yet and forces the
// first Volume and PlaybackStatus.
int g_told_volume = -1;
bool g_told_muted = false;

// The file the current station's logo was written to for listeners
// (mpris:artUrl); empty when there is none.
std::string g_art_path;

// Reads the slider itself, 0 to 1000, so there is no second copy to keep in step. Before the form
// exists it gives 0, which muted() reports as muted.
int volume() { return Form1 ? Form1->RxSlider1->Value() : 0; }

// Writes the station's logo, four times the list's size, as a PNG in the
// user's runtime folder (private to the user, gone at logout).
std::string write_logo(int slot) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // An empty result means no picture, and prop_metadata then leaves mpris:artUrl out.
  if (!runtime || !*runtime || slot < 1 || slot > kSlotCount) return "";
  constexpr int kCellWidth = 32, kScale = 4;
  int logo = panel_state().Stations.slot(slot).logo;
  try {
    TBitmap strip;
    strip.LoadFromFile(picture_path("Logos.bmp"));
    // The whole cell must lie inside the strip: logo 2 covers pixels 64 to 95, so the strip has to
    // be at least 96 wide.
    if ((logo + 1) * kCellWidth > strip.Width()) return "";
    TBitmap art;
    art.SetSize(kCellWidth * kScale, strip.Height() * kScale);
    // Source and target differ in size, so the copy enlarges the cell: from a strip 16 pixels
    // high, 32x16 becomes 128x64.
    art.Canvas()->CopyRect(Rect(0, 0, art.Width(), art.Height()), strip.Canvas(),
                           Bounds(logo * kCellWidth, 0, kCellWidth, strip.Height()));
    // The slot number in the name gives each station its own URL, so a listener that caches
    // pictures by URL does not show the previous logo.
    std::string path = std::string(runtime) + "/telvana-logo-" + std::to_string(slot) + ".png";
    return win::SaveBitmapToPng(art.Handle(), path.c_str()) ? path : "";
  } catch (const std::exception&) {
    return "";  // no logo strip: the metadata goes without a picture
  }
}
// There is no separate mute flag: dragging the slider down to 0 counts as muted and is reported as
// Paused.
bool muted() { return volume() == 0; }

// Runs a remote action for a bus request; a refusal becomes a D-Bus error.
int act(sd_bus_message* m, RemoteAction action, long argument, sd_bus_error* error) {
  win::LRESULT r = perform_remote_action(static_cast<win::WPARAM>(action), argument);
  // Negative results are refusals, and the value itself selects the error text. The caller then
  // gets that error instead of a reply, and nothing is announced.
  if (r < 0)
    return sd_bus_error_setf(error, "org.mpris.MediaPlayer2.telvana.Refused", "%s",
                             std::string(remote_error_text(static_cast<std::int32_t>(r))).c_str());
  // If a control's handler has already announced the change, this call finds no difference and
  // sends nothing.
  mpris_state_changed();
  // set_volume passes no message, because sd-bus answers a property write itself once the setter
  // returns without an error.
  return m ? sd_bus_reply_method_return(m, nullptr) : 0;
}

int method_next(sd_bus_message* m, void*, sd_bus_error* e) { return act(m, RemoteAction::NextStation, 0, e); }
int method_previous(sd_bus_message* m, void*, sd_bus_error* e) {
  return act(m, RemoteAction::PreviousStation, 0, e);
}
// Play restores the sound, Pause and Stop mute it, PlayPause flips.
int method_play(sd_bus_message* m, void*, sd_bus_error* e) {
  // With the sound already on, Play only gets its reply; running PreviousVolume here could change
  // a volume the user has just set.
  if (!muted()) return sd_bus_reply_method_return(m, nullptr);
  return act(m, RemoteAction::PreviousVolume, 0, e);
}
int method_pause(sd_bus_message* m, void*, sd_bus_error* e) {
  // A repeated Pause or Stop is answered without running Mute a second time.
  if (muted()) return sd_bus_reply_method_return(m, nullptr);
  return act(m, RemoteAction::Mute, 0, e);
}
int method_play_pause(sd_bus_message* m, void*, sd_bus_error* e) {
  return act(m, muted() ? RemoteAction::PreviousVolume : RemoteAction::Mute, 0, e);
}
// Live television cannot seek or open other addresses: accepted, no effect.
int method_ignore(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, nullptr); }
int method_raise(sd_bus_message* m, void*, sd_bus_error*) {
  // A panel hidden by the user stays hidden; the caller still gets a normal reply.
  if (Form1 && !panel_state().PanelHidden) Form1->BringToFront();
  return sd_bus_reply_method_return(m, nullptr);
}
int method_quit(sd_bus_message* m, void*, sd_bus_error* e) { return act(m, RemoteAction::Quit, 0, e); }

int prop_true(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
  return sd_bus_message_append(reply, "b", 1);
}
int prop_false(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
  return sd_bus_message_append(reply, "b", 0);
}
int prop_identity(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
  return sd_bus_message_append(reply, "s", "Telvana");
}
int prop_desktop_entry(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                       sd_bus_error*) {
  return sd_bus_message_append(reply, "s", "telvana");
}
int prop_no_strings(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
  // For "as" the first argument is the number of strings that follow, so 0 alone makes a valid
  // empty array.
  return sd_bus_message_append(reply, "as", 0);
}
int prop_status(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
  return sd_bus_message_append(reply, "s", muted() ? "Paused" : "Playing");
}
int prop_one(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
  // Serves Rate, MinimumRate and MaximumRate alike; equal limits tell clients that the speed
  // cannot be changed.
  return sd_bus_message_append(reply, "d", 1.0);
}
int prop_position(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
  // The cast matters: "x" takes a 64-bit value from the variable arguments, and a plain 0 would be
  // passed as an int.
  return sd_bus_message_append(reply, "x", static_cast<std::int64_t>(0));
}
int prop_volume(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
  return sd_bus_message_append(reply, "d", volume() / 1000.0);
}
// Volume 0.0..1.0 is the slider's 0..1000; values outside are clamped, as
// the MPRIS interface asks.
int set_volume(sd_bus*, const char*, const char*, const char*, sd_bus_message* value, void*, sd_bus_error* e) {
  double v = 0;
  int r = sd_bus_message_read(value, "d", &v);
  if (r < 0) return r;
  // Tested before the clamp, because std::clamp lets NaN through and std::lround has no meaningful
  // result for it. Infinities are refused here too.
  if (!std::isfinite(v)) return sd_bus_error_set(e, SD_BUS_ERROR_INVALID_ARGS, "Volume must be a number");
  v = std::clamp(v, 0.0, 1.0);
  // Rounds to the nearest slider step: 0.2568 becomes 257, and a request for 1.7, clamped to 1.0,
  // becomes 1000.
  return act(nullptr, RemoteAction::Volume, std::lround(v * 1000), e);
}

int prop_metadata(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
  const PanelState& st = panel_state();
  int slot = st.CurrentSlot;
  std::string name = st.Stations.slot(slot).name;
  std::string track = "/org/telvana/station/" + std::to_string(std::max(slot, 0));
  // The dictionary opened here has to be closed on the same reply. Each later append runs only if
  // the one before succeeded, so the first error is what sd-bus gets back.
  int r = sd_bus_message_open_container(reply, 'a', "{sv}");
  if (r < 0) return r;
  // Type "o" must be a valid object path, whose elements allow only letters, digits and
  // underscores; the max() above keeps a minus sign out of it.
  r = sd_bus_message_append(reply, "{sv}", "mpris:trackid", "o", track.c_str());
  if (r >= 0) r = sd_bus_message_append(reply, "{sv}", "xesam:title", "s", name.c_str());
  if (r >= 0)
    r = sd_bus_message_append(reply, "{sv}", "xesam:album", "s", is_cable_slot(slot) ? "Cable" : "Antenna");
  if (r >= 0) r = sd_bus_message_append(reply, "{sv}", "xesam:trackNumber", "i", channel_of(slot));
  if (r >= 0 && !g_art_path.empty())
    r = sd_bus_message_append(reply, "{sv}", "mpris:artUrl", "s", ("file://" + g_art_path).c_str());
  if (r < 0) return r;
  return sd_bus_message_close_container(reply);
}

// sd-bus works from this table for as long as it is registered, so it needs static storage. CONST
// promises clients that a value stays the same while the object exists, so they may cache it.
const sd_bus_vtable kRootTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Raise", "", "", method_raise, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Quit", "", "", method_quit, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_PROPERTY("CanQuit", "b", prop_true, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("CanRaise", "b", prop_true, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("HasTrackList", "b", prop_false, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Identity", "s", prop_identity, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("DesktopEntry", "s", prop_desktop_entry, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("SupportedUriSchemes", "as", prop_no_strings, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("SupportedMimeTypes", "as", prop_no_strings, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_VTABLE_END};

// The names announced in mpris_state_changed() must appear here with EMITS_CHANGE, or sd-bus
// refuses to signal them. Stop shares Pause's handler. Position carries no change flag, so clients
// have to ask for it.
const sd_bus_vtable kPlayerTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Next", "", "", method_next, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Previous", "", "", method_previous, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Pause", "", "", method_pause, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("PlayPause", "", "", method_play_pause, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Stop", "", "", method_pause, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Play", "", "", method_play, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Seek", "x", "", method_ignore, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("SetPosition", "ox", "", method_ignore, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("OpenUri", "s", "", method_ignore, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_PROPERTY("PlaybackStatus", "s", prop_status, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_PROPERTY("Rate", "d", prop_one, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Metadata", "a{sv}", prop_metadata, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_WRITABLE_PROPERTY("Volume", "d", prop_volume, set_volume, 0,
                             SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE | SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_PROPERTY("Position", "x", prop_position, 0, 0),
    SD_BUS_PROPERTY("MinimumRate", "d", prop_one, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("MaximumRate", "d", prop_one, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("CanGoNext", "b", prop_true, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("CanGoPrevious", "b", prop_true, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("CanPlay", "b", prop_true, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("CanPause", "b", prop_true, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("CanSeek", "b", prop_false, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("CanControl", "b", prop_true, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_VTABLE_END};

// Handles everything the bus has for us, then flushes what we queued.
void serve() {
  if (!g_bus) return;
  for (;;) {
    // One call handles at most one message; a positive result means there may be more. Stopping
    // early could strand messages sd-bus has already read, since the descriptor does not become
    // readable again for them.
    int r = sd_bus_process(g_bus, nullptr);
    if (r < 0) {
      std::fprintf(stderr, "telvana: the session bus went away (%s): MPRIS is off\n", std::strerror(-r));
      stop_mpris();
      return;
    }
    if (r == 0) break;
  }
  sd_bus_flush(g_bus);
}

// Also cleans up after a start that got only partway: stop_mpris() copes with a missing connection
// or slot. r is a negative errno value, hence the sign change for strerror.
void fail(const char* what, int r) {
  std::fprintf(stderr, "telvana: %s (%s): media keys and MPRIS are off\n", what, std::strerror(-r));
  stop_mpris();
}

}  // namespace

void start_mpris() {
  if (g_bus) return;
  int r = sd_bus_open_user(&g_bus);
  if (r < 0) {
    g_bus = nullptr;
    // sd-bus says "no medium" when the session names no bus at all.
    if (r == -ENOMEDIUM) {
      std::fprintf(stderr, "telvana: no session bus (DBUS_SESSION_BUS_ADDRESS is not set): media keys and MPRIS are off\n");
      return;
    }
    return fail("no session bus", r);
  }
  // Both interfaces are registered before the name is requested, so a client that reacts to the
  // name appearing finds them in place.
  r = sd_bus_add_object_vtable(g_bus, &g_root_slot, kPath, kRoot, kRootTable, nullptr);
  if (r >= 0) r = sd_bus_add_object_vtable(g_bus, &g_player_slot, kPath, kPlayer, kPlayerTable, nullptr);
  if (r < 0) return fail("the media player interfaces cannot be offered", r);
  // With flags 0 the request neither replaces a present owner nor waits in its queue; it fails
  // instead.
  r = sd_bus_request_name(g_bus, kBusName, 0);
  if (r < 0) return fail("the name org.mpris.MediaPlayer2.telvana is taken", r);
  win::WatchDescriptor(sd_bus_get_fd(g_bus), serve);
  mpris_state_changed();
  // The blocking name request may already have read other messages into sd-bus's queue. The
  // descriptor would not signal those, so they are served once here.
  serve();
}

void stop_mpris() {
  if (!g_art_path.empty()) std::remove(g_art_path.c_str());
  g_art_path.clear();
  if (!g_bus) return;
  // The watch ends while the connection can still name its descriptor; after closing, the system
  // may give the same number to something else.
  win::WatchDescriptor(sd_bus_get_fd(g_bus), nullptr);
  sd_bus_slot_unref(g_player_slot);
  sd_bus_slot_unref(g_root_slot);
  g_player_slot = g_root_slot = nullptr;
  sd_bus_flush_close_unref(g_bus);
  g_bus = nullptr;
}

void mpris_state_changed() {
  if (!g_bus || !Form1) return;
  int slot = panel_state().CurrentSlot;
  int vol = volume();
  bool mute = muted();
  // Three names at most, so the fourth entry stays null and ends the list sd-bus reads.
  const char* changed[4] = {};
  int n = 0;
  if (slot != g_told_slot) {
    // The old station's file goes before the new one is written, so one logo file at most is kept.
    if (!g_art_path.empty()) std::remove(g_art_path.c_str());
    g_art_path = write_logo(slot);
    changed[n++] = "Metadata";
  }
  if (vol != g_told_volume) changed[n++] = "Volume";
  // Going from 300 to 400 announces Volume alone; from 300 to 0 announces PlaybackStatus as well.
  // The second test covers the first call, when a panel with sound on would match the initial
  // false.
  if (mute != g_told_muted || g_told_volume < 0) changed[n++] = "PlaybackStatus";
  g_told_slot = slot;
  g_told_volume = vol;
  g_told_muted = mute;
  // Nothing changed, so no signal goes out; callers may call this as often as they like.
  if (n == 0) return;
  char* names[4] = {};
  for (int i = 0; i < n; ++i) names[i] = const_cast<char*>(changed[i]);
  sd_bus_emit_properties_changed_strv(g_bus, kPath, kPlayer, names);
  sd_bus_flush(g_bus);
}

}  // namespace marvex
