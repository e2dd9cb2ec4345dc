// What the shared control machinery does for every control: anchors,
// hints with their tooltip, cursors, popup menus and their shortcuts,
// focus events, and the simple controls' own behaviour (edit fields,
// labels, radio buttons, the default frame, colours on the system
// controls, picture buttons).
#include "forms_support.h"

#include <win/menus.h>

#include <array>

namespace forms_test {
namespace {

class Controls : public FormsTest {
protected:
  TForm* form = nullptr;
  void SetUp() override {
    FormsTest::SetUp();
    form = new TForm(Application);
    form->SetBorderStyle(TFormBorderStyle::bsNone);
    form->SetBounds(100, 100, 327, 60);
  }
  template <class T>
  T* add(int l, int t, int w, int h) {
    auto* c = new T(form);
    c->SetParent(form);
    c->SetBounds(l, t, w, h);
    return c;
  }
  void show() {
    form->Show();
    hl::advance(0);
  }
};

struct AnchorCase {
  TAnchors anchors;
  TRect expected;  // after the form shrinks from 327 x 60 to 167 x 40
};

TEST_F(Controls, AnchoredControlsKeepTheirDistancesWhenTheParentChangesSize) {
  const AnchorCase cases[] = {
      {{akLeft, akTop}, Bounds(273, 8, 48, 22)},
      {{akRight, akBottom}, Bounds(113, -12, 48, 22)},
      // Neither edge of a direction anchored: the control keeps its place
      // relative to the middle.
      {{akRight}, Bounds(113, -2, 48, 22)},
      {{akLeft, akRight}, Bounds(273, -2, -112, 22)},
      {{akTop, akBottom}, Bounds(193, 8, 48, 2)},
      {{}, Bounds(193, -2, 48, 22)},
  };
  std::vector<TControl*> controls;
  for (const AnchorCase& c : cases) {
    TControl* ctl = add<TButton>(273, 8, 48, 22);
    ctl->SetAnchors(c.anchors);
    controls.push_back(ctl);
    TControl* pic = add<TImage>(273, 8, 48, 22);  // graphic controls alike
    pic->SetAnchors(c.anchors);
    controls.push_back(pic);
  }
  show();
  form->SetBounds(100, 100, 167, 40);
  for (std::size_t i = 0; i < controls.size(); ++i) {
    TRect want = cases[i / 2].expected;
    if (want.Width() < 0) want.Right = want.Left;  // no negative widths
    SCOPED_TRACE(i);
    EXPECT_EQ(controls[i]->BoundsRect(), want);
  }
  // Back to the first size: everything is where it started.
  form->SetBounds(100, 100, 327, 60);
  for (TControl* c : controls) EXPECT_EQ(c->BoundsRect(), Bounds(273, 8, 48, 22));
  // A control placed while the parent is narrow keeps its distances from there.
  form->SetWidth(167);
  controls[2]->SetLeft(47);
  form->SetWidth(327);
  EXPECT_EQ(controls[2]->Left(), 207);
}

TEST_F(Controls, AHintShowsAfterThePauseAndGoesWhenThePointerLeaves) {
  auto* b = add<TBitBtn>(10, 10, 17, 17);
  b->SetHint("Save Settings...");
  b->SetShowHint(true);
  auto* quiet = add<TBitBtn>(40, 10, 17, 17);
  quiet->SetHint("never shown");  // ShowHint stays off
  show();
  TPoint p = on_screen(b, 8, 8);
  hl::mouse_move(p.X, p.Y);
  hl::advance(400);
  EXPECT_EQ(Application->hint_window(), nullptr) << "shown before the pause";
  hl::advance(200);
  ASSERT_NE(Application->hint_window(), nullptr);
  EXPECT_EQ(Application->hint_text(), "Save Settings...");
  win::RECT r;
  win::GetWindowRect(Application->hint_window(), &r);
  EXPECT_GT(r.top, p.Y) << "below the pointer";
  // A new hint while it shows replaces the text (a slider's percentage).
  b->SetHint("Volume: 45%");
  EXPECT_EQ(Application->hint_text(), "Volume: 45%");
  TPoint q = on_screen(quiet, 8, 8);
  hl::mouse_move(q.X, q.Y);
  hl::advance(1000);
  EXPECT_EQ(Application->hint_window(), nullptr);
  // Back over the button, then away from the form altogether.
  hl::mouse_move(p.X, p.Y);
  hl::advance(600);
  EXPECT_NE(Application->hint_window(), nullptr);
  hl::mouse_move(600, 500);
  hl::advance(200);
  EXPECT_EQ(Application->hint_window(), nullptr);
}

TEST_F(Controls, EveryControlShowsItsCursorAndOthersTheirParentsOrTheClasss) {
  auto* exit = add<TBitBtn>(306, 35, 14, 14);
  exit->SetCursor(crHandPoint);
  auto* pic = add<TImage>(0, 0, 50, 30);
  pic->SetCursor(crHelp);
  auto* edit = add<TEdit>(60, 5, 60, 21);
  auto* plain = add<TButton>(130, 5, 60, 21);
  show();
  struct Case {
    TControl* over;
    int expected;
  };
  const Case cases[] = {{exit, 32649}, {pic, 32651}, {edit, 32513}, {plain, 32512}};
  for (const Case& c : cases) {
    TPoint p = on_screen(c.over, 3, 3);
    hl::mouse_move(p.X, p.Y);
    hl::advance(0);
    EXPECT_EQ(hl::cursor_over(form->Handle()), c.expected) << "cursor " << c.expected;
  }
  form->SetCursor(crHandPoint);  // the form's own cursor where no child has one
  TPoint p = on_screen(form, 200, 50);
  hl::mouse_move(p.X, p.Y);
  hl::advance(0);
  EXPECT_EQ(hl::cursor_over(form->Handle()), 32649);
}

class Menus : public Controls {
protected:
  TPopupMenu* menu = nullptr;
  TMenuItem* items[3] = {};
  std::vector<std::string> clicked;
  void SetUp() override {
    Controls::SetUp();
    menu = new TPopupMenu(form);
    const char* captions[] = {"Hide P&anel", "-", "On &Top"};
    TShortCut keys[] = {TextToShortCut("Del"), 0, TextToShortCut("Ctrl+T")};
    for (int i = 0; i < 3; ++i) {
      items[i] = new TMenuItem(form);
      items[i]->SetCaption(captions[i]);
      items[i]->SetShortCut(keys[i]);
      items[i]->OnClick = [this, i](TObject*) { clicked.push_back(items[i]->Caption()); };
      menu->Items()->Add(items[i]);
    }
  }
  // Runs `act` once the menu is open.
  void when_open(std::function<void()> act) {
    auto* t = new TTimer(form);
    t->SetInterval(30);
    t->OnTimer = [t, act](TObject*) {
      t->SetEnabled(false);
      act();
    };
  }
  TPoint item_centre(int position) {
    win::RECT r{};
    EXPECT_TRUE(win::GetMenuItemRect(menu->open_owner(), menu->open_handle(), static_cast<win::UINT>(position), &r));
    return TPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
};

TEST_F(Menus, ARightClickOpensTheMenuOfTheControlOrOfTheNearestParentWithOne) {
  auto* slider = add<TButton>(10, 10, 40, 40);
  slider->SetPopupMenu(menu);
  auto* pic = add<TImage>(60, 10, 40, 40);  // no menu of its own, nor has the form
  show();
  bool was_open = false;
  when_open([&] {
    was_open = menu->open_handle() != nullptr;
    TPoint p = item_centre(2);
    hl::mouse_move(p.X, p.Y);
    hl::click(p.X, p.Y);
  });
  click_on(slider, 20, 20, platform::MouseButton::Right);
  hl::advance(100);
  EXPECT_TRUE(was_open);
  EXPECT_EQ(clicked, std::vector<std::string>{"On &Top"});
  EXPECT_EQ(menu->PopupComponent(), slider);

  clicked.clear();
  was_open = false;
  when_open([&] { was_open = menu->open_handle() != nullptr; });
  click_on(pic, 20, 20, platform::MouseButton::Right);
  hl::advance(100);
  EXPECT_FALSE(was_open);
  // With the form carrying the menu, the picture opens it too (Esc closes it).
  form->SetPopupMenu(menu);
  when_open([&] {
    was_open = menu->open_handle() != nullptr;
    hl::key_press(win::VK_ESCAPE);
  });
  click_on(pic, 20, 20, platform::MouseButton::Right);
  hl::advance(100);
  EXPECT_TRUE(was_open);
  EXPECT_TRUE(clicked.empty());
}

TEST_F(Menus, TheOpenMenuShowsCheckMarksDisabledItemsAndShortcuts) {
  auto* b = add<TButton>(10, 10, 40, 40);
  b->SetPopupMenu(menu);
  items[2]->SetChecked(true);
  items[0]->SetEnabled(false);
  show();
  win::UINT state0 = 0, state2 = 0;
  char text[64] = {};
  when_open([&] {
    state0 = win::GetMenuState(menu->open_handle(), 0, win::MF_BYPOSITION);
    state2 = win::GetMenuState(menu->open_handle(), 2, win::MF_BYPOSITION);
    win::GetMenuString(menu->open_handle(), 2, text, sizeof text, win::MF_BYPOSITION);
    hl::write_screenshot(out_path("controls_popup_menu.png"));
    TPoint p = item_centre(0);  // disabled: a click does nothing
    hl::mouse_move(p.X, p.Y);
    hl::click(p.X, p.Y);
    hl::key_press(win::VK_ESCAPE);
  });
  click_on(b, 20, 20, platform::MouseButton::Right);
  hl::advance(100);
  EXPECT_TRUE(state0 & win::MF_GRAYED);
  EXPECT_TRUE(state2 & win::MF_CHECKED);
  EXPECT_STREQ(text, "On &Top\tCtrl+T");
  EXPECT_TRUE(clicked.empty());
}

TEST_F(Menus, ShortcutsActWhereTheMenuIsCarriedAndGoNoFurther) {
  auto* carrier = add<TEdit>(10, 10, 60, 21);
  carrier->SetPopupMenu(menu);
  auto* other = add<TEdit>(80, 10, 60, 21);
  form->SetKeyPreview(true);
  std::vector<std::string> form_keys;
  form->OnKeyDown = [&](TObject*, win::WORD& k, TShiftState) { form_keys.push_back("down " + std::to_string(k)); };
  form->OnKeyPress = [&](TObject*, TKeyChar& k) { form_keys.push_back("press " + std::to_string(k)); };
  show();
  carrier->SetFocus();
  hl::key_down(win::VK_CONTROL);
  hl::key_press('T');
  hl::key_up(win::VK_CONTROL);
  hl::key_press(win::VK_DELETE);
  hl::advance(0);
  EXPECT_EQ(clicked, (std::vector<std::string>{"On &Top", "Hide P&anel"}));
  // Only the Ctrl key itself reached the form.
  EXPECT_EQ(form_keys, (std::vector<std::string>{"down 17"}));
  // A disabled item's shortcut is taken and does nothing.
  items[2]->SetEnabled(false);
  clicked.clear();
  form_keys.clear();
  hl::key_down(win::VK_CONTROL);
  hl::key_press('T');
  hl::key_up(win::VK_CONTROL);
  hl::advance(0);
  EXPECT_TRUE(clicked.empty());
  EXPECT_EQ(form_keys, (std::vector<std::string>{"down 17"}));
  // Where the menu is not carried the key is an ordinary key.
  other->SetFocus();
  form_keys.clear();
  hl::key_press(win::VK_DELETE);
  hl::advance(0);
  EXPECT_TRUE(clicked.empty());
  EXPECT_EQ(form_keys, (std::vector<std::string>{"down 46"}));
}

TEST_F(Controls, OnExitCanSendTheFocusBackAndTheButtonIsNotPressedThen) {
  auto* edit = add<TEdit>(8, 8, 25, 21);
  auto* button = add<TButton>(40, 8, 57, 22);
  edit->SetText("7a");
  int exits = 0, clicks = 0;
  edit->OnExit = [&](TObject*) {
    ++exits;
    if (edit->Text() != "7") edit->SetFocus();
  };
  button->OnClick = [&](TObject*) { ++clicks; };
  show();
  edit->SetFocus();
  hl::advance(0);
  click_on(button, 5, 5);
  hl::advance(0);
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(edit->Focused());
  edit->SetText("7");
  click_on(button, 5, 5);
  hl::advance(0);
  EXPECT_EQ(exits, 2);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(button->Focused());
}

TEST_F(Controls, AnEditFieldEditsSelectsAndHonoursReadOnly) {
  auto* edit = add<TEdit>(8, 8, 120, 21);
  auto* next = add<TButton>(140, 8, 57, 22);
  std::vector<std::string> changes;
  edit->OnChange = [&](TObject*) { changes.push_back(edit->Text()); };
  edit->SetText("12");
  show();
  next->SetFocus();
  edit->SetFocus();  // focus by program: the whole text is selected
  hl::advance(0);
  EXPECT_EQ(edit->SelText(), "12");
  hl::type_text("č5");  // replaces the selection
  hl::key_press(win::VK_LEFT);
  hl::key_press(win::VK_BACK);  // deletes the two-byte letter
  hl::type_text("4");
  hl::advance(0);
  EXPECT_EQ(edit->Text(), "45");
  EXPECT_EQ(changes, (std::vector<std::string>{"12", "č", "č5", "5", "45"}));
  edit->SelectAll();
  EXPECT_EQ(edit->SelLength(), 2);
  edit->SetReadOnly(true);
  hl::type_text("9");
  hl::key_press(win::VK_DELETE);
  hl::advance(0);
  EXPECT_EQ(edit->Text(), "45");
  // Clicking puts the caret where the click is, without selecting all.
  edit->SetReadOnly(false);
  next->SetFocus();
  hl::advance(0);
  click_on(edit, 100, 10);
  hl::advance(0);
  EXPECT_EQ(edit->SelLength(), 0);
  EXPECT_EQ(edit->SelStart(), 2);
}

TEST_F(Controls, AutoSizedLabelsFollowTheirTextKeepingTheirAlignedEdge) {
  auto* left = add<TLabel>(14, 216, 39, 13);
  auto* right = add<TLabel>(301, 230, 21, 13);
  right->SetAlignment(TAlignment::taRightJustify);
  left->SetCaption("Brightness");
  right->SetCaption("--:--");
  int right_edge = right->Left() + right->Width();
  right->SetCaption(" 9:05");
  EXPECT_EQ(right->Left() + right->Width(), right_edge);
  int short_width = left->Width();
  left->SetCaption("Brightness and more");
  EXPECT_GT(left->Width(), short_width);
  EXPECT_EQ(left->Left(), 14);
  TFont bold;
  bold.SetStyle({fsBold});
  int before = left->Height();
  bold.SetHeight(-20);
  left->SetFont(bold);
  EXPECT_GT(left->Height(), before);
}

TEST_F(Controls, RadioButtonsOfOneParentCheckOneAtATime) {
  auto* antenna = add<TRadioButton>(288, 8, 70, 17);
  auto* cable = add<TRadioButton>(288, 32, 70, 17);
  std::vector<std::string> log;
  antenna->OnClick = [&](TObject*) { log.push_back("antenna"); };
  cable->OnClick = [&](TObject*) { log.push_back("cable"); };
  antenna->SetChecked(true);  // checked by the program: OnClick runs too
  show();
  click_on(cable, 5, 8);
  hl::advance(0);
  EXPECT_TRUE(cable->Checked());
  EXPECT_FALSE(antenna->Checked());
  click_on(cable, 5, 8);  // already checked: nothing
  hl::key_press(win::VK_UP);  // the arrow moves to the other one
  hl::advance(0);
  EXPECT_TRUE(antenna->Checked());
  EXPECT_EQ(log, (std::vector<std::string>{"antenna", "cable", "antenna"}));
}

struct RadioTabCase {
  int checked;   // the radio button checked before showing, -1 for none
  int disabled;  // a radio button that cannot take the focus, -1 for none
  int entry;     // where Tab and Shift+Tab enter the group
  int after_down;  // the one the Down arrow moves to from there (and checks)
};

TEST_F(Controls, TabEntersARadioGroupOnceAtItsCheckedButtonAndTheArrowsMoveWithin) {
  const RadioTabCase cases[] = {
      {-1, -1, 0, 1},  // none checked: the first
      {1, -1, 1, 2},
      {2, -1, 2, 0},   // the arrows go round
      {2, 2, 0, 1},    // the checked one is disabled: the first that can take the focus
      {-1, 0, 1, 2},   // the first is disabled: the second, and the arrows pass the disabled one
  };
  auto press = [](win::UINT vk) {
    hl::key_press(vk);
    hl::advance(0);
  };
  auto back_tab = [&] {
    hl::key_down(win::VK_SHIFT);
    press(win::VK_TAB);
    hl::key_up(win::VK_SHIFT);
  };
  for (const RadioTabCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "checked " << c.checked << ", disabled " << c.disabled);
    SetUp();
    auto* before = add<TEdit>(8, 8, 80, 21);
    std::vector<TRadioButton*> radios;
    for (int i = 0; i < 3; ++i) radios.push_back(add<TRadioButton>(100, 4 + 17 * i, 70, 17));
    auto* after = add<TButton>(200, 8, 75, 25);
    if (c.checked >= 0) radios[static_cast<std::size_t>(c.checked)]->SetChecked(true);
    if (c.disabled >= 0) radios[static_cast<std::size_t>(c.disabled)]->SetEnabled(false);
    TRadioButton* entry = radios[static_cast<std::size_t>(c.entry)];
    TRadioButton* moved = radios[static_cast<std::size_t>(c.after_down)];
    show();
    before->SetFocus();
    press(win::VK_TAB);
    EXPECT_TRUE(entry->Focused());
    press(win::VK_TAB);  // the group's other buttons are no stops
    EXPECT_TRUE(after->Focused());
    back_tab();
    EXPECT_TRUE(entry->Focused());
    press(win::VK_DOWN);
    EXPECT_TRUE(moved->Focused());
    EXPECT_TRUE(moved->Checked());
    // Now the moved-to button is the group's entry, both ways.
    press(win::VK_TAB);
    EXPECT_TRUE(after->Focused());
    back_tab();
    EXPECT_TRUE(moved->Focused());
    back_tab();
    EXPECT_TRUE(before->Focused());
  }
}

// The dark frame of the default button moves to a button that takes the
// focus and comes back when the focus goes to a control that is no button.
TEST_F(Controls, TheDefaultFrameFollowsTheFocusedButton) {
  auto* edit = add<TEdit>(8, 8, 80, 21);
  auto* ok = add<TButton>(100, 8, 75, 25);
  auto* other = add<TButton>(190, 8, 75, 25);
  ok->SetDefault(true);
  show();
  auto framed = [](TButton* b) {
    hl::advance(0);
    TPoint corner = on_screen(b, 0, 0);
    return screen_pixel(corner.X, corner.Y) == static_cast<TColor>(win::GetSysColor(win::COLOR_WINDOWFRAME));
  };
  edit->SetFocus();
  EXPECT_TRUE(framed(ok));
  EXPECT_FALSE(framed(other));
  other->SetFocus();
  EXPECT_FALSE(framed(ok));
  EXPECT_TRUE(framed(other));
  edit->SetFocus();
  EXPECT_TRUE(framed(ok));
  EXPECT_FALSE(framed(other));
}

struct ColourCase {
  const char* control;
  TColor color;
  TColor font_color;
};

// A control's Color fills the system window's background and its font's
// colour draws its text.
TEST_F(Controls, ColorAndFontColorReachTheSystemControls) {
  const ColourCase cases[] = {
      {"edit", clYellow, clRed},
      {"read-only memo", clBtnFace, clBlue},
      {"list box", clAqua, clGreen},
      {"radio button", clLime, clMaroon},
  };
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(c.control);
    SetUp();
    TWinControl* w = nullptr;
    std::string name = c.control;
    if (name == "edit") {
      auto* e = add<TEdit>(8, 8, 120, 21);
      e->SetAutoSelect(false);  // focused when shown: the text stays unselected
      e->SetText("WWW");
      w = e;
    } else if (name == "read-only memo") {
      auto* m = add<TMemo>(8, 8, 120, 40);
      m->SetReadOnly(true);
      m->Lines()->Add("WWW");
      w = m;
    } else if (name == "list box") {
      auto* l = add<TListBox>(8, 8, 120, 40);
      l->Items()->Add("WWW");
      w = l;
    } else {
      auto* r = add<TRadioButton>(8, 8, 120, 17);
      r->SetCaption("WWW");
      w = r;
    }
    w->SetColor(c.color);
    w->Font()->SetColor(c.font_color);
    show();
    platform::Surface shot = hl::screenshot();
    auto rgb = [&](TPoint p) {
      std::uint32_t v = shot.pixels[static_cast<std::size_t>(p.Y) * static_cast<std::size_t>(shot.width) +
                                    static_cast<std::size_t>(p.X)];
      return std::array<int, 3>{static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                                static_cast<int>(v & 0xFF)};
    };
    auto distance = [](std::array<int, 3> a, win::COLORREF c) {
      return std::abs(a[0] - win::GetRValue(c)) + std::abs(a[1] - win::GetGValue(c)) + std::abs(a[2] - win::GetBValue(c));
    };
    TRect client = w->ClientRect();
    EXPECT_EQ(distance(rgb(on_screen(w, client.Right - 3, client.Bottom - 2)), ColorToRGB(c.color)), 0);
    // The letters are smoothed: their darkest pixels carry the font's colour.
    int nearest = 3 * 255;
    for (int y = 0; y < client.Bottom; ++y)
      for (int x = 0; x < client.Right / 2; ++x) nearest = std::min(nearest, distance(rgb(on_screen(w, x, y)), ColorToRGB(c.font_color)));
    EXPECT_LT(nearest, 40);
  }
}

TEST_F(Controls, APictureButtonDrawsItsGlyphWithoutItsTransparentColour) {
  auto* b = add<TBitBtn>(10, 10, 30, 30);
  TBitmap* g = b->Glyph();
  g->SetSize(10, 10);
  g->Canvas()->Brush()->SetColor(clOlive);  // the bottom-left pixel: transparent
  g->Canvas()->FillRect(Rect(0, 0, 10, 10));
  g->Canvas()->Brush()->SetColor(clRed);
  g->Canvas()->FillRect(Rect(3, 3, 7, 7));
  show();
  hl::write_window_shot(form->Handle(), out_path("controls_bitbtn.png"));
  TPoint c = on_screen(b, 15, 15);
  TPoint corner = on_screen(b, 11, 11);
  EXPECT_EQ(screen_pixel(c.X, c.Y), clRed);
  EXPECT_EQ(screen_pixel(corner.X, corner.Y), static_cast<TColor>(ColorToRGB(clBtnFace)));
  int clicks = 0;
  b->OnClick = [&](TObject*) { ++clicks; };
  click_on(b, 15, 15);
  hl::advance(0);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace forms_test
