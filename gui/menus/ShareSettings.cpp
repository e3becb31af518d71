/*
 * Looks up store links by game id and builds the https addresses of the rate page and the share
 * pictures from two configurable hosts and fixed paths. All of it reads one shared ShareSettings,
 * reached through GetShareSettings, and lookups that match nothing give null or empty text.
 */
#include "gui/menus/ShareSettings.h"

namespace {
constexpr const char* RatePath = "/redir/?from=RVDN&game=RVDN&op=KTPA&ctg=GAME_REVIEW";
constexpr const char* PicturePath = "/games/mobile/kestrin/static/FB_";
constexpr int32_t WeaponType = 5, HorseType = 6, ClothesType = 7;
} // namespace

const ShareLink* ShareSettings::Find(const std::string& gameId) const {
    // Without this check an empty id would compare equal to an entry that has no game id.
    if (gameId.empty()) return nullptr;
    for (const ShareLink& entry : links)
        if (entry.gameId == gameId) return &entry;
    return nullptr;
}

std::string ShareSettings::LinkOf(const std::string& gameId) const {
    const ShareLink* entry = Find(gameId);
    return entry ? entry->link : std::string();
}

std::string ShareSettings::LabelLineOf(const std::string& gameId) const {
    const ShareLink* entry = Find(gameId);
    return entry ? entry->label + ": " + entry->link : std::string();
}

std::string ShareSettings::RateLink() const {
    return std::string("https://") + adsHost + RatePath;
}

std::string ShareSettings::PurchasePicture(int32_t itemType) const {
    const char* name = itemType == WeaponType    ? "WeaponBought"
                       : itemType == HorseType   ? "HorseBought"
                       : itemType == ClothesType ? "ClothesBought"
                                                 : nullptr;
    // Type 5 ends in FB_WeaponBoughtx96.png; a type other than 5, 6 or 7 gives an empty string.
    if (!name) return std::string();
    return std::string("https://") + contentHost + PicturePath + name + "x96.png";
}

std::string ShareSettings::QuestCompletePicture() const {
    return std::string("https://") + contentHost + PicturePath + "MissionCompletex96.png";
}

std::string ShareSettings::LevelUpPicture(int32_t /*level*/) const {
    return std::string("https://") + contentHost + PicturePath + "Levelupx96.png";
}

ShareSettings& GetShareSettings() {
    // Built on the first call; every caller then shares it, changes included.
    static ShareSettings settings;
    return settings;
}
