-- The strongbox key is in the bag. The collection says so at every later check too (each item
-- the bag takes, each load of the saves): only on the check that finishes the step, while it is
-- still active, does the HUD say so and the job pay its experience.
function X784_S()
    if IsQuestStepActive("RecoverTheKey") then
        ShowMessage("OBJECTIVE_KEY_RECOVERED", 3000)
        IncreaseStat("experience", 20)
    end
end
