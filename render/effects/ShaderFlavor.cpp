/*
 * Chooses which compiled variant of a shader fits the current parameter values. AddVariable
 * collects variables and their option texts, and Prepare turns the texts into typed values once
 * the tables are known. MatchOptions then compares those with the material's or the engine's
 * values and gives one option index per variable. ComputeKey folds the indices into the number
 * under which Find and Insert keep the programs. The names, options, uniform indices and option
 * values are parallel lists, all indexed by variable.
 */
#include "render/effects/ShaderFlavor.h"

#include "render/driver/SplitString.h"
#include "render/effects/ShaderParameters.h"

#include <algorithm>
#include <string>

namespace {

// The separators of an option list.
const std::string OptionSeparators = ", ";
// Each variable adds its option count plus this to the key's step.
constexpr uint64_t KeyStepGap = 10;

bool AllNear(const float* a, const float* b, int count) {
    for (int i = 0; i < count; ++i) {
        // Written as a negated range test so that a NaN on either side counts as different.
        if (!(b[i] <= a[i] + ParamNearTolerance && b[i] >= a[i] - ParamNearTolerance)) return false;
    }
    return true;
}

} // namespace

bool OptionEquals(const ShaderParamValue& option, const ShaderParamValue& current) {
    const uint32_t type = option.Type();
    // An untyped option matches whatever the current value is, so this test has to come before the
    // type comparison.
    if (type == ParamUntyped || type >= ParamTypeCount) return true;
    if (current.Type() != type) return false;
    const float* a = option.Floats();
    const float* b = current.Floats();
    switch (type) {
    case ParamInt:
        return option.IntValue() == current.IntValue();
    case ParamFloat:
        // Scalars and matrices have to be exactly equal; only the vector types below allow the
        // tolerance.
        return option.FloatValue() == current.FloatValue();
    case ParamMatrix:
        return a && b && std::equal(a, a + 16, b);
    case ParamVec2:
        return a && b && AllNear(a, b, 2);
    case ParamVec3:
        return a && b && AllNear(a, b, 3);
    case ParamVec4:
        return a && b && AllNear(a, b, 4);
    case Param3Vec4:
        return a && b && AllNear(a, b, 12);
    case Param2Vec3:
        return a && b && AllNear(a, b, 6);
    default:
        return true;
    }
}

void ShaderFlavor::AddVariable(const PooledString& name, const char* optionList) {
    variableNames.push_back(name);
    // An option's place in this list is the index that combinations and keys use, so reordering
    // the text changes both. A variable added after Prepare makes MatchOptions fail until Prepare
    // runs again.
    std::vector<PooledString>& list = options.emplace_back();
    for (const std::string& word : SplitString(optionList ? optionList : "", OptionSeparators))
        list.emplace_back(word.c_str());
}

int32_t ShaderFlavor::FindVariable(const PooledString& name) const {
    for (size_t i = 0; i < variableNames.size(); ++i) {
        // When a name was added twice, the first one is found.
        if (variableNames[i] == name) return static_cast<int32_t>(i);
    }
    return NoIndex;
}

int32_t ShaderFlavor::FindOption(size_t variable, const char* text) const {
    if (variable >= options.size()) return NoIndex;
    // A null text looks for an option with an empty name.
    const PooledString wanted(text ? text : "");
    const std::vector<PooledString>& list = options[variable];
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == wanted) return static_cast<int32_t>(i);
    }
    return NoIndex;
}

void ShaderFlavor::Prepare(const std::vector<ShaderParameters*>& tables) {
    // Both lists are rebuilt from nothing, so Prepare may run again after variables or tables
    // change.
    variableUniform.assign(variableNames.size(), NoIndex);
    optionValues.assign(variableNames.size(), {});
    for (size_t i = 0; i < variableNames.size(); ++i) {
        const ShaderParamValue* uniform = nullptr;
        for (const ShaderParameters* table : tables) {
            auto found = table->uniformIndex.find(variableNames[i]);
            if (found == table->uniformIndex.end()) continue;
            // The first table that has the name wins; later tables are not searched.
            variableUniform[i] = found->second;
            uniform = &table->uniformValues[static_cast<size_t>(found->second)];
            break;
        }
        // A variable without a uniform has nothing to compare with: it never matches.
        if (!uniform) continue;
        for (const PooledString& option : options[i]) {
            // Starts as a copy of the uniform, which gives the option the uniform's type and
            // binding before its own text is parsed.
            ShaderParamValue& value = optionValues[i].emplace_back(*uniform);
            // Options are values, never semantic names: no renderer is asked.
            value.ParseText(nullptr, option, std::string(), std::string());
        }
    }
}

bool ShaderFlavor::MatchOptions(std::span<const ShaderParamValue> materialValues,
                                std::span<const ShaderParamValue> engineValues,
                                std::vector<int32_t>& combination) const {
    // Sized before the first return, so after a false the entries from the failing variable on are
    // still NoIndex. With no variables at all, the result is true and an empty combination.
    combination.assign(variableNames.size(), NoIndex);
    if (optionValues.size() != variableNames.size()) return false; // not prepared
    for (size_t i = 0; i < variableNames.size(); ++i) {
        const std::vector<ShaderParamValue>& values = optionValues[i];
        if (values.empty()) return false;
        // The options share their uniform's binding, so the current value is the same for all.
        const ShaderParamValue* current = nullptr;
        if (values[0].isSemantic) {
            const size_t id = static_cast<size_t>(values[0].semantic);
            // An id past the end of the engine values leaves current null, which ends in no match.
            if (id < engineValues.size()) current = &engineValues[id];
        } else {
            const size_t index = static_cast<size_t>(variableUniform[i]);
            if (variableUniform[i] >= 0 && index < materialValues.size())
                current = &materialValues[index];
        }
        if (!current) return false;
        for (size_t k = 0; k < values.size(); ++k) {
            // The first equal option wins, so with vectors closer together than the tolerance the
            // order of the list decides. For integer options "0, 1" and a current value of 1, the
            // index is 1.
            if (OptionEquals(values[k], *current)) {
                combination[i] = static_cast<int32_t>(k);
                break;
            }
        }
        // One variable without a fitting option fails the whole match; no partial combination is
        // meant for use.
        if (combination[i] == NoIndex) return false;
    }
    return true;
}

uint64_t ShaderFlavor::ComputeKey(std::span<const int32_t> combination) const {
    uint64_t key = 1;
    uint64_t step = 1;
    for (size_t i = 0; i < variableNames.size(); ++i) {
        // A combination shorter than the variable list is filled up with NoIndex, and entries
        // beyond the list are ignored.
        const int32_t index = i < combination.size() ? combination[i] : NoIndex;
        // With 2 and 3 options and the combination {1, 2}, the key goes from 1 to 1 + 2 * 1 = 3,
        // the step grows to 1 + 2 + 10 = 13, and the key ends at 3 + 3 * 13 = 42.
        key += static_cast<uint64_t>(index + 1) * step;
        step += options[i].size() + KeyStepGap;
    }
    return key;
}

CompiledProgram* ShaderFlavor::Find(uint64_t key) const {
    auto found = programs.find(key);
    // The flavor keeps ownership; the pointer is good only while the program stays in the map.
    return found == programs.end() ? nullptr : found->second.get();
}

CompiledProgram* ShaderFlavor::Insert(uint64_t key, std::unique_ptr<CompiledProgram> program) {
    // A key already in use keeps its program. The new one is destroyed when this call ends, and
    // the null result tells the caller so.
    auto [where, inserted] = programs.emplace(key, std::move(program));
    return inserted ? where->second.get() : nullptr;
}
