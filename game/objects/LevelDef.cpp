/*
 * Turns the level's properties into live settings. LoadProperties binds the script hooks, loads
 * the linked fog area, reads links and values, passes the ambient colour and draw cutoff on, then
 * picks and loads the minimap and hands over the default music. The links are plain pointers to
 * objects owned elsewhere, so ForgetObject has to be told when one goes. FireOnStart does nothing
 * until the properties are loaded.
 */
#include "game/objects/LevelDef.h"

#include "engine/core/System.h"
#include "game/ai/paths/PolyLine.h"
#include "game/objects/FogArea.h"
#include "game/objects/FogManager.h"
#include "game/quests/CurrentMapLayer.h"
#include "game/script/EntityScriptHooks.h"
#include "gui/GuiSettings.h"
#include "gui/LoadingScreen.h"
#include "gui/SpriteBank.h"
#include "render/driver/Renderer.h"
#include "sound/MusicArray.h"
#include "sound/MusicManager.h"
#include "world/World.h"

#include <cmath>

namespace {

constexpr float ColorByteRange = 255.0f;
// Products beyond this are not numbers a colour byte can come from; they count as 0.
constexpr float ColorProductLimit = 1e9f;

// The object the link property names in the current level, or null.
Entity* LinkedObject(const Entity& owner, const char* key) {
    uint32_t id = 0;
    return owner.GetLinkProperty(PooledString(key), id) ? FindLevelObject(id) : nullptr;
}

Vec3 VectorOf(const Entity& owner, const char* key) {
    Vec3 value;
    owner.GetVec3Property(PooledString(key), value);
    return value;
}

bool BoolOf(const Entity& owner, const char* key) {
    bool value = false;
    owner.GetBoolProperty(PooledString(key), value);
    return value;
}

} // namespace

// Being made is enough to become current, so GetCurrent can return a definition that still holds
// its defaults; IsLoaded tells the two states apart.
LevelDef::LevelDef(const LevelTypeDesc* typeRecord)
    : WorldObject(typeRecord), CurrentLevelDef(this) {}

LevelDef::~LevelDef() {
    SpriteBank* bank = SpriteBank::GetInstance();
    const LoadingScreen* loading = LoadingScreen::GetInstance();
    // The loading screen may still show the minimap image as its background.
    if (bank && miniMapSprite != NoMinimapSprite &&
        !(loading && loading->IsShowing(miniMapSprite))) {
        bank->ReleaseSpriteTextures(miniMapSprite);
        bank->FreeSprites(miniMapSprite, miniMapSprite + 1);
    }
    if (scriptHooks) scriptHooks->Clear();
}

const PooledString* LevelDef::GetTypeName() const {
    static const PooledString name("leveldef");
    return &name;
}

// Components above 1 wrap instead of saturating: 0.5 gives 127, and 2.0 gives 510, whose low byte
// is 254. The limit lies below the int32 maximum, since converting a float beyond that range, or
// NaN, to int32 is undefined.
uint32_t LevelDef::ColorWord(const Vec3& rgb) {
    auto byte = [](float c) {
        const float product = c * ColorByteRange;
        const bool number = std::fabs(product) < ColorProductLimit; // false for NaN
        return uint32_t(number ? int32_t(product) : 0) & 0xFFu;
    };
    return 0xFF000000u | byte(rgb.x) << 16 | byte(rgb.y) << 8 | byte(rgb.z);
}

