// The form library's exceptions with their standard texts, and the text and
// number helpers the programs use: integer conversion with the library's
// rule, case-insensitive text, rounding halves to even, file-name parts.
//
// Every error the library reports to a user is an Exception; an exception
// that reaches a message loop is shown in the application's standard error
// box and the program goes on (see TApplication::HandleException).
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace forms {

class Exception : public std::exception {
public:
  explicit Exception(std::string message) : m_message(std::move(message)) {}
  const std::string& Message() const { return m_message; }
  const char* what() const noexcept override { return m_message.c_str(); }

private:
  std::string m_message;
};

// A text that is not an integer: "'%s' is not a valid integer value".
class EConvertError : public Exception { using Exception::Exception; };
// A list index outside the list: "List index out of bounds (%d)".
class EListError : public Exception { using Exception::Exception; };
class EStringListError : public EListError { using EListError::EListError; };
// A table or value out of its range: "Range check error".
class ERangeError : public Exception { using Exception::Exception; };
// A failed read or write of an open file: "I/O error %d".
class EInOutError : public Exception {
public:
  EInOutError(std::string message, int code) : Exception(std::move(message)), ErrorCode(code) {}
  int ErrorCode;
};
// A file that cannot be opened: "Cannot open file %s".
class EFOpenError : public Exception { using Exception::Exception; };
// A picture file whose contents cannot be read: "Bitmap image is not valid".
class EInvalidGraphic : public Exception { using Exception::Exception; };
// A settings write the system refused: "Unable to write to %s".
class EIniFileException : public Exception { using Exception::Exception; };
class ERegistryException : public Exception { using Exception::Exception; };
// An operation the object's state does not allow (focusing a hidden control).
class EInvalidOperation : public Exception { using Exception::Exception; };

// The standard texts, for callers that build the same messages.
std::string invalid_integer_text(std::string_view text);  // '%s' is not a valid integer value
std::string list_index_text(int index);                    // List index out of bounds (%d)
std::string range_error_text();                            // Range check error
std::string io_error_text(int code);                       // I/O error %d
std::string open_file_text(std::string_view path);         // Cannot open file %s
std::string write_failed_text(std::string_view path);      // Unable to write to %s

// Integer conversion, the library's one rule (the panel's number check
// uses it too): leading spaces are skipped (only spaces: a tab or another
// white-space character is not a number), an optional '+' or '-' follows, then decimal digits, or hexadecimal digits
// after "$", "x", "X", "0x" or "0X". Nothing may follow. The value must fit
// a signed 32-bit integer (hexadecimal: at most 8 digits, taken as the bits
// of one, so $FFFFFFFF is -1).
bool TryStrToInt(std::string_view text, std::int32_t& value);
std::int32_t StrToInt(std::string_view text);  // raises EConvertError
std::int32_t StrToIntDef(std::string_view text, std::int32_t default_value);
std::string IntToStr(std::int64_t value);

// Text compared and folded in ASCII case only (other bytes as they are),
// as names of keys, files and settings compare.
bool SameText(std::string_view a, std::string_view b);
std::string LowerCase(std::string_view text);

// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2).
int Round(double value);

// File-name parts; both '\' and '/' separate folders. ExtractFilePath keeps
// the trailing separator.
std::string ExtractFilePath(std::string_view path);
std::string ExtractFileName(std::string_view path);
std::string ExtractFileExt(std::string_view path);  // with its dot, "" when none
// True when a file (not a folder) exists; Windows-style paths are mapped.
bool FileExists(std::string_view path);

}  // namespace forms
