// The frame's clock text: hours and minutes in the user's long time format.
#pragma once

#include <win/system.h>

#include <string>

namespace marvex {

// The time formatted with the user's long time format (GetTimeFormat with
// no format of its own), cut to its first five characters; a one-digit
// hour gets a space in front so the minutes stay in place: 9:05:07 reads
// " 9:05" under "H:mm:ss" and "09:05" under "HH:mm:ss", 21:47:30 "21:47".
//
// The hour counts as one digit when the text starts with a digit followed
// by a non-digit. (Judging by the text being shorter than 8 characters
// would fail 12-hour formats: "9:05:07 AM" is long enough and would show
// "9:05:".)
std::string clock_text(const win::SYSTEMTIME& time);

}  // namespace marvex
