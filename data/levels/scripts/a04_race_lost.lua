-- The street race lost: the field leaves the course and the line opens for another try.
function X4204_AB()
    EndRace("StreetRace")
    Enable("RaceStartLine")
end
