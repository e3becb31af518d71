#pragma once
// Helpers the model records share: the version word check and the renderer frame that stamps
// geometry use.
#include <cstdint>

class DataReader;

// Reads a record's version word; false (with a log line naming what) when it is not the
// accepted one or the data ends.
bool ReadRecordVersion(DataReader& reader, const char* what);
// The System renderer's frame number, 0 without one.
uint32_t CurrentRendererFrame();
