// The stream driver with real streams and no network: transport streams
// made by ffmpeg from its test sources, played as files, over the tests'
// own HTTP server and from a tuner command; dead entries (a 404, a closed
// port, a file that is no stream, tuner commands that fail) show the
// "No signal" card with the entry's title; switching, picture properties,
// the scan and the sound on a private PulseAudio server.
#include "stream_driver.h"

#include "stream_support.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>

using capture::PictureSettings;
using capture::PictureTransform;
using capture::stream::Card;
using capture::stream::CardText;
using capture::stream::Reception;
using capture::stream::StreamDriver;
using namespace stream_test;

namespace {

constexpr std::uint32_t kRed = 0xC83C28, kBlue = 0x2850C8, kGreen = 0x30B040;
// frame() and card() both default to this size, which lets whole pictures be compared pixel by
// pixel.
constexpr int kW = 160, kH = 120;

struct Mean {
  double r = 0, g = 0, b = 0;
};
// Averages each colour channel over the whole picture, which evens out small coding differences
// between pixels. The list must not be empty, since the sums are divided by its size.
Mean mean(const std::vector<std::uint32_t>& px) {
  Mean m;
  for (std::uint32_t p : px) m.r += (p >> 16) & 0xFF, m.g += (p >> 8) & 0xFF, m.b += p & 0xFF;
  double n = static_cast<double>(px.size());
  return {m.r / n, m.g / n, m.b / n};
}
// The picture is `colour` as the default picture settings show it (the
// codec's rounding allowed for).
bool shows(const std::vector<std::uint32_t>& px, std::uint32_t colour, const PictureSettings& s = {}) {
  // The wanted colour goes through the same PictureTransform as the settings under test, so one
  // helper serves for default and changed properties.
  std::uint32_t want = PictureTransform(s).map(colour);
  Mean m = mean(px);
  // Each channel may be off by less than 16 levels: a wanted 200 accepts means above 184 and below
  // 216.
  return std::fabs(m.r - ((want >> 16) & 0xFF)) < 16 && std::fabs(m.g - ((want >> 8) & 0xFF)) < 16 &&
         std::fabs(m.b - (want & 0xFF)) < 16;
}

// Processes whose parent is this one.
int children() {
  // Counts direct children by reading /proc; a process started by a child, such as the cat under
  // the stubborn tuner's shell, is not included.
  int n = 0;
  DIR* d = ::opendir("/proc");
  while (dirent* e = ::readdir(d)) {
    if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
    std::ifstream stat(std::string("/proc/") + e->d_name + "/stat");
    std::string text;
    std::getline(stat, text);
    // The command name stands in parentheses and may itself hold spaces or a ")", so the fields
    // are counted from the last one. From "12 (a) b) S 7" the text two places on is "S 7", state
    // and parent.
    std::size_t close = text.rfind(')');
    // A process can end between the directory listing and the read, which leaves the text empty;
    // it is then passed over.
    if (close == std::string::npos) continue;
    std::istringstream rest(text.substr(close + 2));
    char state;
    int ppid = 0;
    rest >> state >> ppid;
    // State Z is a process that has ended but was not yet waited for, so a killed tuner leaves the
    // count as soon as it is dead.
    if (ppid == ::getpid() && state != 'Z') ++n;
  }
  ::closedir(d);
  return n;
}

// All tests share the one driver instance. SetUp makes the streams and resets properties and audio
// switch, but not the volume, so a test that depends on loudness sets it. Each test writes its
// playlist and calls start itself.
class StreamDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(have_program("ffmpeg")) << "ffmpeg (Debian package ffmpeg, scripts/deps.sh) makes the test streams";
    red = media(kRed, 440, true);
    blue = media(kBlue, 880);
    green = media(kGreen, 660);
    ASSERT_FALSE(red.empty() || blue.empty() || green.empty()) << "ffmpeg could not make the test streams";
    // Tests use other paths on this server, such as /gone.ts, without adding them, which is how
    // they get a 404.
    http.add("/blue.ts", blue);
    // The driver outlives a test when they share a process.
    for (int p : {capture::kPropBrightness, capture::kPropContrast, capture::kPropColor})
      d.set_property(0, p, 100);
    d.set_property(0, capture::kPropHue, 0);
    d.set_audio_switch(0, 0xFFFF);
  }
  // Runs after a failed assertion too, and before the fixture's members are destroyed, so the
  // driver has stopped while its folder and HTTP server still exist.
  void TearDown() override { d.stop(); }

  std::vector<std::uint32_t> frame(int w = kW, int h = kH) {
    // The odd fill colour makes pixels that render leaves untouched show up as a difference from
    // the expected card.
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h, 0x123456);
    d.render(px.data(), w, h, w, 0);
    return px;
  }
  // Tunes `channel` and waits for its first picture.
  bool tune_and_see(int channel) {
    d.set_channel(0, static_cast<std::uint16_t>(channel));
    // The count belongs to the tuned entry, so a picture of the previous channel does not satisfy
    // the wait. Tuning the channel already playing keeps its count and can return at once.
    return wait_until([&] { return d.pictures() > 0; }, 3s);
  }
  // The card as the driver must show it for `text`.
  std::vector<std::uint32_t> card(const CardText& text) {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(kW) * kH);
    Card c;
    // Drawn with default picture settings, so a comparison with frame() holds only while the
    // driver's own properties are at the defaults SetUp gives them.
    c.render(text, PictureTransform(), px.data(), kW, kH, kW);
    return px;
  }

  StreamDriver& d = StreamDriver::instance();
  WorkFolder folder;
  HttpServer http;
  std::string red, blue, green;
};

