#pragma once
// The five C file calls of stb_vorbis, bound to an engine stream cursor passed as the FILE*.
// Seeks take C's meaning (an end-relative offset o goes to size + o), so the library sees the
// stream's true length; the cursor's own end-relative rule counts from the last byte instead.
#include <cstddef>
#include <cstdio>

int SonraVorbisGetc(FILE* cursor);
size_t SonraVorbisRead(void* buffer, size_t size, size_t count, FILE* cursor);
long SonraVorbisTell(FILE* cursor);
int SonraVorbisSeek(FILE* cursor, long offset, int origin);
// Never needed: the stream is opened without close-on-free.
int SonraVorbisClose(FILE* cursor);
