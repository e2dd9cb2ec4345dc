// The colour presets dialog over small presets files: what the list and
// the fields show, what Set TV... sends through the sliders, and Add and
// Delete, which rewrite the file whole or, failing, keep it as it was.
#include "panel_fixture.h"

#include "commands.h"
#include "files/text_files.h"

#include <cerrno>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace marvex_test {
namespace {

using Strings = std::vector<std::string>;

class Presets : public PanelTest {
 public:
  void SetUp() override {
    PanelTest::SetUp();
    write_ini("Run=./vexel\nCurChannel=1\nStation1=One\nBrightness1=100\nContrast1=90\nColor1=80\n");
    start();
    show();
  }
  void TearDown() override {
    platform::set_text_file_rename(nullptr);
    PanelTest::TearDown();
  }

  std::string path() const { return folder + "/Marvex.pre"; }
  void write_file(const std::string& bytes) { std::ofstream(path(), std::ios::binary) << bytes; }
  std::string file() const {
    std::ifstream in(path(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Opens the dialog as the presets key does, then forgets what start-up sent.
  void open() {
    commands.clear();
    boxes.clear();
    Form4->Show();
    hl::advance(10);
  }
  void close() {
    Form4->Close();
    hl::advance(10);
  }
  void pick(int item) {
    TRect r = Form4->ListBox1->ItemRect(item);
    click(Form4->ListBox1, r.Left + 10, (r.Top + r.Bottom) / 2);
  }
  void type_name(const std::string& name) {
    Form4->Edit8->SetFocus();
    hl::type_text(name);
    hl::advance(10);
  }
  Strings list() const {
    Strings items;
    for (int i = 0; i < Form4->ListBox1->Count(); ++i) items.push_back(Form4->ListBox1->Items()->Strings(i));
    return items;
  }
  Strings fields() const {
    return {Form4->Edit4->Text(), Form4->Edit5->Text(), Form4->Edit6->Text(), Form4->Edit2->Text()};
  }
};

TEST_F(Presets, OpeningListsTheNamesAndPickingShowsTheFields) {
  write_file("Evening,120,95,110\r\nNoComma\r\n,5,6,7\r\nMr,Bean,1,2,3\r\n");
  open();
  EXPECT_EQ(Form4->Caption(), "Color Presets...");
  EXPECT_EQ(Form4->Edit1->Text(), "One");
  // The sliders' values; item 0 selected, which shows nothing yet.
  EXPECT_EQ(fields(), (Strings{"100", "90", "80", "DEFAULT"}));
  EXPECT_EQ(list(), (Strings{"Evening", "", "", "Mr"}));
  EXPECT_EQ(Form4->ListBox1->ItemIndex(), 0);
  EXPECT_TRUE(Form4->ListBox1->Focused());
  EXPECT_TRUE(commands.empty());

  struct Case {
    int item;
    Strings fields;  // brightness, contrast, colour, and the current preset box (not updated by a pick)
    std::string current;
  } cases[] = {
      {0, {"120", "95", "110", "DEFAULT"}, "Evening"},
      {1, {"", "", "NoComma", "DEFAULT"}, ""},  // no comma: the whole line is the colour
      {2, {"5", "6", "7", "DEFAULT"}, ""},
      {3, {"Bean", "1", "2,3", "DEFAULT"}, "Mr"},  // a comma in the name moves the fields on
  };
  for (const Case& c : cases) {
    pick(c.item);
    EXPECT_EQ(fields(), c.fields) << "item " << c.item;
    EXPECT_EQ(Form4->CurrentPreset, c.current) << "item " << c.item;
  }
  EXPECT_TRUE(commands.empty());
}

TEST_F(Presets, SetTvMovesTheSlidersWhichSendWhatChanges) {
  struct Case {
    std::string line;
    Commands sent;
    Strings box_texts;
  } cases[] = {
      {"Evening,120,95,110", {{CMD_SET_BRIGHTNESS, 120}, {CMD_SET_CONTRAST, 95}, {CMD_SET_COLOR, 110}}, {}},
      // 250 clamps to the slider's 200; contrast and colour are the values the sliders have.
      {"Hot,250,90,80", {{CMD_SET_BRIGHTNESS, 200}}, {}},
      {"Mr,Bean,1,2,3", {}, {"'Bean' is not a valid integer value."}},
      // Brightness is set before the contrast field stops Set TV...
      {"Half,150,x,70", {{CMD_SET_BRIGHTNESS, 150}}, {"'x' is not a valid integer value."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Form1->RxSlider2->SetValue(100);
    Form1->RxSlider3->SetValue(90);
    Form1->RxSlider4->SetValue(80);
    write_file(c.line + "\r\n");
    open();
    pick(0);
    press(Form4->Button2);
    EXPECT_EQ(commands, c.sent);
    EXPECT_EQ(box_texts(), c.box_texts);
    close();
  }
  // The current preset is the last one picked, kept across openings.
  open();
  EXPECT_EQ(Form4->Edit2->Text(), "Half");
}

TEST_F(Presets, SetTvRightAfterOpeningSendsNothing) {
  write_file("Evening,120,95,110\r\n");
  open();
  press(Form4->Button2);
  EXPECT_TRUE(commands.empty());
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(Form4->Edit2->Text(), "DEFAULT");
}

TEST_F(Presets, AddAppendsTheTypedNameWithTheValuesShown) {
  struct Case {
    std::string before, name, after;
    Strings list;
  } cases[] = {
      {"", "Night", "Night,100,90,80\r\n", {"Night"}},  // no file yet: Add makes it
      {"", "", ",100,90,80\r\n", {""}},
      {"A,1,2,3\r\nB,4,5,6", "Night", "A,1,2,3\r\nB,4,5,6\r\nNight,100,90,80\r\n", {"A", "B", "Night"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before + " + " + c.name);
    std::remove(path().c_str());
    if (!c.before.empty()) write_file(c.before);
    open();
    type_name(c.name);
    press(Form4->Button3);
    EXPECT_EQ(file(), c.after);
    EXPECT_EQ(list(), c.list);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(commands.empty());
    close();
  }
}

int refuse_rename(const char*, const char*) {
  errno = EIO;
  return -1;
}

TEST_F(Presets, AddThatCannotWriteKeepsTheFileAndSaysSo) {
  std::string full;
  for (int i = 0; i < 64; ++i) full += "P" + std::to_string(i) + "," + std::to_string(i) + ",1,2\r\n";
  const std::string three = "A,1,2,3\r\nB,4,5,6\r\nC,7,8,9\r\n";
  struct Case {
    const char* what;
    std::string file;
    std::function<void(Presets&)> arrange;
    std::string box;
  } cases[] = {
      {"64 presets", full, [](Presets&) {}, "Range check error."},
      {"read-only", three, [](Presets& t) { ::chmod(t.path().c_str(), 0444); },
       "I/O error 5: .\\Marvex.pre could not be written and keeps its old presets."},
      {"rename fails", three, [](Presets&) { platform::set_text_file_rename(refuse_rename); },
       "I/O error 29: .\\Marvex.pre could not be written and keeps its old presets."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::chmod(path().c_str(), 0644);
    write_file(c.file);
    open();
    const Strings listed = list();
    c.arrange(*this);
    type_name("New");
    press(Form4->Button3);
    platform::set_text_file_rename(nullptr);
    EXPECT_EQ(box_texts(), (Strings{c.box}));
    EXPECT_EQ(file(), c.file) << "the file changed";
    EXPECT_EQ(list(), listed);
    // Nothing of the refused preset is left to be written by a later Delete.
    ::chmod(path().c_str(), 0644);
    pick(0);
    press(Form4->Button4);
    EXPECT_EQ(file().find("New,"), std::string::npos);
    close();
  }
}

TEST_F(Presets, DeleteRewritesTheFileAndListsItAgain) {
  write_file("A,1,2,3\r\nB,4,5,6\r\nC,7,8,9\r\n");
  open();
  pick(1);
  press(Form4->Button4);
  EXPECT_EQ(file(), "A,1,2,3\r\nC,7,8,9\r\n");
  EXPECT_EQ(list(), (Strings{"A", "C"}));
  pick(1);
  EXPECT_EQ(fields(), (Strings{"7", "8", "9", "DEFAULT"}));

  // A failed rewrite keeps the file, says so, and the list shows it as it stayed.
  platform::set_text_file_rename(refuse_rename);
  press(Form4->Button4);
  EXPECT_EQ(file(), "A,1,2,3\r\nC,7,8,9\r\n");
  EXPECT_EQ(list(), (Strings{"A", "C"}));
  EXPECT_EQ(boxes.size(), 1u);
}

// Files written by the original system are in Windows-1250; they keep
// their code page when rewritten.
TEST_F(Presets, AWindows1250FileShowsItsNamesAndStaysInItsCodePage) {
  write_file("Ve\xE8" "er,1,2,3\r\n\x8A" "ero,4,5,6\r\n");
  open();
  EXPECT_EQ(list(), (Strings{"Ve\xC4\x8D" "er", "\xC5\xA0" "ero"}));
  type_name("\xC5\xBD" "lut\xC3\xA1");  // Žlutá
  press(Form4->Button3);
  EXPECT_EQ(file(), "Ve\xE8" "er,1,2,3\r\n\x8A" "ero,4,5,6\r\n\x8Elut\xE1,100,90,80\r\n");
}

// The table holds 64 presets: a longer file shows its first 64 with the
// range error, and a Delete keeps the lines beyond them.
TEST_F(Presets, AFileLongerThanTheTableLosesNothing) {
  std::string text;
  for (int i = 0; i < 70; ++i) text += "P" + std::to_string(i) + ",1,2,3\r\n";
  write_file(text);
  open();
  EXPECT_EQ(list().size(), 64u);
  EXPECT_EQ(box_texts(), (Strings{"Range check error."}));
  pick(0);
  boxes.clear();
  press(Form4->Button4);
  EXPECT_EQ(file(), text.substr(std::string("P0,1,2,3\r\n").size()));
  EXPECT_EQ(list().front(), "P1");
  EXPECT_EQ(list().back(), "P64");
}

}  // namespace
}  // namespace marvex_test