TEST_F(StreamDriverTest, LiveEntriesPlayAndDeadOnesShowTheNoSignalCardWithTheirTitle) {
  // -re sends the file at playing speed and -stream_loop -1 repeats it without end, so the command
  // behaves like a live tuner writing to its standard output.
  const std::string looped_green =
      "tuner:ffmpeg -nostdin -loglevel quiet -re -stream_loop -1 -i '" + green + "' -c copy -f mpegts -";
  folder.write("notes.txt", "just some text\n");
  folder.write("Cable.m3u", "#EXTM3U\r\n"
                            "#EXTINF:-1,Red File\r\n" + red + "\r\n"
                            "#EXTINF:-1 tvg-logo=\"x,y.png\",Blue Web\r\n" + http.url("/blue.ts") + "\r\n"
                            "#EXTINF:-1,Gone Away\r\n" + http.url("/gone.ts") + "\r\n"
                            "#EXTINF:-1,Closed Port\r\nhttp://127.0.0.1:" + std::to_string(closed_port()) + "/x.ts\r\n"
                            "#EXTINF:-1,Just Text\r\nnotes.txt\r\n"
                            "#EXTINF:-1,Green Tuner\r\n" + looped_green + "\r\n"
                            "#EXTINF:-1,Missing Tuner\r\ntuner:no-such-tuner-program -o -\r\n"
                            "#EXTINF:-1,Failing Tuner\r\ntuner:false\r\n");
  // Taken before start and compared at the end of the test, to show that neither reading nor
  // tuning rewrites the user's playlist.
  const auto playlist_time = std::filesystem::last_write_time(folder.path() + "/Cable.m3u");
  ASSERT_TRUE(d.start());
  ASSERT_TRUE(d.set_cable(0, 1));
  std::uint32_t channels = 0;
  ASSERT_TRUE(d.channels(0, &channels));
  // The number of channels is in the upper 16 bits of the value, here one for each of the eight
  // entries.
  EXPECT_EQ(channels >> 16, 8u);

  struct Live {
    int channel;
    std::uint32_t colour;
  };
  // One entry of each kind of source: a file, an HTTP address and a tuner command.
  for (Live l : {Live{1, kRed}, Live{2, kBlue}, Live{6, kGreen}}) {
    SCOPED_TRACE("channel " + std::to_string(l.channel));
    ASSERT_TRUE(tune_and_see(l.channel));
    EXPECT_TRUE(wait_until([&] { return shows(frame(), l.colour); }, 1s));
    EXPECT_EQ(d.reception().state, Reception::Playing);
  }

  struct Dead {
    int channel;
    const char* title;
    const char* why;  // part of the reason on the card
  };
  // Each entry fails at a different point, and only a fragment of the reason is checked here
  // because the rest of its wording may vary.
  for (Dead x : {Dead{3, "Gone Away", "404"}, Dead{4, "Closed Port", "refused"}, Dead{5, "Just Text", "Invalid data"},
                 Dead{7, "Missing Tuner", "cannot run"}, Dead{8, "Failing Tuner", "exit status 1"}}) {
    SCOPED_TRACE(x.title);
    d.set_channel(0, static_cast<std::uint16_t>(x.channel));
    ASSERT_TRUE(wait_until([&] { return d.reception().state == Reception::NoSignal; }, 6s));
    // Copied once so that the check of its words and the expected card below use the same text.
    std::string reason = d.reception().reason;
    EXPECT_NE(reason.find(x.why), std::string::npos) << reason;
    EXPECT_EQ(frame(), card({"No signal", x.title, reason}));
  }
  // A channel past the playlist's end.
  d.set_channel(0, 9);
  // No wait is needed, as there is no entry to open. Without an entry the title falls back to the
  // channel number, and the reason names the playlist file.
  EXPECT_EQ(frame(), card({"No signal", "Channel 9", "Cable.m3u has no channel 9"}));
  EXPECT_EQ(std::filesystem::last_write_time(folder.path() + "/Cable.m3u"), playlist_time);
}

