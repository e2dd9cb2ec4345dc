// The keyboard on a real X keymap: virtual-key codes by key position,
// typed text in UTF-8 through the input method (Czech letters and a dead
// key included), and VkKeyScan answered from the layout in force.
#include <gtest/gtest.h>

#include "x11_support.h"
#include "backend/x11/x11_backend.h"
#include "tests/support/xvfb.h"

using namespace platform;
using platform::x11::X11Backend;
using std::chrono::milliseconds;

// Runs each test against its own X server. A test calls layout() first, since that is what creates
// the backend type() and vk_key_scan() work through, then compares what type() collected with a
// table.
struct Keyboard_ : ::testing::Test {
  void SetUp() override { ASSERT_TRUE(x.ok()) << x.error(); }
  void layout(const std::string& name) {
    pid_t p = x.spawn({"/usr/bin/setxkbmap", "-display", x.display(), name});
    // setxkbmap has to finish before the backend opens below, otherwise the backend could read the
    // previous keymap.
    auto st = x.wait_child(p, milliseconds(10000));
    ASSERT_TRUE(st && WIFEXITED(*st) && WEXITSTATUS(*st) == 0) << "setxkbmap " << name;
    std::string error;
    backend = X11Backend::open(x.display().c_str(), error);  // opened after: reads the new map
    ASSERT_TRUE(backend) << error;
    backend->set_events(&events);
  }
  // Presses keys (xdotool names) into a focused window of ours; returns
  // the key-down events that arrived.
  std::vector<KeyInput> type(const std::vector<std::string>& keys) {
    WindowSpec s;
    s.rect = {10, 10, 210, 110};
    s.caption = "keys";
    NativeId id = backend->create_window(s);
    backend->show(id, ShowState::Normal, true);
    // X refuses input focus to a window that is not yet viewable, so the show is pumped through
    // before activate.
    x11test::pump_for(*backend, milliseconds(100));
    backend->activate(id);
    x11test::pump_for(*backend, milliseconds(50));
    // Drops whatever keys were recorded while the window was gaining focus, so only the ones typed
    // below count.
    events.keys.clear();
    std::vector<std::string> args = {"/usr/bin/xdotool", "key", "--delay", "5"};
    args.insert(args.end(), keys.begin(), keys.end());
    pid_t p = x.spawn(args);
    x.wait_child(p, milliseconds(5000));
    std::size_t ups = 0;
    // A release comes after its press, so a key seen going up has already been recorded going
    // down.
    x11test::pump_until(*backend, [&] {
      ups = std::count_if(events.keys.begin(), events.keys.end(), [](auto& k) { return !k.input.down; });
      return ups >= keys.size();
    });
    std::vector<KeyInput> downs;
    // With Shift left out, "shift+a" yields one entry, and results line up by index with the names
    // passed in.
    for (auto& k : events.keys)
      if (k.input.down && k.input.vk != 0xA0 && k.input.vk != 0xA1) downs.push_back(k.input);  // no Shift itself
    backend->destroy_window(id);
    return downs;
  }

  // Declared before backend so that it is destroyed after it: the server outlives the connection.
  telvana::test::Xvfb x;
  std::unique_ptr<X11Backend> backend;
  x11test::RecordingEvents events;
};

// One keystroke and what it must produce; an empty text means the key types nothing.
struct Typed {
  const char* key;
  std::uint32_t vk;
  const char* text;
};

TEST_F(Keyboard_, UsLayoutKeysAndText) {
  layout("us");
  // Shift changes the text but not the code: "2" and "shift+2" both expect 0x32, with "2" and "@".
  const Typed cases[] = {
      {"a", 0x41, "a"},       {"shift+a", 0x41, "A"}, {"2", 0x32, "2"},     {"shift+2", 0x32, "@"},
      {"Return", 0x0D, "\r"}, {"BackSpace", 0x08, "\b"}, {"Delete", 0x2E, ""}, {"F5", 0x74, ""},
      {"Left", 0x25, ""},     {"semicolon", 0xBA, ";"},
  };
  std::vector<std::string> keys;
  for (const Typed& c : cases) keys.push_back(c.key);
  auto got = type(keys);
  // Stops here on a mismatch, because the loop indexes cases by the position in got.
  ASSERT_EQ(got.size(), std::size(cases));
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].vk, cases[i].vk) << cases[i].key;
    EXPECT_EQ(got[i].text, cases[i].text) << cases[i].key;
  }
  // The low byte is the virtual key and 0x100 means Shift, so 'A' is 0x100 + 0x41 = 0x141. A
  // character the layout cannot type gives -1.
  struct Scan {
    char32_t ch;
    int want;
  } scans[] = {{U'a', 0x41}, {U'A', 0x141}, {U'1', 0x31}, {U'!', 0x131}, {U' ', 0x20},
               {U'\r', 0x0D}, {U';', 0xBA}, {U'ě', -1}};
  for (const Scan& s : scans) EXPECT_EQ(backend->vk_key_scan(s.ch), s.want) << static_cast<unsigned>(s.ch);
}

TEST_F(Keyboard_, CzechLayoutTypesCzechLettersAndNeedsShiftForDigits) {
  layout("cz");
  // The code stays that of the digit key although the letter is what it types unshifted: ecaron
  // gives 0x32 and "ě", and Shift on the same key gives "2".
  const Typed cases[] = {
      {"ecaron", 0x32, "ě"}, {"scaron", 0x33, "š"}, {"shift+ecaron", 0x32, "2"}, {"zcaron", 0x36, "ž"},
      {"z", 0x5A, "z"},      {"y", 0x59, "y"},
  };
  std::vector<std::string> keys;
  for (const Typed& c : cases) keys.push_back(c.key);
  auto got = type(keys);
  ASSERT_EQ(got.size(), std::size(cases));
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].vk, cases[i].vk) << cases[i].key;
    EXPECT_EQ(got[i].text, cases[i].text) << cases[i].key;
  }
  // The reverse of the US answers: '1' now needs Shift (0x100 + 0x31), while 'ě' is plain 0x32.
  struct Scan {
    char32_t ch;
    int want;
  } scans[] = {{U'1', 0x131}, {U'2', 0x132}, {U'ě', 0x32}, {U'ř', 0x35}, {U'z', 0x5A}, {U'Y', 0x159}};
  for (const Scan& s : scans) EXPECT_EQ(backend->vk_key_scan(s.ch), s.want) << static_cast<unsigned>(s.ch);
}

TEST_F(Keyboard_, ADeadKeyComposesWithTheNextLetter) {
  layout("cz");
  auto got = type({"dead_acute", "e", "dead_caron", "c"});
  std::string text;
  // Joining the text of all presses leaves open which event carries the composed letter; four keys
  // must add up to just two letters.
  for (auto& k : got) text += k.text;
  EXPECT_EQ(text, "éč");
}
