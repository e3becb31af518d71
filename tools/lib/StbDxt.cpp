// The one translation unit that compiles stb_dxt's encoder.
#include <cstring> // stb_dxt calls memcpy without including it
#define STB_DXT_IMPLEMENTATION
#include <stb_dxt.h>
