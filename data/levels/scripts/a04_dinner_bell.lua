-- The dinner bell in the town's corner: ringing it starts the countdown to dinner.
function X4040_T()
    Enable("BellTimer")
end
