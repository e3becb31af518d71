#include "world/LevelTypeDesc.h"

#include "world/LevelReader.h"

bool LevelTypeDesc::Read(Stream& stream) {
    if (!ReadHeader(stream)) return false;
    LevelReader in(stream);
    uint8_t flagByte = 0;
    if (!in.U8(flagByte)) return false;
    flag = flagByte != 0;
    return true;
}
