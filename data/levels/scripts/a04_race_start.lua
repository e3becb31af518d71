-- The race's line west of the bridge: riding into it lines the player up against the town's two
-- riders; the line stays shut while the race is on.
function X4205_A()
    Disable("RaceStartLine")
    StartRace("StreetRace")
end
