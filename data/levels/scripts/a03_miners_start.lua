-- The miners' shift starts when the player walks onto its stretch of road: each miner it brings
-- shows on the map.
function X6210_H()
    SetMarker("MinersShift", true, "position")
end
