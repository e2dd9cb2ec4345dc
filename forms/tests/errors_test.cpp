// The standard error texts, each raised by the operation that reports it,
// and the standard error box an exception reaching the message loop shows.
#include "forms_support.h"

#include "tests/test_support.h"

#include <fstream>

namespace forms_test {
namespace {

using testing_support::TempDir;

// Checks errors at two levels: the text that a failing operation throws, and what the application
// does with an exception that escapes an event handler. Direct failures run through message_of,
// which turns a throw into a string to compare. Escaped ones start from a click or a timer tick,
// run while hl::advance moves time on, and are read back from boxes or from the OnException hook.
class Errors : public FormsTest {};

template <class E, class F>
std::string message_of(F&& f) {
  // A throw of another standard type, or none at all, comes back as a descriptive string, so an
  // equality check fails and prints what happened instead.
  try {
    f();
  } catch (const E& e) {
    return e.Message();
  } catch (const std::exception& e) {
    return std::string("wrong exception: ") + e.what();
  }
  return "no exception";
}

TEST_F(Errors, EachOperationRaisesItsStandardText) {
  TempDir dir;
  std::string missing = dir / "Panel.bmp";
  std::string garbage = dir / "Garbage.bmp";
  std::ofstream(garbage) << "this is no bitmap";
  TStringList list;
  list.Add("one");

  EXPECT_EQ(message_of<EConvertError>([] { StrToInt("7a"); }), "'7a' is not a valid integer value");
  EXPECT_EQ(message_of<EConvertError>([] { StrToInt(""); }), "'' is not a valid integer value");
  // The list holds one item, so 0 is the only valid index; -1 and 1 lie just outside it on either
  // side.
  EXPECT_EQ(message_of<EStringListError>([&] { (void)list[-1]; }), "List index out of bounds (-1)");
  EXPECT_EQ(message_of<EStringListError>([&] { list.Delete(1); }), "List index out of bounds (1)");
  EXPECT_EQ(message_of<ERangeError>([] { Round(1e12); }), "Range check error");
  EXPECT_EQ(message_of<EFOpenError>([&] { TBitmap b; b.LoadFromFile(missing); }), "Cannot open file " + missing);
  EXPECT_EQ(message_of<EFOpenError>([&] { TPicture p; p.LoadFromFile(missing); }), "Cannot open file " + missing);
  EXPECT_NE(message_of<EInvalidGraphic>([&] { TBitmap b; b.LoadFromFile(garbage); }).find("Bitmap image is not valid"),
            std::string::npos);
  EXPECT_EQ(EInOutError(io_error_text(5), 5).Message(), "I/O error 5");
}

TEST_F(Errors, AFailedLoadKeepsThePictureItHad) {
  TempDir dir;
  TPicture p;
  p.Bitmap()->SetSize(4, 3);
  EXPECT_THROW(p.LoadFromFile(dir / "nothing.bmp"), EFOpenError);
  // The picture must still hold its 4 by 3 bitmap after the throw.
  ASSERT_NE(p.Graphic(), nullptr);
  EXPECT_EQ(p.Width(), 4);
  EXPECT_EQ(p.Height(), 3);
}

TEST_F(Errors, AnExceptionInAHandlerShowsTheErrorBoxAndTheProgramGoesOn) {
  Application->SetTitle("Telvana");
  auto* f = new TForm(Application);
  auto* b = new TButton(f);
  b->SetParent(f);
  b->SetBounds(10, 10, 75, 25);
  int clicks = 0;
  b->OnClick = [&](TObject*) {
    // Only the first click throws, so the second shows that the handler still runs and adds no
    // further box.
    if (++clicks == 1) StrToInt("12x");
  };
  f->Show();
  hl::advance(0);
  click_on(b, 5, 5);
  hl::advance(0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Telvana");
  EXPECT_EQ(boxes[0].text, "'12x' is not a valid integer value.");
  EXPECT_EQ(boxes[0].flags, box::kOk | box::kIconStop);
  // The next message is handled as usual.
  click_on(b, 5, 5);
  hl::advance(0);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(Errors, TheErrorBoxEndsTheSentenceOnlyWhenTheTextDoesNot) {
  Application->ShowException(Exception("Unable to write to .\\MARVEX.INI"));
  Application->ShowException(Exception("Done."));
  Application->ShowException(Exception("\"MARVEX\" Not Found!"));
  ASSERT_EQ(boxes.size(), 3u);
  // The dots inside the file name do not count; only the last character decides whether a period
  // is added.
  EXPECT_EQ(boxes[0].text, "Unable to write to .\\MARVEX.INI.");
  EXPECT_EQ(boxes[1].text, "Done.");
  EXPECT_EQ(boxes[2].text, "\"MARVEX\" Not Found!");
}

TEST_F(Errors, OnExceptionReplacesTheBox) {
  std::string seen;
  Application->OnException = [&](TObject*, const std::exception& e) { seen = e.what(); };
  auto* t = new TTimer(Application);
  t->SetInterval(100);
  t->OnTimer = [&](TObject*) {
    // Stops the timer before the throw, since nothing after the throw runs.
    t->SetEnabled(false);
    throw EListError(list_index_text(3));
  };
  hl::advance(150);
  EXPECT_EQ(seen, "List index out of bounds (3)");
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
}  // namespace forms_test
