-- The trip trigger at the countryside's west edge: the player who comes into it goes back to
-- town; the player who arrives from town by the road stands where it comes in, clear of it.
function X840_A()
    TripFromTrigger("TripToTown")
end

function X840_G()
    Move("Player", -108, 0, 0)
end
