/*
 * Loads a component's sound settings into public fields and plays nothing itself.
 */
#include "sound/SoundEmitterComp.h"

// The base loads first, then each field is filled from the property of its name.
void SoundEmitterComp::LoadProperties() {
    Entity::LoadProperties();
    static const PooledString SoundName("sound");
    static const PooledString LoopName("loop");
    static const PooledString NearVolumeName("NearVolume");
    static const PooledString NearDistanceName("NearDistance");
    static const PooledString FarDistanceName("FarDistance");
    GetStringProperty(SoundName, sound);
    GetBoolProperty(LoopName, loop);
    GetFloatProperty(NearVolumeName, nearVolume);
    GetFloatProperty(NearDistanceName, nearDistance);
    GetFloatProperty(FarDistanceName, farDistance);
}

// The name is static, so the returned pointer stays valid after the call.
const PooledString* SoundEmitterComp::GetTypeName() const {
    static const PooledString name("soundEmitterComp");
    return &name;
}
