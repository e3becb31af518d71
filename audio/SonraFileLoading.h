#pragma once
// Loading a sound file into a data source through the public engine: the decoder type from the
// extension, and how the sound is held (streamed, the file's bytes in memory, decoded into
// memory, or loaded later by the source step) from the loading flags. Every failure gives an
// invalid handle.
#include "audio/DataSourceHandle.h"

#include <cstdint>

// Flags: bit 0 reads the file into memory; the value 2 decodes it now; bit LoadAsyncFlag hands
// the load to the source step with the low 16 bits as its mode (0 streamed, 1 memory, 2 decoded).
inline constexpr uint32_t LoadToRamFlag = 0x1;
inline constexpr uint32_t LoadAndDecodeFlags = 0x2;
inline constexpr uint32_t LoadAsyncFlag = 0x10000;

// 1 "wav", 2 "ogg", 3 "mpc", 4 "snx" after the last '.', ASCII letters in any case; -1 otherwise.
int32_t DecoderTypeFromExtension(const char* path);

DataSourceHandle LoadDataSourceFromFile(const char* path, int32_t decoderType, int32_t group);
DataSourceHandle LoadDataSourceFromFileAuto(const char* path, int32_t group);
DataSourceHandle LoadDataSourceFromFileToRawSource(const char* path, int32_t decoderType,
                                                   int32_t group);
DataSourceHandle LoadDataSourceFromFileToRAM(const char* path, int32_t decoderType, int32_t group);
DataSourceHandle LoadDataSourceFromFileAutoEx(const char* path, int32_t group, uint32_t flags);
DataSourceHandle LoadDataSourceFromFileWithFlags(const char* path, int32_t decoderType,
                                                 uint32_t flags, int32_t group);
