#pragma once
// The map and the travel menus on the menu test bed: the travel services record what the menus
// ask of the game, and a level of campsites and lost-room doors whose ids are texts of the bed
// (named before Start, made after it, as the registries read the names through the texts).
#include "game/objects/Campsite.h"
#include "game/objects/CampsiteRegistry.h"
#include "game/objects/LostRoomDoor.h"
#include "game/objects/LostRoomRegistry.h"
#include "tests/gui/menus/MenuTestBed.h"
#include "tests/world/LevelFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace travel_test {

class TravelServices : public RecordingServices {
public:
    bool CanStopQuest() const override { return canStopQuest; }
    QuestStop StopQuestFromMap() override {
        ++mapStops;
        return stopResult;
    }
    void RestCampsiteInUse(int32_t state) override { restStates.push_back(state); }
    int32_t GetPlayerLevel() const override { return playerLevel; }
    int32_t GetWorldLevelIndex() const override { return worldLevel; }
    void TravelToArea(const char* name) override { areas.push_back(name); }
    void LoadLevelPath(const char* path) override { paths.push_back(path); }
    void RequestProgressSave(bool flag) override { saveFlags.push_back(flag); }

    bool canStopQuest = false;
    QuestStop stopResult = QuestStop::Nothing;
    int32_t mapStops = 0, playerLevel = 0, worldLevel = 0;
    std::vector<int32_t> restStates;
    std::vector<std::string> areas, paths;
    std::vector<bool> saveFlags;
};

class TravelBed {
public:
    TravelBed() {
        auto owned = std::make_unique<TravelServices>();
        game = owned.get();
        bed.services = game;
        MenuServices::Install(std::move(owned));
    }

    // Text index names an id of the level (before Start).
    void Name(uint16_t index, const char* name) {
        bed.texts.SetText(0, index, name);
        bed.texts.SetId(name, index);
    }
    // An id entity of that name and "Level".
    Entity* IdEntity(const char* name, int32_t levelIndex) {
        EntityRecordDesc record;
        record.id = nextId++;
        record.properties = {Property(level.S("Name"), 1, {IntValue(0, level.S(name))}),
                             Property(level.S("Level"), 2, {IntValue(levelIndex)})};
        level.Install();
        return level.Read(record);
    }
    // A campsite of this level whose global id is the name's.
    Campsite* MakeCampsite(const char* name) {
        Entity* id = IdEntity(name, 0);
        EntityRecordDesc record;
        record.id = nextId++;
        record.properties = {
            Property(level.S("CampGlobalId"), 2, {IntValue(int32_t(id->GetId()))})};
        level.Install();
        auto* campsite = level.ReadNew<Campsite>(record);
        campsite->LoadProperties();
        return campsite;
    }
    // A lost-room door of this level whose id is the name's.
    LostRoomDoor* MakeDoor(Entity* id) {
        EntityRecordDesc record;
        record.id = nextId++;
        record.properties = {Property(level.S("DoorId"), 2, {IntValue(int32_t(id->GetId()))})};
        level.Install();
        auto* door = level.ReadNew<LostRoomDoor>(record);
        door->LoadProperties();
        return door;
    }

    MenuTestBed bed;
    TravelServices* game = nullptr; // the installed services
    LevelFixture level;

private:
    int32_t nextId = 100;
};

} // namespace travel_test
