-- The sheriff's doorstep: the player who comes to it has met the sheriff.
function X603_A()
    ModStepVar("MeetTheSheriff", 0, 0, 1)
end
