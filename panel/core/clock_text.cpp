// The clock text of the frame's Label2.
#include "clock_text.h"

#include <cctype>

namespace marvex {

namespace {
// The cast keeps bytes above 127 from reaching isdigit as negative values, which is undefined.
bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
}  // namespace

std::string clock_text(const win::SYSTEMTIME& time) {
  char buffer[80] = {};
  int n = win::GetTimeFormat(win::LOCALE_USER_DEFAULT, 0, &time, nullptr, buffer, sizeof buffer);
  // A failed format gives empty text, which passes through the steps below and comes back empty.
  std::string text = n > 0 ? std::string(buffer) : std::string();
  if (text.size() >= 2 && is_digit(text[0]) && !is_digit(text[1])) text.insert(text.begin(), ' ');
  return text.substr(0, 5);
}

}  // namespace marvex
