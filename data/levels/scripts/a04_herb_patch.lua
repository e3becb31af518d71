-- The sage patch in the town's corner: the player who steps onto it is offered the herb job.
function X4011_A()
    Enable("QuestGatherSage")
end
