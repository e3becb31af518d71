/*
 * Turns the keys of an item template into the fields the inventory, the shop and the pick-ups
 * read. LoadProperties drives it: common keys come first, then those that depend on the item's
 * kind, then the materials, and registration with the inventory comes last, when the item is
 * complete. Links to other entities are stored as ids and looked up in the current level scene, so
 * what they point to must already be findable there; a link that fails becomes null.
 */
#include "game/quests/ItemDef.h"

#include "engine/core/FilePath.h"
#include "engine/core/Log.h"
#include "engine/core/TextTable.h"
#include "game/characters/VehicleDef.h"
#include "game/combat/WeaponDef.h"
#include "game/quests/Inventory.h"
#include "world/DecoSettings.h"
#include "world/EntityProperty.h"
#include "world/LevelScene.h"
#include "world/ModelLodSource.h"

namespace {

// The order is that of ItemDef::texts: index 1 is "nameTextID", which NameText relies on.
constexpr const char* TextKeys[ItemDef::TextKeyCount] = {
    "scrTextID",   "nameTextID",        "descTextID",       "miniDescTextID", "shareTextTitleID",
    "shareTextID", "shareEmailTitleID", "shareEmailTextID", "shareSMSTextID", "sharePopupTextID"};

// Category texts of the kinds that have one.
constexpr int32_t PlainCategory = 14632;
constexpr int32_t HealthCategory = 14627;
constexpr int32_t BoostCategory = 14838;
constexpr int32_t AmmunitionCategory = 14626;
constexpr int32_t WeaponCategory = 14625;
constexpr int32_t HorseCategory = 14628;
constexpr int32_t OutfitCategory = 14629;
constexpr int32_t Kind11Category = 14630;
constexpr int32_t Kind12Category = 14631;
constexpr int32_t FullSpeedPercent = 100;
constexpr float PercentToFraction = 0.01f;

// The property's word at the index is an entity id. Null comes back for a missing scene, property,
// word or entity, and callers can pass that straight to dynamic_cast, which keeps it null.
Entity* ResolveLink(const EntityProperty* property, uint32_t index) {
    uint32_t id = 0;
    LevelScene* scene = LevelScene::GetCurrent();
    if (!scene || !property || !property->GetFirstWord(index, id)) return nullptr;
    return scene->entities.FindById(id);
}

Entity* ResolveLink(const Entity& entity, const char* key) {
    return ResolveLink(entity.FindProperty(key), 0);
}

// A missing key is looked up as the empty name.
int32_t ReadTextIndex(const Entity& entity, const char* key) {
    PooledString name;
    entity.GetStringProperty(PooledString(key), name);
    const TextTable* table = TextTable::GetInstance();
    return table ? table->GetIndexByName(name) : -1;
}

// A model or animation name becomes a path: one that could leave the data folders is ignored.
void ReadResourceName(const Entity& entity, const char* key, PooledString& out) {
    // Read into a local first, so a missing or refused name leaves the field as it was.
    PooledString name;
    if (!entity.GetStringProperty(PooledString(key), name)) return;
    if (!IsSafeResourceName(name)) {
        LogErrorPrintf("Item %d: %s \"%s\" is no safe resource name; it is ignored", entity.GetId(),
                       key, name.c_str());
        return;
    }
    out = name;
}

} // namespace

const PooledString* ItemDef::GetTypeName() const {
    // Static, so the returned pointer stays valid and all items share the one name.
    static const PooledString name("ItemDef");
    return &name;
}

