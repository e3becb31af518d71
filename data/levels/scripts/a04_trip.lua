-- The trip trigger at the town's east end: the player who comes into it goes out to the
-- countryside; the player who comes back from there by the road stands at the end of the street,
-- clear of it.
function X840_A()
    TripFromTrigger("TripToRanch")
end

function X840_G()
    Move("Player", 54, 10, 0)
end
