-- The street race won: experience and a gold pouch, and the field leaves the course.
function X4204_AA()
    IncreaseStat("experience", 60)
    CollectItem("GoldPouch")
    EndRace("StreetRace")
end