void LevelDef::LoadProperties() {
    if (loaded) return;
    // Set before the work, so that a call made back into this while linked objects load returns at
    // once.
    loaded = true;
    Entity::LoadProperties();
    World* world = World::GetInstance();
    scriptHooks = std::make_unique<EntityScriptHooks>(world ? world->GetLuaHost() : nullptr);
    scriptHooks->Bind(this);

    // Loaded here, so that the level's fog zone exists whatever the loading order. Only a fog
    // area has a zone: any other object is left to load in its turn.
    if (auto* fog = dynamic_cast<FogArea*>(LinkedObject(*this, "fog"))) {
        // The zone is made active after the area has loaded, because loading is what brings it
        // into being.
        fogArea = fog;
        fog->LoadProperties();
        FogManager::GetInstance()->SetActiveZoneOf(fog);
    }
    playable = BoolOf(*this, "IsPlayable");
    defaultVehicle = LinkedObject(*this, "DefaultVehicle");
    sun = LinkedObject(*this, "Sun");
    haze = BoolOf(*this, "Haze");
    lensFlare = BoolOf(*this, "LensFlare");
    overridePosition = BoolOf(*this, "OverridePosition");
    lensFlarePos = VectorOf(*this, "LensFlarePos");

    dayAmbient = ColorWord(VectorOf(*this, "DayAmbient"));
    nightAmbient = ColorWord(VectorOf(*this, "NightAmbient"));
    System* system = System::GetInstance();
    // Day is applied outright, matching the flag a new LensFlare starts with; its SetDaytime
    // returns early when asked for the time it already has.
    if (Renderer* renderer = system ? system->GetRenderer() : nullptr)
        renderer->SetAmbientColor(dayAmbient);

    GetFloatProperty(PooledString("MiniMap_MinArea"), miniMapMinArea);
    GetFloatProperty(PooledString("MiniMap_MaxArea"), miniMapMaxArea);
    // LodCutoff::Apply copies this value into models, so a model set up earlier keeps the cutoff
    // of that moment.
    GetFloatProperty(PooledString("DefaultCutoff"), defaultCutoff);
    if (RenderScene* scene = world ? world->GetRenderScene() : nullptr)
        scene->cullDistance = defaultCutoff;

    outsideCamera = LinkedObject(*this, "outsideCamera");
    outsideCameraFar = LinkedObject(*this, "outsideCameraFar");
    outsideCameraOnIdle = LinkedObject(*this, "outsideCameraOnIdle");
    insideCamera = LinkedObject(*this, "insideCamera");
    const char* const detailKeys[] = {"DetailMap1Material", "DetailMap2Material",
                                      "DetailMap3Material"};
    for (int i = 0; i < 3; ++i) GetIntProperty(PooledString(detailKeys[i]), detailMaps[i]);
    // A link to anything but a MusicArray counts as no default music.
    defaultMusic = dynamic_cast<MusicArray*>(LinkedObject(*this, "DefaultBGMMusic"));

    ChooseMinimap();
    GetFloatProperty(PooledString("LevelWidth"), levelWidth);
    LoadMinimap();

    if (MusicManager* music = MusicManager::GetInstance())
        music->SetMusicArray(defaultMusic, true, false);
    SetUpdating(true);
}

// With LayerMap values 0 and 3 the list becomes 17 and 20, and layer 1 takes sprite 20. The layer
// is read once, during loading, so a later change of layer does not alter miniMapSprite.
void LevelDef::ChooseMinimap() {
    layerMapSprites.clear();
    if (const EntityProperty* layers = FindProperty("LayerMap")) {
        static const PooledString layerMapName("LayerMap");
        for (uint32_t i = 0; i < layers->GetCount(); ++i) {
            int32_t value = 0;
            GetIntProperty(layerMapName, value, i);
            // Added in 64 bits because the int32 sum could overflow; a value of 2147483647 then
            // wraps to a negative entry, which the range check below rejects.
            layerMapSprites.push_back(int32_t(int64_t(value) + FirstMinimapSprite));
        }
    }
    // A layer without a value, or a value past the bank's names, has no minimap image.
    miniMapSprite = NoMinimapSprite;
    const int32_t layer = GetCurrentMapLayer();
    if (layer < 0 || size_t(layer) >= layerMapSprites.size()) return;
    const int32_t entry = layerMapSprites[size_t(layer)];
    if (entry >= FirstMinimapSprite && entry < SpriteBank::NameCount && SpriteBank::Names[entry])
        miniMapSprite = entry;
}

void LevelDef::LoadMinimap() {
    SpriteBank* bank = SpriteBank::GetInstance();
    if (!bank) return;
    if (miniMapSprite != NoMinimapSprite) bank->LoadEntry(miniMapSprite, true);
    // Large screens take the full-resolution texture of the mini-game sprite.
    const bool largeScreen = GetGuiSettings().uiPositionScale < 1.0f;
    // Loaded even when the level has no minimap image.
    bank->LoadEntry(MiniGameSprite, largeScreen);
}

void LevelDef::FireOnStart() {
    if (scriptHooks) scriptHooks->Fire(OnStartEvent);
}

void LevelDef::ForgetObject(const Entity* object) {
    if (!object) return;
    // Addresses alone are compared, and the loop goes on after a match, because one object may
    // fill several links, such as both outside cameras.
    for (Entity** link : {&outsideCamera, &outsideCameraFar, &outsideCameraOnIdle, &insideCamera,
                          &sun, &defaultVehicle})
        if (*link == object) *link = nullptr;
    if (fogArea == object) fogArea = nullptr;
    if (defaultMusic == object) defaultMusic = nullptr;
}
