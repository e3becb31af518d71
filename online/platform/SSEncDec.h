#pragma once
// The request encoding of the online client: bytes read least significant bit first, cut into
// 6-bit groups, each written as one character of a URL-safe alphabet, so a request travels as
// one query or form parameter without escaping. All results are released with delete[].
#include <cstdint>

constexpr int SSEncDecAlphabetSize = 64;

char* SSEncDec_ByteArray2Blob(const uint8_t* bytes, int length);
char* SSEncDec_String2Blob(const char* text);
// Stores the decoded bytes (with one zero byte behind them); returns their count.
int SSEncDec_Blob2ByteArray(uint8_t** bytes, const char* blob);
char* SSEncDec_Blob2String(const char* blob);
char SSEncDec_GetCharFromKeyByIndex(int value);
// The value of an alphabet character; 0 for any other character.
int SSEncDec_GetKeyFromChar(char character);
