#pragma once
// The material list of a weapon or projectile definition, after its "UseMultiMaterials" flag.
#include <vector>

class DefinitionKeys;
class MaterialSource;

// With "UseMultiMaterials" set, every value of the property is a link; else its one link. Each
// resolution is appended, null where it names no material. False when multi-material mode
// finds no property: the definition's load ends there.
bool ReadMaterialLinks(const DefinitionKeys& keys, const char* property,
                       std::vector<MaterialSource*>& out);
