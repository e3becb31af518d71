/*
 * Completes a type record: any nonzero byte after the header sets its flag.
 */
#include "world/LevelTypeDesc.h"

#include "engine/core/DataReader.h"

bool LevelTypeDesc::Read(DataReader& in) {
    if (!ReadHeader(in)) return false;
    uint8_t flagByte = 0;
    if (!in.U8(flagByte)) return false;
    flag = flagByte != 0;
    return true;
}
