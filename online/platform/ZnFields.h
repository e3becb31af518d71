#pragma once
// The delimited-field readers with which every server reply is taken apart. Field 0 starts at
// the first character; two adjacent delimiters enclose an empty field. A field longer than the
// destination's capacity is cut (the destination is always terminated).

// Sentinel offset: the field is empty or absent.
constexpr int ZnNoField = -1;

// Copies field n into the destination; returns 0.
int getValue(const char* text, char* destination, int capacity, int n, char delimiter);
// Copies field n; returns the offset of its first character, or ZnNoField.
int ZN_API_PARSE_DATA(const char* text, char* destination, int capacity, int n, char delimiter);
// Stores a new string (delete[]) holding field n; an empty or absent field yields a new empty
// string and ZnNoField.
int ZN_API_PARSE_DATA_NEW(const char* text, char** result, int n, char delimiter);
