#include "world/DecoDef.h"

#include "engine/core/PooledString.h"

const PooledString* DecoDef::GetTypeName() const {
    static const PooledString name("DecoDef");
    return &name;
}
