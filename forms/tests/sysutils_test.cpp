// The library's one integer rule (TryStrToInt, StrToInt, StrToIntDef), which
// the settings file's integer keys and the panel's number check both use.
#include <forms/sysutils.h>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace forms;

TEST(IntegerRule, BlanksSignPrefixesAndLimits) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> value;  // none: not an integer
  };
  const Case cases[] = {
      {"12", 12},
      {"  12", 12},            // leading spaces are skipped
      {"\t12", std::nullopt},  // a tab is no blank
      {" \t12", std::nullopt},
      {"12\t", std::nullopt},
      {"12 ", std::nullopt},   // nothing may follow the digits
      {"\n12", std::nullopt},
      {"+7", 7},
      {"-7", -7},
      {" -7", -7},
      {"- 7", std::nullopt},
      {"$0A", 10},
      {"x1a", 26},
      {"X1A", 26},
      {"0x1A", 26},
      {"0X1a", 26},
      {"-$A", -10},
      {"$", std::nullopt},
      {"0x", std::nullopt},
      {"$G", std::nullopt},
      {"12a", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"$FFFFFFFF", -1},       // eight hex digits are the bits of the number
      {"$100000000", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const Case& c : cases) {
    std::int32_t v = 12345;
    bool ok = TryStrToInt(c.text, v);
    EXPECT_EQ(ok, c.value.has_value()) << '"' << c.text << '"';
    if (c.value) {
      EXPECT_EQ(v, *c.value) << '"' << c.text << '"';
    }
    EXPECT_EQ(StrToIntDef(c.text, -99), c.value.value_or(-99)) << '"' << c.text << '"';
  }
}

TEST(IntegerRule, StrToIntNamesTheTextItRefuses) {
  try {
    StrToInt("\t5");
    FAIL() << "a tab before the digits was taken";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'\t5' is not a valid integer value");
  }
}

}  // namespace

namespace {

TEST(CaseInsensitiveText, FoldsAsciiLettersOnly) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  const Case cases[] = {
      {".ICO", ".ico", true},
      {"Ctrl+A", "ctrl+a", true},
      {"", "", true},
      {"abc", "abcd", false},
      {"a[", "A{", false},          // '[' and '{' are no case pair
      {"\xC3\x89", "\xC3\xA9", false},  // É and é: bytes beyond ASCII stay as they are
  };
  for (const Case& c : cases) EXPECT_EQ(forms::SameText(c.a, c.b), c.same) << c.a << " / " << c.b;
  EXPECT_EQ(forms::LowerCase("MARVEX.Ini \xC3\x89"), "marvex.ini \xC3\x89");
}

}  // namespace
