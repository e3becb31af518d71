-- "Meet the sheriff" is done: the HUD says so and the step pays its experience.
function X601_R()
    ShowMessage("OBJECTIVE_SHERIFF_MET", 3000)
    IncreaseStat("experience", 10)
end