TEST_F(StreamDriverTest, AStreamThatEndsOrStallsShowsItsCardAndIsTriedAgain) {
  const std::string short_one = media(0xE0E020, 300, false, 1);
  ASSERT_FALSE(short_one.empty());
  folder.write("Cable.m3u", "#EXTINF:-1,Short Clip\n" + short_one + "\n#EXTINF:-1,Stalled Web\n" + http.url("/slow") +
                                "\n");
  ASSERT_TRUE(d.start());
  ASSERT_TRUE(tune_and_see(1));
  ASSERT_TRUE(wait_until([&] { return d.reception().state == Reception::NoSignal; }, 3s));
  EXPECT_EQ(d.reception().reason, "The stream ended");
  EXPECT_EQ(frame(), card({"No signal", "Short Clip", "The stream ended"}));
  // Read after the stream has ended, so a higher count later can only come from a new try.
  std::uint64_t seen = d.pictures();
  // The extra 1500 ms leave time to open the clip again and decode a picture once the retry delay
  // is over.
  EXPECT_TRUE(wait_until([&] { return d.pictures() > seen; }, std::chrono::milliseconds(capture::stream::kRetryMs + 1500)))
      << "not tried again";

  // A server that answers and then sends nothing.
  d.set_channel(0, 2);
  // While tuning, the entry's title is the first line of the card; once reception has failed, "No
  // signal" takes that place and the title moves to the second line.
  EXPECT_EQ(frame(), card({"Stalled Web", "Tuning\xE2\x80\xA6", ""}));
  // This server accepts the request, so nothing reports an error and the failure has to come from
  // waiting too long; hence the longer limit.
  ASSERT_TRUE(wait_until([&] { return d.reception().state == Reception::NoSignal; }, 8s));
  EXPECT_EQ(frame(), card({"No signal", "Stalled Web", d.reception().reason}));
}

