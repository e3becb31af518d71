#pragma once
// What ties a quest to the levels it is offered in (type "QuestLinker"). Every linker is in the
// process-wide linker list from construction. A linker may send the player to a quest level of
// its own; the quest-level state says how that level went.
#include "world/ClassWideList.h"
#include "world/WorldObject.h"

#include <string>

class Stream;
class WritableStream;

class QuestLinker : public WorldObject {
public:
    explicit QuestLinker(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {
        linkers.Add(this);
    }
    ~QuestLinker() override { linkers.Remove(this); }

    int GetTypeIndex() const override { return typeIndex; }

    // A linker's own state.
    static constexpr int32_t StateIdle = 0;
    static constexpr int32_t StateActive = 1;
    static constexpr int32_t StateDone = 2;
    static constexpr int32_t NoStep = -1;

    // The quest-level state.
    static constexpr int32_t QuestLevelNone = 0;
    static constexpr int32_t QuestLevelPlaying = 1;
    static constexpr int32_t QuestLevelWon = 2;
    static constexpr int32_t QuestLevelFailed = 3;

    // What the game does after ReturnFromQuestLevel.
    enum class AfterReturn { SaveLastLevel, SaveProgress, Nothing };

    // The count of linkers in state 1 or 2, then their records.
    static void SaveActive(WritableStream& stream);
    // Re-activates each saved linker's current step, only when the count matches.
    static bool LoadActive(Stream& stream);
    // The count of all linkers and each linker's record.
    static void SaveAll(WritableStream& stream);
    // Applies the records, in list order, only when the count matches.
    static bool LoadAll(Stream& stream);
    // Run once a level's progress is read: a won or failed quest level sets the linker's state,
    // forgets the return point and asks for a progress save; a running one keeps its quest; a
    // normal level asks for "save_llvl".
    static AfterReturn ReturnFromQuestLevel();
    // The linker of that name in the list, or null.
    static QuestLinker* FindByName(const std::string& name);

    int32_t state = StateIdle;
    int32_t currentStep = NoStep;
    // The id the tracking events name the linker's quest by.
    int32_t trackingId = 0;

    static inline int32_t questLevelState = QuestLevelNone;
    static inline uint8_t questLevelFlag = 1;
    static inline int32_t questLevelResult = 0;
    // The linker whose quest level is played, and the level to go back to.
    static inline std::string activeLinkerName;
    static inline std::string returnLevel;

    static inline int32_t typeIndex = 0;
    static inline ClassWideList<QuestLinker> linkers;
};
