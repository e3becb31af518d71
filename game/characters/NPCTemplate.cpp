/*
 * Turns a level's template entry into the look of a character. Loading reads the model name,
 * variant flags, materials and body parts into fields once; applying reads those fields and
 * changes the character, not the template. The order of applying matters: the model is created
 * first, then meshes of unwanted body and head variants are removed from it, then materials and
 * scale are set. Variants are told apart purely by words in the model's node names, compared in
 * upper case.
 */
#include "game/characters/NPCTemplate.h"

#include "engine/core/FilePath.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/characters/Actor.h"
#include "game/characters/CharacterScale.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/graph/SceneNode.h"
#include "scene/models/ModelData.h"
#include "world/EntityProperty.h"
#include "world/World.h"

#include <cstdio>
#include <string>

namespace {

const char* const BodySuffix = "_BODY";
const char* const HeadSuffix = "_HEAD";

// Changes ASCII letters only, so the result doesn't depend on the locale; null gives an empty
// string.
std::string Upper(const char* text) {
    std::string out(text ? text : "");
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
}

// The model's name of node i, upper-cased; empty past the model's nodes.
std::string UpperNodeName(const ModelInstance& model, uint32_t i) {
    const ModelData* data = model.GetModel();
    return data && i < data->nodes.size() ? Upper(data->nodes[i].name.c_str()) : std::string();
}

} // namespace

NPCTemplate::NPCTemplate(const LevelTypeDesc* typeRecord) : Entity(typeRecord) {}

NPCTemplate::~NPCTemplate() = default;

const PooledString* NPCTemplate::GetTypeName() const {
    static const PooledString name("NPCTemplate");
    return &name;
}

void NPCTemplate::LoadProperties() {
    // Definitions read the template after the level finished: it keeps its properties.
    SetPruneProperties(false);
    // The lists below grow by push_back, so a second read would double their entries.
    if (loaded) return;
    loaded = true;
    Entity::LoadProperties();
    static const PooledString model("model"), multi("UseMultiMaterials"),
        materialsName("Materials"), enable("enablePartDection"), parts("BodyParts");
    PooledString name;
    if (GetStringProperty(model, name)) {
        if (IsSafeResourceName(name))
            modelName = name;
        else
            LogErrorPrintf("Template %d: model \"%s\" is no safe resource name; it is ignored",
                           GetId(), name.c_str());
    }
    // Keys count from 1 and the arrays from 0: "var3" fills bodyVariants[2].
    for (int32_t i = 0; i < VariantCount; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "var%d", int(i + 1));
        GetBoolProperty(PooledString(key), bodyVariants[i]);
        std::snprintf(key, sizeof key, "Headvar%d", int(i + 1));
        GetBoolProperty(PooledString(key), headVariants[i]);
    }
    bool multiple = false;
    GetBoolProperty(multi, multiple);
    const EntityProperty* list = FindProperty(materialsName);
    if (multiple) {
        if (!list) return;
        for (uint32_t i = 0; i < list->GetCount(); ++i) {
            const PooledString* label = list->GetLabel(i);
            // One name and one material are pushed per entry, even when the label or link is
            // missing, so both lists share an index.
            materialSlotNames.push_back(label ? *label : PooledString());
            uint32_t id = 0;
            materials.push_back(list->GetFirstWord(i, id) ? ResolveMaterialLink(*this, id)
                                                          : nullptr);
        }
    } else if (list) {
        uint32_t id = 0;
        materials.push_back(list->GetFirstWord(0, id) ? ResolveMaterialLink(*this, id) : nullptr);
    }
    GetBoolProperty(enable, partDetection);
    if (partDetection) ReadBodyParts(bodyParts, FindProperty(parts));
}

