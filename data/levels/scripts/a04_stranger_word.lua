-- The stranger by the bank offers his job once: taken, its step starts and the ambush's win
-- will finish it.
function X4306_A()
    if IsQuestStarted("QuestStreetStranger") or IsQuestFinished("QuestStreetStranger") then
        return
    end
    if ShowQuestInterface("QuestStreetStranger") then
        StartStep("HoldTheStreet")
    end
end
