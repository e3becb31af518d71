/*
 * Translates an effect description into property records, in a fixed order. The three flags are
 * written in every case as 0 or 1, while names, ids and materials appear only when set. Name and
 * label lookups go through the string table passed in.
 */
#include "tools/lib/EffectDefWriter.h"

#include "tools/lib/DefinitionProperties.h"

using namespace definition_properties;

std::vector<PropertyRecordDesc> EffectDefProperties(const EffectDefDesc& def,
                                                    LevelStringTable& strings) {
    std::vector<PropertyRecordDesc> out;
    if (!def.model.empty()) out.push_back(Label(strings, "Model", def.model));
    if (!def.animation.empty()) out.push_back(Label(strings, "Anim", def.animation));
    out.push_back(Int(strings, "UseLoop", def.useLoop ? 1 : 0));
    out.push_back(Int(strings, "UseMultiMaterials", def.multiMaterials ? 1 : 0));
    if (!def.materials.empty()) {
        std::vector<PropertyValueDesc> ids;
        for (int32_t id : def.materials) ids.push_back(IntValue(id));
        // All materials share one record, with one value each: three ids give a single "Materials"
        // record with a value count of 3.
        out.push_back(Record(strings, "Materials", IntType, std::move(ids)));
    }
    if (!def.impactSound.empty())
        out.push_back(Label(strings, "ImpactSoundEventLabel", def.impactSound));
    // An id of 0 stands for no template, so the record is dropped instead of being written with 0.
    if (def.particleTemplate != 0) out.push_back(Int(strings, "Emmiter", def.particleTemplate));
    if (def.light != 0) out.push_back(Int(strings, "Light", def.light));
    out.push_back(Int(strings, "isImpostor", def.impostor ? 1 : 0));
    return out;
}
