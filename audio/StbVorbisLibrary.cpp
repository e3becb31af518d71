// The one translation unit that compiles stb_vorbis, its file calls going to the stream-cursor
// binding and its memory to the engine's entry. Built without warnings (the library is not
// ours).
#include "audio/StbVorbisFileBinding.h"
#include "audio/StbVorbisMemory.h"

// Everything the library includes comes before the names are redirected.
#include <alloca.h>
#include <assert.h>
#include <limits.h>
#include <malloc.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define fgetc SonraVorbisGetc
#define fread SonraVorbisRead
#define ftell SonraVorbisTell
#define fseek SonraVorbisSeek
#define fclose SonraVorbisClose
#define malloc SonraVorbisMalloc
#define free SonraVorbisFree
#define realloc SonraVorbisRealloc
#include <stb_vorbis.h>
