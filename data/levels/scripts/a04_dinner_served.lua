-- The bell's countdown has run out: dinner is served, and the timer stops until the next ring.
function X4041_K()
    ShowMessage("DINNER_SERVED", 3000)
    Disable("BellTimer")
end
