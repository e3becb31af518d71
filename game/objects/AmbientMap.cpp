/*
 * Keeps one shared pointer to the ambient map in force and passes that map's image and tone values
 * to the shared texture and the renderer. Loading properties ends by enabling the object, so the
 * last one loaded wins. A save record holds just a name, so the scene's entities must exist before
 * it is read back.
 */
#include "game/objects/AmbientMap.h"

#include "engine/core/DataReader.h"
#include "engine/core/StreamStrings.h"
#include "engine/core/System.h"
#include "game/objects/LensFlare.h"
#include "render/driver/Renderer.h"
#include "world/LevelScene.h"

AmbientMap::~AmbientMap() {
    // Another map may have become current since, and its pointer must survive this one's
    // destruction.
    if (current == this) current = nullptr;
}

void AmbientMap::LoadProperties() {
    WorldObject::LoadProperties();
    static const PooledString texName("Tex"), nightTexName("NightTex"), gammaName("ToneGamma"),
        gammaNightName("ToneGammaNight"), luminanceName("ToneLuminance"),
        luminanceNightName("ToneLuminanceNight");
    GetStringProperty(texName, dayTexture);
    GetStringProperty(nightTexName, nightTexture);
    GetVec3Property(gammaName, toneGamma);
    GetVec3Property(gammaNightName, toneGammaNight);
    GetVec3Property(luminanceName, toneLuminance);
    GetVec3Property(luminanceNightName, toneLuminanceNight);
    const Vec3* position = GetPosition();
    const Vec3 at = position ? *position : Vec3{};
    const Vec3& scale = GetScale();
    // An object at (100, -50) with scale 200 on both axes gives offset (-100, 50) and scale 0.005.
    mapOffset = {-at.x, -at.y};
    mapScale = {1.0f / scale.x, 1.0f / scale.y};
    // Must follow the reads above, because enabling passes these fields on at once.
    SetEnabled(true);
    ReadStateProperties();
}

const PooledString* AmbientMap::GetTypeName() const {
    static const PooledString name("ambientmap");
    return &name;
}

void AmbientMap::SetEnabled(bool enable) {
    AmbientMapTexture* texture = AmbientMapTexture::GetCurrent();
    if (!enable) {
        if (current == this && texture) texture->Unload();
        return;
    }
    current = this;
    const LensFlare* flare = LensFlare::GetInstance();
    // Without a lens flare object it counts as day.
    const bool day = flare == nullptr || flare->IsDay();
    if (texture) {
        texture->Unload();
        texture->Load(day ? dayTexture : nightTexture, mapOffset, mapScale);
    }
    System* system = System::GetInstance();
    if (Renderer* renderer = system ? system->GetRenderer() : nullptr)
        renderer->SetColorCorrection(day ? toneLuminance : toneLuminanceNight,
                                     day ? toneGamma : toneGammaNight);
}

int AmbientMap::Save(WritableStream& stream) {
    const PooledString* name = current ? current->GetName() : nullptr;
    WritePooledString(stream, name ? *name : PooledString::Empty);
    return 1;
}

bool AmbientMap::Load(Stream& stream) {
    DataReader in(stream, "ambient map save record");
    PooledString name;
    if (!in.Text(name)) return false;
    LevelScene* scene = LevelScene::GetCurrent();
    Entity* object = scene && !name.IsEmpty() ? scene->entities.FindByName(name) : nullptr;
    // A missing object or one of another type gives null, and the load still succeeds.
    current = dynamic_cast<AmbientMap*>(object);
    return true;
}
