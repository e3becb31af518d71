#pragma once
// The opportunity kinds of ambush quests (type 3): what each sets up around its procedural-quest
// area (a victim, a desperate, a vehicle, attackers, a taxi route) and who must live or die for
// it to end. The ambush itself is part of the quest (QuestAmbush.cpp).
#include <array>
#include <cstdint>

struct QuestAmbushKind {
    bool victim;              // spawn a victim
    bool desperate;           // spawn a desperate
    bool vehicle;             // spawn a vehicle
    bool vehicleNearPlayer;   // the vehicle is placed near the player
    bool taxi;                // the victim travels to a taxi destination on a route
    bool randomAttackers;     // each attacker from its own random template
    bool oneTemplate;         // all attackers from one random template
    bool link;                // attackers and victim target each other
    bool victimTargetsPlayer; // the victim's AI target is the player
    bool victimMustLive;
    bool retargetVictim; // a victim without a live target takes the first live attacker
    bool desperateMustLive;
    bool vehicleMustLive;
    bool winOnArrival;     // won when the victim reaches the destination
    bool winWhenAllDead;   // won when every attacker is dead
    bool victimIsAttacker; // the victim counts among the attackers for winWhenAllDead

    static constexpr int32_t Count = 6;
    static const std::array<QuestAmbushKind, Count> Kinds;
    // Null for a kind outside 0 .. Count - 1, which sets up and checks nothing.
    static const QuestAmbushKind* Of(int32_t opportunityType);

    // Squared distances: the player is near a quest without an area, and the victim has
    // arrived.
    static constexpr float NearDistanceSquared = 10000.0f;
    static constexpr float ArrivalDistanceSquared = 25.0f;
    // Placement around the location of a quest without an area.
    static constexpr float SpawnRadiusMin = 1.0f;
    static constexpr float SpawnRadiusMax = 15.0f;
};
