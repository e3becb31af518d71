#pragma once
// printf formatting of a format text that comes from data (a localised text). The caller names
// the conversions it supplies, in order ("s", "ds", ...); the format may use those, in that
// order, or fewer of them, with flags, a width and a precision, and "%%". Any other conversion,
// a '*' width, a width or precision of more than three digits, a length modifier or one
// conversion too many refuses the whole format.
#include <string>

// True with the formatted text in out; false, with a log line and out empty, when refused.
bool CheckedFormat(std::string& out, const char* format, const char* conversions, ...);
// Whether the format would be accepted.
bool IsFormatAccepted(const char* format, const char* conversions);
