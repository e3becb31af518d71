-- The street race won: its message, experience, coins and a gold pouch; the field leaves the
-- course and the winnings are saved.
function X4204_AA()
    ShowMessage("RACE_WON", 3000)
    IncreaseStat("experience", 60)
    SpawnSouls("Player", 25)
    CollectItem("GoldPouch")
    EndRace("StreetRace")
    SaveGame()
end
