-- "a04"'s start: the rider in his saddle, the level's title, the greeting dialog that waits for
-- a tap, a fade through black, a short skippable scene and a marker over the windmill. A title
-- and a dialog each hold the script until they are gone. Later the lock puzzle of a strongbox, then the
-- prompt that teaches the pad.
function X1_G()
    -- The bandit on the road east of town sits on his horse from the start.
    _AIStartDriving("BanditRider", "RiderHorse")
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
    -- Half a minute later the saloon's strongbox lock is tried: a puzzle of the move files 4 to
    -- 6 with 20 moves; the script goes on once it is solved or given up.
    Wait(30000)
    StartLock(3, 6, 20)
    -- Two seconds after the lock the pad's prompt; the script waits until it is done.
    Wait(2000)
    ShowTutorial("Tutorial_Pad")
end
