#pragma once
// The shader sources of one pass and the OpenGL programs made from them. A flavour declares
// variables with their allowed options; each combination of options is its own program, with a
// "#define DU_<variable> <option>" line per variable in front of both sources. Entry 0 of the
// flavours is the base flavour, without variables, whose one program draws when no flavour
// matches. Programs are compiled when the pass is built (the base and the "precompiled"
// combinations) or on the first draw that needs them. Renderer thread only.
#include "engine/core/PooledString.h"
#include "render/effects/CompiledProgram.h"
#include "render/effects/ShaderFlavor.h"
#include "render/effects/ShaderParamValue.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class GLES2Renderer;
class ShaderParameters;
class Technique;
class TiXmlElement;

// The key of the base flavour's program.
constexpr uint64_t BaseFlavorKey = 0;

class ShaderProgram {
public:
    ShaderProgram(Technique* technique, GLES2Renderer& renderer);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Reads a "shader" element: the "vshader" and "fshader" texts with their includes expanded
    // (a missing one is empty), the base flavour, then each "flavor" with its "var" elements
    // ("name" and the option list "val"; a "var" without either is skipped) and its
    // "precompiled" combinations.
    void ReadXml(const TiXmlElement* element);
    // Appends a table (not owned): the pass adds its material table, then its bound table.
    void AddParameters(ShaderParameters* table) { parameterTables.push_back(table); }
    // Prepares every flavour, compiles the base program, then each precompiled combination (a
    // key already taken keeps its first combination; one that names no option for a variable is
    // skipped, logged). A program read without a shader element gets a base program that
    // compiles nothing and is not drawable.
    void Build();
    // The program of the first flavour (after the base) whose variables all match the current
    // values, compiled on first use; the base program when none matches. materialValues follow
    // the material table's uniforms; engineValues are indexed by semantic id. Null before Build.
    CompiledProgram* FindFlavor(std::span<const ShaderParamValue> materialValues,
                                std::span<const ShaderParamValue> engineValues);

    // The base program, or null before Build.
    CompiledProgram* BaseProgram() const;
    Technique* GetTechnique() const { return technique; }
    const std::string& VertexSource() const { return vertexSource; }
    const std::string& FragmentSource() const { return fragmentSource; }
    const std::vector<ShaderParameters*>& ParameterTables() const { return parameterTables; }
    size_t FlavorCount() const { return flavors.size(); }
    ShaderFlavor& Flavor(size_t i) { return *flavors[i]; }

    // The text put in front of both sources of the n-th program compiled for a flavour (n = 0 is
    // the base program).
    static std::string FlavorHeader(const ShaderFlavor& flavor,
                                    std::span<const int32_t> combination, size_t n);

private:
    void ReadFlavor(const TiXmlElement* element);
    void CompileFlavor(const ShaderFlavor& flavor, CompiledProgram& program, size_t n);
    // Compiles and stores each precompiled combination of the flavour.
    void BuildPrecompiled(ShaderFlavor& flavor, size_t flavorIndex);
    const char* LogName() const;

    Technique* technique;
    GLES2Renderer& renderer;
    std::string vertexSource;
    std::string fragmentSource;
    std::vector<ShaderParameters*> parameterTables;
    std::vector<std::unique_ptr<ShaderFlavor>> flavors;
    std::vector<int32_t> combination; // FindFlavor's scratch, kept to avoid allocations
};
