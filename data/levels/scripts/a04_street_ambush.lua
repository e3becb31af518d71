-- The ambush by the bank is over: won while the stranger's step runs, his job is done (the
-- result screen, then its experience). Lost, or sprung before the job was taken, it tells
-- nothing.
function X4303_B()
    if IsQuestFinished("QuestStreetAmbush") and IsQuestStepActive("HoldTheStreet") then
        FinishQuest("QuestStreetStranger")
    end
end
