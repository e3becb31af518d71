/*
 * Turns a shader element into source texts and a list of flavours, and turns combinations of
 * options into linked programs. ReadXml fills the sources and flavours, Build prepares the
 * flavours and compiles the base and the listed combinations, and FindFlavor serves draws by
 * matching, looking up by key and compiling on a miss. Real compiles go through CompileFlavor,
 * which puts one generated header before both sources. Parameter tables have to be added before
 * Build, since that is where the flavours and programs receive them.
 */
#include "render/effects/ShaderProgram.h"

#include "engine/core/Log.h"
#include "render/effects/ExpandIncludes.h"
#include "render/effects/Technique.h"

#include <tinyxml.h>

#include <algorithm>
#include <string>

namespace {

// The base program sees IS_FLAVOR 0 and BASE_FLAVOR defined. A flavour program gets a non-zero
// IS_FLAVOR and no BASE_FLAVOR, so shader text can branch on either.
const char* const BaseHeader = "#define BASE_FLAVOR\t1\n#define IS_FLAVOR 0\n";
const char* const HeaderEnd = "\n\n\n";

// The text of the element's first child when that is text (CDATA included), else empty.
std::string ElementText(const TiXmlElement* parent, const char* name) {
    const TiXmlElement* element = parent->FirstChildElement(name);
    const char* text = element ? element->GetText() : nullptr;
    return text ? text : "";
}

} // namespace

ShaderProgram::ShaderProgram(Technique* owner, GLES2Renderer& driver)
    : technique(owner), renderer(driver) {}

ShaderProgram::~ShaderProgram() = default;

// Gives an empty text without a technique, so the result can go straight to a %s in the log calls.
const char* ShaderProgram::LogName() const {
    return technique ? technique->GetName().c_str() : "";
}

void ShaderProgram::ReadXml(const TiXmlElement* element) {
    if (!element) return;
    vertexSource = ExpandIncludes(ElementText(element, "vshader"));
    fragmentSource = ExpandIncludes(ElementText(element, "fshader"));
    flavors.clear();
    // The base flavour goes in before any element is read, so index 0 is the base even in a file
    // without flavours, and the loops over real flavours can start at 1.
    flavors.push_back(std::make_unique<ShaderFlavor>());
    for (const TiXmlElement* flavor = element->FirstChildElement("flavor"); flavor;
         flavor = flavor->NextSiblingElement("flavor")) {
        ReadFlavor(flavor);
    }
}

void ShaderProgram::ReadFlavor(const TiXmlElement* element) {
    auto flavor = std::make_unique<ShaderFlavor>();
    for (const TiXmlElement* var = element->FirstChildElement("var"); var;
         var = var->NextSiblingElement("var")) {
        const char* name = var->Attribute("name");
        const char* list = var->Attribute("val");
        if (!name || !list) {
            LogPrintf("ShaderProgram %s: a flavour variable without name or options is skipped",
                      LogName());
            continue;
        }
        flavor->AddVariable(PooledString(name), list);
    }
    if (const TiXmlElement* precompiled = element->FirstChildElement("precompiled")) {
        for (const TiXmlElement* entry = precompiled->FirstChildElement("flavor"); entry;
             entry = entry->NextSiblingElement("flavor")) {
            // The row is as wide as the variable count, so the flavour's own variables must be
            // read before this block. Each slot starts as NoIndex; a variable that the entry
            // leaves out keeps it, and BuildPrecompiled then skips the row.
            std::vector<int32_t>& combination =
                flavor->precompiled.emplace_back(flavor->VariableCount(), NoIndex);
            for (const TiXmlElement* var = entry->FirstChildElement("var"); var;
                 var = var->NextSiblingElement("var")) {
                const char* name = var->Attribute("name");
                // A name that is no variable of the flavour is ignored.
                const int32_t i = flavor->FindVariable(PooledString(name ? name : ""));
                if (i != NoIndex)
                    combination[size_t(i)] = flavor->FindOption(size_t(i), var->Attribute("val"));
            }
        }
    }
    flavors.push_back(std::move(flavor));
}

