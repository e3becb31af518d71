-- The knock on the mine's timbers: dust sifts out of the adit.
function X6412_T()
    Print("the mine answers the knock: dust out of the adit")
    Enable("MineDust")
end
