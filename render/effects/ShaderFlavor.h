#pragma once
// One flavour of a shader program: variables, each with its list of options, and the programs
// compiled for the combinations met so far. A combination holds one option index per variable;
// its key is unique within the flavour, so the programs are found by one hash lookup.
#include "engine/core/PooledString.h"
#include "render/effects/CompiledProgram.h"
#include "render/effects/ShaderParamValue.h"

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

class ShaderParameters;

// The key of a combination that matched nothing.
constexpr uint64_t NoFlavorKey = ~uint64_t(0);
// Where a variable names no uniform, or a combination names no option.
constexpr int32_t NoIndex = -1;

class ShaderFlavor {
public:
    // Adds a variable with its option list: words split at every ',' and ' ', empty pieces
    // dropped ("0, 1,,2" gives 0, 1 and 2).
    void AddVariable(const PooledString& name, const char* optionList);
    // The index of the variable of that name (letter case ignored), or NoIndex.
    int32_t FindVariable(const PooledString& name) const;
    // The index of the option of variable i equal to text (letter case ignored), or NoIndex.
    int32_t FindOption(size_t variable, const char* text) const;

    // Finds each variable's uniform in the tables (the first table that has the name) and makes
    // one typed value per option: a copy of that uniform's value set from the option text.
    void Prepare(const std::vector<ShaderParameters*>& tables);
    // Writes for each variable the index of the first option equal to its current value: the
    // engine value of the option's semantic when its uniform is bound to one, otherwise the
    // material's value of its uniform. False when a variable has no options, names no uniform
    // or no option is equal.
    bool MatchOptions(std::span<const ShaderParamValue> materialValues,
                      std::span<const ShaderParamValue> engineValues,
                      std::vector<int32_t>& combination) const;
    // 1 + sum of (index + 1) * step, step starting at 1 and growing by the variable's option
    // count + 10; an index of NoIndex adds nothing.
    uint64_t ComputeKey(std::span<const int32_t> combination) const;

    // The compiled program under the key, or null.
    CompiledProgram* Find(uint64_t key) const;
    // Stores the program under the key unless one is there; the stored program, or null when
    // the key was taken (program is then dropped).
    CompiledProgram* Insert(uint64_t key, std::unique_ptr<CompiledProgram> program);

    size_t VariableCount() const { return variableNames.size(); }
    size_t ProgramCount() const { return programs.size(); }

    std::vector<PooledString> variableNames;
    std::vector<std::vector<PooledString>> options;
    std::vector<int32_t> variableUniform;
    std::vector<std::vector<ShaderParamValue>> optionValues;
    std::vector<std::vector<int32_t>> precompiled;

private:
    std::unordered_map<uint64_t, std::unique_ptr<CompiledProgram>> programs;
};

// Whether a current value equals an option value, by the option's type: integers and floats
// exactly, matrices exactly, vectors and rows per component within the shader values'
// tolerance; an untyped option equals everything, and values of another type or without data
// equal nothing.
bool OptionEquals(const ShaderParamValue& option, const ShaderParamValue& current);
