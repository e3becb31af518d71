#pragma once
// A check of a Musepack SV8 stream's packet structure before libmpcdec reads it: the library
// re-reads a stream header met in the middle of the stream and then decodes frames with
// buffers sized for the first one, reading past them. A stream whose packets do not tile it,
// or that has other than one stream header before its first audio packet, is refused here.
class StreamCursorInterface;

// True when the stream is not SV8 (the library's own checks apply), or when it is an SV8
// stream whose packets have the format's keys, sizes that cover their own header and stay
// inside the stream, exactly one stream header ahead of the first audio packet, and an end
// packet followed by nothing or an APE tag. Leaves the cursor at the start.
bool MusepackPacketsFit(StreamCursorInterface* cursor);