TEST_F(StreamDriverTest, SwitchingDropsTheOldPictureAtOnceAndEndsTheTunerCommand) {
  // The last entry's double quotes make the whole script one argument of sh -c. The script ignores
  // SIGTERM, and the cat it starts inherits that, so a polite request ends neither.
  folder.write("Cable.m3u", "#EXTINF:-1,Green Tuner\ntuner:ffmpeg -nostdin -loglevel quiet -re -stream_loop -1 -i " +
                                green + " -c copy -f mpegts -\n#EXTINF:-1,Blue Web\n" + http.url("/blue.ts") +
                                "\n#EXTINF:-1,Red File\n" + red +
                                "\n#EXTINF:-1,Stubborn Tuner\ntuner:sh -c \"trap '' TERM; while :; do cat '" + green +
                                "'; done\"\n");
  // A baseline taken before start, because the test process may already have other children.
  const int before = children();
  ASSERT_TRUE(d.start());  // tunes channel 1
  ASSERT_TRUE(tune_and_see(1));
  EXPECT_EQ(children(), before + 1) << "the tuner command runs";
  ASSERT_TRUE(wait_until([&] { return shows(frame(), kGreen); }, 1s));

  d.set_channel(0, 2);
  // Checked without a wait: set_channel must not return before an obedient tuner command is gone.
  EXPECT_EQ(children(), before) << "the tuner command ended with the switch";
  // One rendering is kept for both checks, since a second call might already show the new stream.
  auto first = frame();
  EXPECT_FALSE(shows(first, kGreen)) << "the old picture is still shown";
  EXPECT_EQ(first, card({"Blue Web", "Tuning\xE2\x80\xA6", ""}));
  EXPECT_TRUE(wait_until([&] { return shows(frame(), kBlue); }, 1500ms));

  // The same channel again keeps the stream; another stops it.
  std::uint64_t seen = d.pictures();
  d.set_channel(0, 2);
  // A kept reception goes on counting from seen, while a new one would have to start over.
  // Equality is allowed because no further picture may have arrived yet.
  EXPECT_GE(d.pictures(), seen);
  d.set_channel(0, 3);
  EXPECT_FALSE(shows(frame(), kBlue));
  EXPECT_TRUE(wait_until([&] { return shows(frame(), kRed); }, 1500ms));

  // A tuner command that ignores SIGTERM holds up neither the switch nor
  // the new picture; it is killed soon after.
  ASSERT_TRUE(tune_and_see(4));
  ASSERT_TRUE(wait_until([&] { return shows(frame(), kGreen); }, 1s));
  auto t0 = std::chrono::steady_clock::now();
  d.set_channel(0, 2);
  EXPECT_LT(std::chrono::steady_clock::now() - t0, 400ms);
  EXPECT_FALSE(shows(frame(), kGreen));
  EXPECT_TRUE(wait_until([&] { return shows(frame(), kBlue); }, 1500ms));
  EXPECT_TRUE(wait_until([&] { return children() == before; }, 2s)) << "the stubborn tuner is still running";
}

TEST_F(StreamDriverTest, PicturePropertiesActOnTheStreamAtAnySize) {
  folder.write("Cable.m3u", red + "\n");
  ASSERT_TRUE(d.start());
  ASSERT_TRUE(tune_and_see(1));
  ASSERT_TRUE(wait_until([&] { return shows(frame(), kRed); }, 1s));
  // Measured before any property changes, as the reference for the brightness check below.
  Mean plain = mean(frame());

  PictureSettings bright;
  bright.brightness = 160;
  ASSERT_TRUE(d.set_property(0, capture::kPropBrightness, 160));
  auto lit = frame();
  EXPECT_TRUE(shows(lit, kRed, bright));
  // The expected colour above comes from the same transform the test is about, so this compares
  // two measured pictures to show that the stream really became lighter.
  EXPECT_GT(mean(lit).g, plain.g + 50);

  // Starts from bright, not from the defaults, because the driver keeps brightness at 160 when the
  // colour is set to 0.
  PictureSettings grey = bright;
  grey.color = 0;
  ASSERT_TRUE(d.set_property(0, capture::kPropColor, 0));
  EXPECT_TRUE(shows(frame(), kRed, grey));
  std::int32_t value = 0;
  EXPECT_TRUE(d.get_property(0, capture::kPropColor, &value));
  EXPECT_EQ(value, 0);

  // A new window size shows at once, scaled from the newest picture.
  auto big = frame(333, 250);
  // Both properties set earlier still apply at the new size.
  EXPECT_TRUE(shows(big, kRed, grey));
}

