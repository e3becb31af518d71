-- Talking to the sheriff: he asks for the strongbox key the bandits took, and the job starts.
function X743_T()
    if not IsQuestStarted("QuestBanditTrouble") then
        ShowMessage("SHERIFF_ASKS_FOR_KEY", 3000)
        StartStep("RecoverTheKey")
    end
end
