/*
 * Appends a definition's material links to out, one or several as its flag says, without clearing
 * what out already holds.
 */
#include "game/combat/MaterialLinks.h"

#include "game/ai/paths/PolyLine.h"
#include "game/combat/DefinitionKeys.h"
#include "scene/models/MaterialSource.h"
#include "world/EntityProperty.h"

bool ReadMaterialLinks(const DefinitionKeys& keys, const char* property,
                       std::vector<MaterialSource*>& out) {
    bool multiple = false;
    keys.Bool("UseMultiMaterials", multiple);
    if (!multiple) {
        out.push_back(keys.Link<MaterialSource>(property));
        return true;
    }
    const EntityProperty* links = keys.Property(property);
    if (!links) return false;
    for (uint32_t i = 0; i < links->GetCount(); ++i) {
        // Set to 0 anew for each value, so no entry can take over the id of the one before it.
        uint32_t id = 0;
        links->GetFirstWord(i, id);
        out.push_back(dynamic_cast<MaterialSource*>(FindLevelObject(id)));
    }
    return true;
}
