-- "a04"'s start: the level's title, the greeting dialog that waits for a tap, a fade through
-- black, a short skippable scene and a marker over the windmill. A title and a dialog
-- each hold the script until they are gone.
function X1_G()
    ShowTitle("A04_TITLE")
    while IsDialogOpen() do Wait(0) end
    StartDialog("A04_GREETING", 0)
    while IsDialogOpen() do Wait(0) end
    FadeOut(400)
    FadeIn(400)
    SetCinematic(true, true)
    Wait(3000)
    SetCinematic(false, false)
    SetMarker("Windmill", true, "position")
end
