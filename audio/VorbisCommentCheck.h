#pragma once
// A check of an Ogg Vorbis stream's comment header before stb_vorbis reads it: the library
// trusts the header's counts and lengths (a count it cannot allocate crashes it), so a stream
// whose comment lengths do not fit their packet is refused here.
class StreamCursorInterface;

// True when the second packet of the stream's first logical stream is a comment header whose
// vendor, count and comment lengths all fit inside it. Leaves the cursor at the start.
bool VorbisCommentsFit(StreamCursorInterface* cursor);
