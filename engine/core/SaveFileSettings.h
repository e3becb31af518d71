#pragma once
// Settings of the save files. The scramble byte is the one-byte XOR that every save table file
// passes through; it hides the bytes from casual viewing and protects nothing.
#include <cstdint>

constexpr uint8_t DefaultSaveScrambleByte = 0xA7;

uint8_t GetSaveScrambleByte();
// 0 stores the files unscrambled; files written with another byte no longer read back.
void SetSaveScrambleByte(uint8_t value);
