#pragma once
// The online client's table of open files: eight process-wide slots of standard streams. A
// handle is the slot number plus one; 0 means no file.
#include <cstdio>

constexpr int ZnFileSlots = 8;
constexpr int ZnNoFile = 0;

int ZN_API_FILE_OPEN(const char* path, const char* mode);
int ZN_API_FILE_CLOSE(int handle);
int ZN_API_FILE_READ(void* buffer, int elementSize, int count, int handle);
int ZN_API_FILE_WRITE(const void* data, int elementSize, int count, int handle);
int ZN_API_FILE_GET_LENGTH(int handle);
