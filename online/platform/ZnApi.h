#pragma once
// The online client's flat utility layer: strings, memory, the millisecond clock, random
// numbers and IPv4 address texts. The rest of the online client calls these instead of the
// standard library so that their small decisions (null handling, bases, byte order) live in one
// place.
#include <cstdint>

// Room that ZN_API_ITOA needs: a sign, 32 binary digits and the terminator.
constexpr int ZnItoaCapacity = 34;
// Room that ZN_API_IP_INT2STR needs: "255.255.255.255" and the terminator.
constexpr int ZnIpTextCapacity = 16;
// ZN_API_STRCHR searches forward with this mode and backward with any other.
constexpr int ZnStrchrFirst = 1;

int ZN_API_STRLEN(const char* text);
char* ZN_API_STRCPY(char* destination, const char* source);
char* ZN_API_STRNCPY(char* destination, const char* source, int count);
char* ZN_API_STRCAT(char* destination, const char* source);
int ZN_API_STRCMP(const char* a, const char* b);
int ZN_API_STRNCMP(const char* a, const char* b, int count);
int ZN_API_STRCASECMP(const char* a, const char* b);
const char* ZN_API_STRSTR(const char* text, const char* pattern);
const char* ZN_API_STRCHR(const char* text, int character, int mode);
void* ZN_API_MEMCPY(void* destination, const void* source, int length);
void* ZN_API_MEMSET(void* buffer, int value, int length);
void* ZN_API_MALLOC(int size);
void ZN_API_FREE(void* pointer);
// A new zero-filled copy released with delete[]; null for null.
char* ZN_API_STRNEW(const char* text);
int ZN_API_ATOI(const char* text);
double ZN_API_ATOF(const char* text);
// Writes the value with "%f", cut to the capacity.
char* ZN_API_FTOA(float value, char* buffer, int capacity);
// Digits 0-9 then A-Z, so bases 2..36; the buffer needs ZnItoaCapacity bytes. Another base
// writes an empty text.
char* ZN_API_ITOA(int value, char* buffer, int base);
// Copies the source into the destination with A..Z lowered; returns the source.
char* ZN_API_TOLOWER(char* source, char* destination);
// Removes leading blanks (character 32 only) in place.
char* ZN_API_STRTRIM(char* text);
// Just past the n-th occurrence of the character; the text itself for n = 0; null when fewer.
const char* ZN_API_STRCHRFIND(const char* text, char character, int n);
const char* ZN_API_GetNationality(const char* text);
// Milliseconds of the wall clock, kept in 64 bits so that a reading never wraps (a 32-bit one
// would turn negative in the logs): differences of two readings are plain subtractions.
int64_t ZN_API_GET_TIME();
// The next lrand48 value (seeded on first use with the time), plus the signed byte sum of the
// text when one is given.
int ZN_API_GET_RANDOM(const char* text);
// The address's bytes from least to most significant as "%d.%d.%d.%d".
char* ZN_API_IP_INT2STR(uint32_t address, char* buffer);
uint32_t ZN_API_IP_STR2INT(const char* text);
