#include "render/effects/ShaderParameters.h"

int& ShaderParameters::AddAttribute(const PooledString& name, const ShaderAttribute& record) {
    const int32_t n = static_cast<int32_t>(attributes.size());
    attributeNames.push_back(name);
    attributes.push_back(record);
    int& index = attributeIndex[name];
    index = n;
    return index;
}