int32_t NPCTemplate::PickRandomVariant(const bool* flags, int32_t count) {
    if (!flags || count <= 0) return -1;
    int32_t set = 0;
    for (int32_t i = 0; i < count; ++i) set += flags[i] ? 1 : 0;
    if (set == 0) return -1;
    // r counts the set flags still to skip and drops only at a set flag. With flags 0,1,0,1 and r
    // = 1, index 1 lowers r to 0 and index 3 is returned.
    int32_t r = RandomInt(0, set);
    for (int32_t i = 0; i < count; ++i)
        if (flags[i] && r-- == 0) return i;
    return -1;
}

void NPCTemplate::KeepVariantMeshes(ModelInstance& model, const char* suffix, int32_t variant) {
    char kept[32];
    // Variant 1 keeps "_BODY2". Variant -1, when no flag is set, gives "_BODY0", so nodes numbered
    // from 1 all lose their meshes.
    std::snprintf(kept, sizeof kept, "%s%d", suffix, int(variant + 1));
    const std::string upperSuffix = Upper(suffix), upperKept = Upper(kept);
    for (uint32_t i = 0; i < model.GetNodeCount(); ++i) {
        const std::string name = UpperNodeName(model, i);
        if (name.find(upperSuffix) != std::string::npos &&
            name.find(upperKept) == std::string::npos)
            model.RemoveMeshesOf(model.GetNode(i));
    }
}

bool NPCTemplate::RemoveHeadMeshes(Actor& actor) const {
    ModelInstance* model = actor.GetModel();
    if (!model) return false;
    bool matched = false;
    for (uint32_t i = 0; i < model->GetNodeCount(); ++i) {
        if (UpperNodeName(*model, i).find(HeadSuffix) == std::string::npos) continue;
        model->RemoveMeshesOf(model->GetNode(i));
        matched = true;
    }
    return matched;
}

void NPCTemplate::ApplyBodyVariant(Actor& actor) const {
    // Must precede the variant step, which strips meshes from the model the actor then has.
    // Without a name the actor's present model is used.
    if (modelName.Length() > 0) actor.CreateDefinitionModel(modelName);
    const int32_t variant = PickRandomVariant(bodyVariants, VariantCount);
    if (ModelInstance* model = actor.GetModel()) KeepVariantMeshes(*model, BodySuffix, variant);
}

void NPCTemplate::ApplyHeadVariant(Actor& actor) const {
    const World* world = World::GetInstance();
    // The player is recognised by kind or by being the world's player, and keeps all its head
    // meshes here.
    if (actor.GetKind() == Actor::Kind::Player || (world && world->GetPlayer() == &actor)) return;
    const int32_t variant = PickRandomVariant(headVariants, VariantCount);
    if (ModelInstance* model = actor.GetModel()) KeepVariantMeshes(*model, HeadSuffix, variant);
}

void NPCTemplate::ApplyToCharacter(Actor& actor) {
    // Lets a character use the template before its own loading turn; later calls don't read again.
    LoadProperties();
    ApplyBodyVariant(actor);
    ApplyHeadVariant(actor);
    // Fetched only now, because the body step may have created a new model.
    AnimatedModelInstance* model = actor.GetModel();
    MaterialList& list = actor.dayMaterials;
    if (materialSlotNames.empty()) {
        list.insert(list.end(), materials.begin(), materials.end());
    } else {
        // Entries are placed by the model's slot, not by list order: with three entries, one whose
        // name is found at slot 2 goes to list[2]. Names not found are skipped.
        list.resize(materials.size(), nullptr);
        for (size_t i = 0; i < materials.size() && model; ++i) {
            const int32_t slot = model->FindMaterialIndex(materialSlotNames[i]);
            if (slot >= 0 && size_t(slot) < list.size()) list[size_t(slot)] = materials[i];
        }
    }
    const Vec3& scale = GetScale();
    ApplyCharacterScale(actor, scale);
    if (SceneNode* root = model ? model->GetNode(0) : nullptr) {
        const Transform* t = actor.GetTransform();
        // The root takes the actor's position and rotation along with the scale, since the call
        // sets all three.
        root->SetTransform(t ? t->position : ZeroVector, t ? t->rotation : IdentityRotation, scale);
    }
}
