// Playlists as people write them (plain and extended M3U, CRLF, a byte
// order mark, attributes with commas, broken UTF-8, tuner lines) and the
// tuner command line's words.
#include "playlist.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using capture::stream::Entry;
using capture::stream::parse_playlist;
using capture::stream::read_playlist;
using capture::stream::split_command_line;

namespace {

// One row of the parser table. Each entry in want gives title, location and the tuner flag in that
// order, so a location with no title line expects its last path part as the title.
struct Case {
  const char* what;
  std::string text;
  std::vector<Entry> want;
};

TEST(Playlist, EntriesAndTitlesOfTheFormsInUse) {
  const std::vector<Case> cases = {
      {"plain list with LF", "a.ts\nhttp://h/b.m3u8\n", {{"a.ts", "a.ts", false}, {"b.m3u8", "http://h/b.m3u8", false}}},
      {"extended with CRLF and BOM", "\xEF\xBB\xBF#EXTM3U\r\n#EXTINF:-1,Nova Sport\r\nudp://@239.0.0.1:1234\r\n",
       {{"Nova Sport", "udp://@239.0.0.1:1234", false}}},
      {"attributes with commas and quotes",
       "#EXTM3U\n#EXTINF:-1 tvg-id=\"x\" tvg-logo=\"http://l/a,b.png\" group-title=\"News, World\",Meridian News\nhttp://h/m.ts\n",
       {{"Meridian News", "http://h/m.ts", false}}},
      {"a title stays with the next entry only; comments and blanks skipped",
       "#EXTINF:10,First\n\n# a comment\n#EXTVLCOPT:x=1\nfirst.ts\nsecond.ts?token=1\n",
       {{"First", "first.ts", false}, {"second.ts", "second.ts?token=1", false}}},
      {"malformed UTF-8 in a title is repaired", "#EXTINF:-1,Kino \xC3\x28 Aurora\nk.ts\n",
       {{"Kino \xEF\xBF\xBD( Aurora", "k.ts", false}}},
      {"tuner line", "#EXTINF:-1,Das Erste\ntuner: dvbv5-zap -c dvb.conf -o - \"Das Erste\"\n",
       {{"Das Erste", "dvbv5-zap -c dvb.conf -o - \"Das Erste\"", true}}},
      {"empty text and headers only", "#EXTM3U\n#EXTINF:-1,Nothing follows\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // parse_playlist sees text and no folder, so relative locations come back as written; finding
    // them beside the playlist is tested through read_playlist below.
    auto got = parse_playlist(c.text).entries;
    // A fatal check, because the loop below indexes both lists by the same i and would read past
    // the end of want if more entries were parsed.
    ASSERT_EQ(got.size(), c.want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].title, c.want[i].title);
      EXPECT_EQ(got[i].location, c.want[i].location);
      EXPECT_EQ(got[i].tuner, c.want[i].tuner);
    }
  }
}

TEST(Playlist, AtMostOneHundredEntriesAreRead) {
  std::string text;
  // 130 entries are offered, 30 over the limit. The count of 100 together with the last title "Ch
  // 100" shows that the surplus is cut from the end and the list is still read.
  for (int i = 1; i <= 130; ++i) text += "#EXTINF:-1,Ch " + std::to_string(i) + "\nc" + std::to_string(i) + ".ts\n";
  auto list = parse_playlist(text);
  ASSERT_EQ(list.entries.size(), 100u);
  EXPECT_EQ(list.entries.back().title, "Ch 100");
}

TEST(Playlist, FilesThatGiveNoChannelsSayWhyAndStayAsTheyWere) {
  char dir[] = "/tmp/telvana-playlist-XXXXXX";
  // mkdtemp replaces the X's in place, so dir has to be a writable array and may be copied into d
  // only after this call.
  ASSERT_NE(::mkdtemp(dir), nullptr);
  std::string d = dir;
  EXPECT_EQ(read_playlist(d + "/Cable.m3u").problem, d + "/Cable.m3u not found");
  // The explicit length keeps the zero bytes; built from the bare literal, the string would end at
  // the first of them, after two bytes.
  std::string binary("\x47\x40\x00\x10\x00\x00\xB0", 7);
  std::ofstream(d + "/bin.m3u", std::ios::binary) << binary;
  auto before = std::filesystem::last_write_time(d + "/bin.m3u");
  EXPECT_EQ(read_playlist(d + "/bin.m3u").problem, d + "/bin.m3u is not a playlist");
  EXPECT_EQ(std::filesystem::last_write_time(d + "/bin.m3u"), before);
  std::ofstream(d + "/empty.m3u") << "#EXTM3U\n";
  EXPECT_EQ(read_playlist(d + "/empty.m3u").problem, d + "/empty.m3u lists no channels");
  // Relative file entries are found beside the playlist, also through a
  // link to it from another folder; URLs and absolute paths stay.
  std::filesystem::create_directories(d + "/lists");
  std::filesystem::create_directories(d + "/work");
  std::ofstream(d + "/lists/ok.m3u") << "#EXTINF:-1,One\r\none.ts\r\nsub/two.ts\r\n/abs/three.ts\r\n"
                                        "udp://@239.1.1.1:1234\r\nfile:four.ts\r\n";
  std::filesystem::create_symlink(d + "/lists/ok.m3u", d + "/work/Cable.m3u");
  auto ok = read_playlist(d + "/work/Cable.m3u");
  EXPECT_TRUE(ok.problem.empty());
  std::vector<std::string> where;
  for (const Entry& e : ok.entries) where.push_back(e.location);
  // Expected paths start from the resolved folder, so they also match when the temporary folder is
  // itself reached through a link.
  std::string lists = std::filesystem::canonical(d + "/lists").string();
  // Two of the five entries gain the folder of the link's target, not that of the link; the
  // "file:" entry counts as a URL and keeps its relative name.
  EXPECT_EQ(where, (std::vector<std::string>{lists + "/one.ts", lists + "/sub/two.ts", "/abs/three.ts",
                                             "udp://@239.1.1.1:1234", "file:four.ts"}));
  std::filesystem::remove_all(d);
}

TEST(Playlist, TunerCommandLinesSplitIntoWordsWithoutAShell) {
  struct Split {
    const char* line;
    std::vector<std::string> words;
  };
  // Quotes group words and vanish, and an empty pair still yields an empty word. Shell signs such
  // as $, ; and | stay plain characters, while an unclosed quote gives no words at all instead of
  // a partial command.
  const std::vector<Split> cases = {
      {"dvbv5-zap -c dvb.conf -o - \"Das Erste HD\"", {"dvbv5-zap", "-c", "dvb.conf", "-o", "-", "Das Erste HD"}},
      {"  a   b\tc ", {"a", "b", "c"}},
      {"cat 'my file.ts' x\\ y", {"cat", "my file.ts", "x y"}},
      {"echo $HOME;rm -rf / `id` |x", {"echo", "$HOME;rm", "-rf", "/", "`id`", "|x"}},
      {"say \"it's\" '\"q\"' \"\"", {"say", "it's", "\"q\"", ""}},
      {"unclosed \"quote", {}},
      {"", {}},
  };
  for (const Split& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(split_command_line(c.line), c.words);
  }
}

}  // namespace
