#pragma once
// The map and the travel menus on the menu test bed: the travel services record what the menus
// ask of the game, and a level of campsites and lost-room doors whose ids are texts of the bed
// (named and listed in the level's strings before Start, made after it, as the registries
// read the names through the texts).
#include "game/objects/Campsite.h"
#include "game/objects/CampsiteRegistry.h"
#include "game/objects/LostRoomDoor.h"
#include "game/objects/LostRoomRegistry.h"
#include "gui/GuiButton.h"
#include "gui/GuiGroup.h"
#include "gui/Menu.h"
#include "tests/gui/menus/MenuTestBed.h"
#include "tests/world/LevelFixture.h"
#include "world/World.h"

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
    int32_t GetWorldLevelIndex() const override { return worldLevel; }
    void TravelToArea(const char* name) override { areas.push_back(name); }
    void LoadLevelPath(const char* path) override { paths.push_back(path); }
    void RequestProgressSave(bool flag) override { saveFlags.push_back(flag); }

    bool canStopQuest = false;
    QuestStop stopResult = QuestStop::Nothing;
    int32_t mapStops = 0, worldLevel = 0;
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
    // The level's string table: the keys and these names, installed once (the read objects'
    // names point into it).
    void Strings(const std::vector<const char*>& names) {
        for (const char* key : {"Name", "Level", "CampGlobalId", "DoorId", "LayerMap"})
            level.S(key);
        for (const char* name : names) level.S(name);
        level.Install();
    }
    // An id entity of that name and "Level".
    Entity* IdEntity(const char* name, int32_t levelIndex) {
        EntityRecordDesc record;
        record.id = nextId++;
        record.properties = {Property(level.S("Name"), 1, {IntValue(0, level.S(name))}),
                             Property(level.S("Level"), 2, {IntValue(levelIndex)})};
        return level.Read(record);
    }
    // A campsite whose global id is the id entity's name.
    Campsite* MakeCampsite(Entity* id) {
        EntityRecordDesc record;
        record.id = nextId++;
        record.properties = {
            Property(level.S("CampGlobalId"), 2, {IntValue(int32_t(id->GetId()))})};
        auto* campsite = level.ReadNew<Campsite>(record);
        campsite->LoadProperties();
        return campsite;
    }
    // A lost-room door of this level whose id is the name's.
    LostRoomDoor* MakeDoor(Entity* id) {
        EntityRecordDesc record;
        record.id = nextId++;
        record.properties = {Property(level.S("DoorId"), 2, {IntValue(int32_t(id->GetId()))})};
        auto* door = level.ReadNew<LostRoomDoor>(record);
        door->LoadProperties();
        return door;
    }

    // The run-time buttons of a menu's group element; sized as the bed sizes the layout's (to be
    // laid out by the next step) when size is set.
    std::vector<GuiButton*> Buttons(int32_t menuId, int32_t group, bool size = false) {
        std::vector<GuiButton*> found;
        auto* element = static_cast<GuiGroup*>(bed.Element(menuId, group));
        if (!element || element->GetType() != GuiElement::GroupType) return found;
        for (GuiElement* child : element->GetChildren()) {
            if (child->GetType() != GuiElement::ButtonType) continue;
            auto* button = static_cast<GuiButton*>(child);
            found.push_back(button);
            if (!size) continue;
            button->SetGeometry(0, 0, MenuTestBed::ButtonWidth, MenuTestBed::ButtonHeight);
            button->midH = MenuTestBed::ButtonHeight;
        }
        return found;
    }
    static std::vector<int32_t> TextIds(const std::vector<GuiButton*>& buttons) {
        std::vector<int32_t> ids;
        for (const GuiButton* button : buttons) ids.push_back(Menu::TextIdOf(button));
        return ids;
    }

    MenuTestBed bed;
    TravelServices* game = nullptr; // the installed services
    // A World, which the doors look their links up in.
    BasicLevelFixture<World> level;

private:
    int32_t nextId = 100;
};

} // namespace travel_test
