#include "render/effects/ShaderParameters.h"

#include <algorithm>
#include <cstddef>

namespace {

// Appends name and entry to their parallel vectors and points the index at the new entry.
template <typename Entry>
int& AppendNamed(ShaderNameIndex& index, std::vector<PooledString>& names,
                 std::vector<Entry>& entries, const PooledString& name, const Entry& entry) {
    const int32_t n = static_cast<int32_t>(entries.size());
    // The map slot first: name may be an element of names, which the append can move.
    int& slot = index[name];
    names.push_back(name);
    entries.push_back(entry);
    slot = n;
    return slot;
}

} // namespace

void ShaderParameters::AppendFrom(const ShaderParameters& source) {
    // Sizes are read once so that appending a table to itself copies each entry once.
    const size_t uniformCount = source.uniformValues.size();
    const size_t attributeCount = source.attributes.size();
    const size_t samplerCount = source.samplers.size();
    for (size_t i = 0; i < uniformCount; ++i) {
        AddUniform(source.uniformNames[i], source.uniformValues[i]);
        if (i < source.uniformBounds.size()) uniformBounds.back() = source.uniformBounds[i];
    }
    for (size_t i = 0; i < attributeCount; ++i) {
        AddAttribute(source.attributeNames[i], source.attributes[i]);
    }
    for (size_t i = 0; i < samplerCount; ++i) {
        AddSampler(source.samplerNames[i], source.samplers[i]);
    }
}

ShaderParamValue& ShaderParameters::AddUniform(const PooledString& name,
                                               const ShaderParamValue& value) {
    DeclaredBounds bounds;
    if (value.Type() == ParamFloat) {
        bounds.min[0] = value.FloatMin();
        bounds.max[0] = value.FloatMax();
    } else if (const float* low = value.VecMin(); low && value.VecMax()) {
        const size_t n = size_t(value.VecMax() - low);
        std::copy_n(low, n, bounds.min);
        std::copy_n(value.VecMax(), n, bounds.max);
    }
    // The bounds first: value may be an element of uniformValues, which the append can move.
    uniformBounds.push_back(bounds);
    const int index = AppendNamed(uniformIndex, uniformNames, uniformValues, name, value);
    return uniformValues[static_cast<size_t>(index)];
}

int& ShaderParameters::AddAttribute(const PooledString& name, const ShaderAttribute& record) {
    return AppendNamed(attributeIndex, attributeNames, attributes, name, record);
}

int& ShaderParameters::AddSampler(const PooledString& name, const ShaderSampler& record) {
    return AppendNamed(samplerIndex, samplerNames, samplers, name, record);
}
