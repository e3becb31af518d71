#pragma once
// The outline of a procedural scatter area (type "procArea").
#include "game/ai/paths/PolyLine.h"

class ProcArea : public PolyLine {
public:
    explicit ProcArea(const LevelTypeDesc* typeRecord = nullptr) : PolyLine(typeRecord) {}
};
