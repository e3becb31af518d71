#pragma once
// Reads a whole native interactive-music file into its tables. The file is hostile: every
// count, offset and index is checked against the bytes and tables that exist, and any shape
// outside the format is refused with one log line and empty tables.
#include "audio/NativeMusicFile.h"

class StreamCursorInterface;

bool ParseNativeMusicFile(StreamCursorInterface& cursor, NativeMusicFile& file);

// Completes each cue list to at least start, entry, exit cue and last frame.
void CompleteSegmentCues(NativeMusicFile& file);
