#include "tools/lib/BurnEffectDefWriter.h"

#include "tools/lib/DefinitionProperties.h"

#include <memory>

using namespace definition_properties;

namespace {

PropertyValueDesc Embedded(int32_t typeId, std::vector<PropertyRecordDesc> properties) {
    PropertyValueDesc v;
    v.typeId = typeId;
    v.object = std::make_shared<EntityRecordDesc>();
    v.object->properties = std::move(properties);
    return v;
}

} // namespace

std::vector<PropertyRecordDesc> BurnEffectDefProperties(const BurnEffectDefDesc& def,
                                                        LevelStringTable& strings) {
    std::vector<PropertyRecordDesc> out;
    if (!def.trails.empty()) {
        std::vector<PropertyValueDesc> objects;
        for (const BurnTrailDesc& trail : def.trails) {
            objects.push_back(Embedded(def.objectTypeId, {Int(strings, "TrailDef", trail.trailDef),
                                                          Label(strings, "Dummy0", trail.dummy0),
                                                          Label(strings, "Dummy1", trail.dummy1)}));
        }
        out.push_back(Record(strings, "trails", ObjectType, std::move(objects)));
    }
    if (!def.particles.empty()) {
        std::vector<PropertyValueDesc> objects;
        for (const BurnParticleDesc& particle : def.particles) {
            objects.push_back(
                Embedded(def.objectTypeId, {Int(strings, "Emmiter", particle.particleTemplate),
                                            Label(strings, "Dummy", particle.dummy)}));
        }
        out.push_back(Record(strings, "particles", ObjectType, std::move(objects)));
    }
    return out;
}