void ItemDef::LoadProperties() {
    Entity::LoadProperties();
    for (int32_t i = 0; i < TextKeyCount; ++i) texts[i] = ReadTextIndex(*this, TextKeys[i]);
    GetIntProperty(PooledString("iconID"), icon);
    GetIntProperty(PooledString("DynamicPricingId"), dynamicPricingId);
    discount = 0.0f;
    GetIntProperty(PooledString("baseprice"), coinPrice);
    GetIntProperty(PooledString("cashprice"), cashPrice);
    GetBoolProperty(PooledString("sellable"), sellable);
    GetBoolProperty(PooledString("autopick"), autopick);
    GetIntProperty(PooledString("itemType"), itemType);
    GetIntProperty(PooledString("amount"), amount);
    GetIntProperty(PooledString("stackSize"), stackSize);
    GetIntProperty(PooledString("level"), level);
    // Reset first, so that kinds other than packs and products end with -1 even when the
    // properties are loaded again.
    packProductRow = -1;
    if (itemType == TypePack || itemType == TypeProduct)
        GetIntProperty(PooledString("IAPProductId"), packProductRow);
    GetIntProperty(PooledString("trackingId"), trackingId);
    ReadResourceName(*this, "Model", modelName);
    ReadResourceName(*this, "Animation", animationName);
    GetBoolProperty(PooledString("UseLoop"), animationLoops);
    GetIntProperty(PooledString("ShopOrder"), shopOrder);
    float freeHours = 0.0f;
    GetFloatProperty(PooledString("timeForFree"), freeHours);
    // Two hours become 7200000 ms. Zero or a negative number gives 0, which the free timer takes
    // as never free.
    freePeriodMs = freeHours > 0.0f ? freeHours * MsPerHour : 0.0f;
    // Needs itemType as read above and may rewrite it, so it must run after that key and before
    // the item is registered.
    ReadKindKeys();
    int32_t speedPercent = FullSpeedPercent;
    GetIntProperty(PooledString("AnimSpeed"), speedPercent);
    // A percentage of 150 plays at 1.5 times the speed; the starting value of 100 gives 1.
    animationSpeed = float(speedPercent) * PercentToFraction;
    ReadMaterials();
    if (const EntityProperty* lod = FindProperty("LodCutoff"))
        lodCutoff = dynamic_cast<const ModelLodSource*>(lod->GetObject(0));
    // Comes last because the inventory gets the item itself and should find its kind already
    // settled. Without an inventory the item loads all the same, unregistered.
    if (Inventory* inventory = Inventory::GetInstance()) inventory->RegisterItem(this);
}

// Reads the keys that only one kind has and picks the category text. Kinds 11, 12 and 13 are
// folded into TypePlain here, after which 11 and 12 can be told apart only by that text.
void ItemDef::ReadKindKeys() {
    categoryText = 0;
    switch (itemType) {
    case 0:
    case 13:
        itemType = TypePlain;
        categoryText = PlainCategory;
        break;
    case TypeConsumable:
        GetIntProperty(PooledString("stat"), stat);
        // Any stat other than health, an unknown one included, gets the boost text.
        categoryText = stat != StatHealth ? BoostCategory : HealthCategory;
        break;
    case TypeAmmunition:
        GetIntProperty(PooledString("ammoType"), ammoType);
        categoryText = AmmunitionCategory;
        break;
    case TypeWeapon:
        // An id that leads to an entity of another type gives null, as a missing link does.
        weapon = dynamic_cast<const WeaponDef*>(ResolveLink(*this, "weapon"));
        categoryText = WeaponCategory;
        break;
    case TypeHorse:
        vehicle = dynamic_cast<VehicleDef*>(ResolveLink(*this, "vehicle"));
        categoryText = HorseCategory;
        break;
    case TypeOutfit:
        GetFloatProperty(PooledString("ClothesArmor"), bonus);
        GetIntProperty(PooledString("ClothesPart"), outfitSlot);
        GetIntProperty(PooledString("ClothesVarIndex"), outfitPart);
        categoryText = OutfitCategory;
        break;
    case TypePack: {
        // Cleared so that a second load does not double the pack. A link that fails is still
        // added, as a null, and so the others keep their positions.
        packItems.clear();
        if (const EntityProperty* pack = FindProperty("itemsPack"))
            for (uint32_t i = 0; i < pack->GetCount(); ++i)
                packItems.push_back(dynamic_cast<ItemDef*>(ResolveLink(pack, i)));
        GetIntProperty(PooledString("cashPack"), packCash);
        GetIntProperty(PooledString("coinsPack"), packCoins);
        break;
    }
    case 11:
        itemType = TypePlain;
        categoryText = Kind11Category;
        break;
    case 12:
        itemType = TypePlain;
        categoryText = Kind12Category;
        break;
    // The remaining kinds keep their itemType and have no category text.
    default:
        break;
    }
}

// With UseMultiMaterials the list gives one slot per value; otherwise only its first value counts.
void ItemDef::ReadMaterials() {
    materials.clear();
    bool multiple = false;
    GetBoolProperty(PooledString("UseMultiMaterials"), multiple);
    const EntityProperty* list = FindProperty("Materials");
    if (multiple) {
        for (uint32_t i = 0; list && i < list->GetCount(); ++i) {
            uint32_t id = 0;
            // A link that cannot be read takes a null slot instead of being left out, since the
            // later materials would otherwise move up by one.
            materials.push_back(list->GetFirstWord(i, id) ? ResolveMaterialLink(*this, id)
                                                          : nullptr);
        }
        return;
    }
    uint32_t id = 0;
    // The single case always leaves exactly one slot, null if there is no material, whereas the
    // multiple case leaves none when the list is missing.
    materials.push_back(list && list->GetFirstWord(0, id) ? ResolveMaterialLink(*this, id)
                                                          : nullptr);
}
