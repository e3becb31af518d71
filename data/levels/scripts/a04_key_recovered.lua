-- The strongbox key is back: the HUD says so and the job pays its experience.
function X780_R()
    ShowMessage("OBJECTIVE_KEY_RECOVERED", 3000)
    IncreaseStat("experience", 20)
end
