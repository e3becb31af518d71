// The one translation unit that compiles stb_vorbis, its file calls going to the stream-cursor
// binding. Built without warnings (the library is not ours).
#include "audio/StbVorbisFileBinding.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#define fgetc SonraVorbisGetc
#define fread SonraVorbisRead
#define ftell SonraVorbisTell
#define fseek SonraVorbisSeek
#define fclose SonraVorbisClose
#include <stb_vorbis.h>