TEST_F(StreamDriverTest, WithoutAPlaylistTheCardSaysSoAndTheOtherBandsListServes) {
  ASSERT_TRUE(d.start());
  std::uint32_t channels = 99;
  ASSERT_TRUE(d.channels(0, &channels));
  EXPECT_EQ(channels >> 16, 0u);
  EXPECT_EQ(frame(), card({"No signal", "Channel 1", "Cable.m3u not found"}));
  d.stop();

  folder.write("Antenna.m3u", "#EXTINF:-1,Blue Web\n" + http.url("/blue.ts") + "\n");
  // The band is still cable, so this start looks for Cable.m3u, finds none and falls back to the
  // antenna list.
  ASSERT_TRUE(d.start());
  ASSERT_TRUE(d.channels(0, &channels));
  EXPECT_EQ(channels >> 16, 1u);
  EXPECT_TRUE(tune_and_see(1));

  // A playlist changed while running is read again at the next tuning.
  std::this_thread::sleep_for(20ms);
  folder.write("Antenna.m3u", "#EXTINF:-1,Red File\n" + red + "\n#EXTINF:-1,Blue Web\n" + http.url("/blue.ts") + "\n");
  // The channel number is unchanged but entry 1 is now another stream, so the driver has to retune
  // here and may not treat this as the same channel again.
  d.set_channel(0, 1);
  ASSERT_TRUE(d.channels(0, &channels));
  EXPECT_EQ(channels >> 16, 2u);
  EXPECT_TRUE(wait_until([&] { return shows(frame(), kRed); }, 2s));
}

std::vector<std::pair<std::uint32_t, std::uint32_t>> g_calls;
// The callback gets no pointer to the test, so it records into a global list that the test clears
// before scanning. It keeps the channel and the found value and ignores the middle argument.
std::uint32_t record(std::uint32_t channel, std::uint32_t, std::uint32_t found) {
  g_calls.emplace_back(channel, found);
  return 1;
}

TEST_F(StreamDriverTest, AScanOfAHundredEntriesFindsTheLiveOnesInAFewSeconds) {
  std::string text = "#EXTM3U\n";
  std::vector<std::uint32_t> live;
  const int port = closed_port();
  for (int i = 1; i <= 100; ++i) {
    text += "#EXTINF:-1,Entry " + std::to_string(i) + "\n";
    // Five kinds with twenty entries each; kinds 0 and 1 are live, making 40. In kind 4, entry 4
    // is even and gets the failing tuner, entry 9 is odd and gets the silent server.
    switch (i % 5) {
      case 0: text += red + "\n"; live.push_back(static_cast<std::uint32_t>(i)); break;
      case 1: text += http.url("/blue.ts") + "\n"; live.push_back(static_cast<std::uint32_t>(i)); break;
      case 2: text += http.url("/none" + std::to_string(i)) + "\n"; break;
      case 3: text += "http://127.0.0.1:" + std::to_string(port) + "/\n"; break;
      case 4: text += (i % 2 ? http.url("/slow") : std::string("tuner:false")) + "\n"; break;
    }
  }
  folder.write("Cable.m3u", text);
  ASSERT_TRUE(d.start());
  g_calls.clear();
  auto began = std::chrono::steady_clock::now();
  ASSERT_TRUE(d.scan(0, record));
  auto took = std::chrono::steady_clock::now() - began;
  // The silent entries give neither picture nor error, so the deadline has to cut them off; the
  // margin covers starting and stopping the probes.
  EXPECT_LT(took, std::chrono::milliseconds(capture::stream::kScanDeadlineMs + 1500));
  // One call for each channel from 0 to 100. Channel 0 has no entry and must be reported as not
  // found, since live starts at 1.
  ASSERT_EQ(g_calls.size(), 101u);
  std::vector<std::uint32_t> found;
  for (std::size_t i = 0; i < g_calls.size(); ++i) {
    EXPECT_EQ(g_calls[i].first, i) << "callbacks in channel order";
    if (g_calls[i].second) found.push_back(g_calls[i].first);
  }
  EXPECT_EQ(found, live);
}

