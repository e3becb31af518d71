-- The shift is over, its last miner gone: the stretch leaves the map, and so do the miners.
function X6210_W()
    SetMarker("MinersShiftPlace", false, "position")
    SetMarker("MinersShift", false, "position")
end
