// What the gameplay state writes into the common progress and the quests' save, one byte at a
// time apart from the player's record and the tutorial bits.
#include "app/game/GS_GamePlay.h"

#include "engine/core/DataReader.h"
#include "engine/core/WritableStream.h"
#include "world/Entity.h"
#include "world/World.h"

namespace {

void WriteByte(WritableStream& stream, uint8_t value) {
    stream.Write(&value, 1);
}

Entity* Player() {
    World* world = World::GetInstance();
    return world ? world->GetPlayer() : nullptr;
}

} // namespace

void GS_GamePlay::SaveProfile(WritableStream& stream) {
    // A level without a player writes no player record, and reads none back.
    if (Entity* player = Player()) player->Save(stream);
    WriteByte(stream, promptOnOddMissions);
    WriteByte(stream, promptEveryFourthMission);
    stream.Write(&tutorialsShown, sizeof tutorialsShown);
    WriteByte(stream, tutorialMode);
}

bool GS_GamePlay::LoadProfile(Stream& stream) {
    if (Entity* player = Player(); player && !player->Load(stream)) return false;
    DataReader in(stream, "the profile");
    return in.U8(promptOnOddMissions) && in.U8(promptEveryFourthMission) &&
           in.U32(tutorialsShown) && in.U8(tutorialMode);
}

void GS_GamePlay::SaveControlFlags(WritableStream& stream) const {
    for (const uint8_t on : controlSwitches) WriteByte(stream, on);
    WriteByte(stream, questHintPending);
}

bool GS_GamePlay::LoadControlFlags(Stream& stream) {
    DataReader in(stream, "the control switches");
    for (uint8_t& on : controlSwitches)
        if (!in.U8(on)) return false;
    return in.U8(questHintPending);
}