TEST_F(StreamDriverTest, SoundFollowsVolumeChannelAndAudioSwitch) {
  ASSERT_TRUE(have_program("pulseaudio")) << "pulseaudio (scripts/deps.sh) is the test's sound server";
  // Started before the driver, so that it is there when the driver looks for a sound device.
  PulseServer pulse;
  ASSERT_TRUE(pulse.ready()) << "the private PulseAudio server did not start";
  folder.write("Cable.m3u", red + "\n" + blue + "\n");
  ASSERT_TRUE(d.start());
  d.set_volume(0, 1000);
  ASSERT_TRUE(tune_and_see(1));
  ASSERT_TRUE(wait_until([&] { return d.sound_device() == "pulse"; }, 2s)) << d.sound_device();
  std::this_thread::sleep_for(300ms);
  Heard full = listen(500);
  EXPECT_GT(full.rms, 0.05);
  EXPECT_NEAR(full.hz, 440, 30);

  d.set_volume(0, 250);
  std::this_thread::sleep_for(300ms);
  Heard quarter = listen(500);
  // The gain is linear, 250 / 1000 = 0.25. Dividing by the full level removes the stream's own
  // loudness: if that was 0.10, about 0.02 to 0.03 passes.
  EXPECT_NEAR(quarter.rms / full.rms, 0.25, 0.05);

  d.set_channel(0, 2);
  std::this_thread::sleep_for(400ms);
  Heard other = listen(400);
  EXPECT_NEAR(other.hz, 880, 40) << "the sound of the new channel";
  // The volume belongs to the driver and not to the channel, so the quarter level set on channel 1
  // still applies here.
  EXPECT_NEAR(other.rms / full.rms, 0.25, 0.05);

  d.set_audio_switch(0, 0);
  std::this_thread::sleep_for(300ms);
  EXPECT_LT(listen(300).rms, 0.002) << "muted";
  d.set_audio_switch(0, 0xFFFF);
  // A longer pause than after muting, because no sound was decoded while muted and it has to start
  // up again.
  std::this_thread::sleep_for(600ms);
  EXPECT_NEAR(listen(300).hz, 880, 40);

  // Two languages: the default track, then the switch picks either.
  const std::string two = two_language_media();
  ASSERT_FALSE(two.empty());
  // Rewritten while the driver runs; the first two entries stay the same, and the tuning below
  // picks up the third.
  folder.write("Cable.m3u", red + "\n" + blue + "\n" + two + "\n");
  ASSERT_TRUE(tune_and_see(3));
  struct Track {
    std::uint16_t value;
    double hz;
  };
  // The default and track 1 share the 440 Hz tone, so track 2 is chosen in between; otherwise the
  // last step could pass without any switch.
  for (Track t : {Track{0xFFFF, 440}, Track{2, 880}, Track{1, 440}}) {
    SCOPED_TRACE(t.value);
    d.set_audio_switch(0, t.value);
    std::this_thread::sleep_for(700ms);
    EXPECT_NEAR(listen(400).hz, t.hz, 40);
  }
}

TEST_F(StreamDriverTest, WithoutASoundServerThePictureStillPlays) {
  ::setenv("PULSE_SERVER", "unix:/nonexistent/telvana/native", 1);
  folder.write("Cable.m3u", blue + "\n");
  // Capturing begins before start so that a message printed while the sound is being opened is not
  // missed.
  testing::internal::CaptureStderr();
  ASSERT_TRUE(d.start());
  d.set_volume(0, 800);
  ASSERT_TRUE(tune_and_see(1));
  EXPECT_TRUE(wait_until([&] { return shows(frame(), kBlue); }, 1s));
  // The name stays empty until an output has been chosen, so this wait must come before the
  // captured text is collected.
  EXPECT_TRUE(wait_until([&] { return !d.sound_device().empty(); }, 2s));
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(d.sound_device(), "pulse");
  // Another output such as ALSA may take over, depending on the machine. Only when there is none
  // must the driver say so, in exactly one line.
  if (d.sound_device() == "none") {
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("picture without sound"), std::string::npos) << said;
  }
}

}  // namespace
