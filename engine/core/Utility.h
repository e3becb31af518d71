#pragma once
// Small free functions of the engine core: the seconds-and-microseconds wall clock and integer
// to text in any radix up to 36.
#include <cstdint>

// Stores the wall-clock time from one reading; returns 0 on success.
int GetTimeOfDay(int32_t* seconds, int32_t* microseconds);
// Writes value in the radix (2..36, lower-case digits) without a terminator and returns the
// buffer; returns null and writes nothing for any other radix.
char* IntToStringRadix(int32_t value, char* buffer, int radix);
