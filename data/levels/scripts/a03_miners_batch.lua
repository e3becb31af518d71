-- The shift's first miners are all out: the stretch they set out from shows on the map.
function X6210_Y()
    SetMarker("MinersShiftPlace", true, "position")
end