// For n = 3 and a variable LIGHTS whose chosen option is 2, the result is "#define IS_FLAVOR 3"
// and "#define DU_LIGHTS 2", each on its own line. With n = 0 the combination is not looked at.
std::string ShaderProgram::FlavorHeader(const ShaderFlavor& flavor,
                                        std::span<const int32_t> combination, size_t n) {
    std::string header;
    if (n == 0) {
        header = BaseHeader;
    } else {
        header = "#define IS_FLAVOR " + std::to_string(n) + "\n";
        for (size_t i = 0; i < flavor.VariableCount(); ++i) {
            const int32_t option = i < combination.size() ? combination[i] : NoIndex;
            header += "#define DU_";
            header += flavor.variableNames[i].c_str();
            header += " ";
            // An index outside the option list still leaves the name defined, with nothing after
            // it, so #ifdef sees it but it has no value.
            if (option >= 0 && size_t(option) < flavor.options[i].size())
                header += flavor.options[i][size_t(option)].c_str();
            header += "\n";
        }
    }
    return header + HeaderEnd;
}

// A program that does not link stays stored under its key, so later draws with the same values
// find it and do not compile it again.
void ShaderProgram::CompileFlavor(const ShaderFlavor& flavor, CompiledProgram& program, size_t n) {
    const std::string header = FlavorHeader(flavor, program.combination, n);
    if (!program.Build(renderer, header + vertexSource, header + fragmentSource, parameterTables)) {
        LogPrintf("ShaderProgram %s: flavour program %zu did not link; it is not drawn", LogName(),
                  n);
    }
}

void ShaderProgram::BuildPrecompiled(ShaderFlavor& flavor, size_t flavorIndex) {
    for (const std::vector<int32_t>& wanted : flavor.precompiled) {
        if (std::find(wanted.begin(), wanted.end(), NoIndex) != wanted.end()) {
            LogPrintf("ShaderProgram %s: a precompiled combination of flavour %zu names no "
                      "option for a variable; skipped",
                      LogName(), flavorIndex);
            continue;
        }
        // Insert gives null when the key is taken, and the duplicate is then not compiled.
        CompiledProgram* program =
            flavor.Insert(flavor.ComputeKey(wanted), std::make_unique<CompiledProgram>(wanted));
        if (!program) continue; // the first combination of a key stays
        // The count is taken after the insertion, so the first program of a flavour is number 1
        // and none gets the base's 0, which would select the base header.
        CompileFlavor(flavor, *program, flavor.ProgramCount());
    }
}

void ShaderProgram::Build() {
    if (flavors.empty()) {
        // No shader element was read: a base program that is never drawn.
        flavors.push_back(std::make_unique<ShaderFlavor>());
        CompiledProgram* empty =
            flavors[0]->Insert(BaseFlavorKey, std::make_unique<CompiledProgram>());
        // Nothing is compiled on this path, so the tables are handed to the program directly.
        for (ShaderParameters* table : parameterTables) empty->RegisterParameters(*table);
        return;
    }
    for (auto& flavor : flavors) flavor->Prepare(parameterTables);
    // A base program that is still stored is compiled again in place; a new one is inserted only
    // when the lookup finds none.
    CompiledProgram* base = flavors[0]->Find(BaseFlavorKey);
    if (!base) base = flavors[0]->Insert(BaseFlavorKey, std::make_unique<CompiledProgram>());
    CompileFlavor(*flavors[0], *base, 0);
    for (size_t i = 1; i < flavors.size(); ++i) BuildPrecompiled(*flavors[i], i);
}

CompiledProgram* ShaderProgram::BaseProgram() const {
    return flavors.empty() ? nullptr : flavors[0]->Find(BaseFlavorKey);
}

// The order of the flavours in the file is their priority: the first match decides, even if its
// program did not link. The member combination is overwritten by each MatchOptions call and is
// meaningful only after one that succeeded.
CompiledProgram* ShaderProgram::FindFlavor(std::span<const ShaderParamValue> materialValues,
                                           std::span<const ShaderParamValue> engineValues) {
    for (size_t i = 1; i < flavors.size(); ++i) {
        ShaderFlavor& flavor = *flavors[i];
        if (!flavor.MatchOptions(materialValues, engineValues, combination)) continue;
        const uint64_t key = flavor.ComputeKey(combination);
        if (CompiledProgram* program = flavor.Find(key)) return program;
        CompiledProgram* program =
            flavor.Insert(key, std::make_unique<CompiledProgram>(combination));
        // Numbering goes on from the precompiled programs: after two of those, the first one made
        // on demand is number 3.
        CompileFlavor(flavor, *program, flavor.ProgramCount());
        return program;
    }
    return BaseProgram();
}
