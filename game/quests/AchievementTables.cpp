/*
 * Supplies the fixed data behind the achievements: which kills and items count towards which one,
 * and the numbers and names by which each is known to the host, the tracking and the share icons.
 * The two record tables are read by position, and a record's index is also the index of its
 * progress and target in AchievementManager. Within a collecting record the slot of a name is its
 * bit in the progress mask, which NameMask builds for a whole list. The remaining functions turn
 * an achievement number into an outside id or name and keep no state.
 */
#include "game/quests/AchievementTables.h"

namespace AchievementTables {

// Kill record 2 carries six more outlaw names after an empty slot: matching and the mask stop
// at the empty slot, so they are never collected, yet the progress text lists them.
const KillRecord KillRecords[KillRecordCount] = {
    {2,
     nullptr,
     {"NPCD_Beholder", "NPCD_BlairWitch_A", "NPCD_BlairWitch_B", "NPCD_BlairWitch_C", "NPCD_RoachA",
      "NPCD_RoachB", "NPCD_RoachC", "NPCD_SalemWitch_A", "NPCD_SalemWitch_B", "NPCD_SalemWitch_C",
      "NPCD_VampireCowboy_A", "NPCD_VampireCowboy_B", "NPCD_VampireCowboy_C", "NPCD_WerewolfA",
      "NPCD_WerewolfB", "NPCD_WerewolfC"},
     KillCollectAll,
     0},
    {3,
     nullptr,
     {"NPCD_Buffalo", "NPCD_Coyote", "NPCD_GrizzlyBear", "NPCD_Jaguar", "NPCD_Warg",
      "NPCD_WildBoar", "NPCD_Crow", "NPCD_Vulture", "NPCD_Armadillo", "NPCD_Beaver", "NPCD_Chicken",
      "NPCD_Fox", "NPCD_JamaJama", "NPCD_Raccoon", "NPCD_Sheep", "NPCD_Skunk", "NPCD_Snake"},
     KillCollectAll,
     0},
    {4,
     nullptr,
     {"NPCD_Outlaw_Classic_A", "NPCD_Outlaw_Classic_B", "NPCD_Outlaw_Classic_C", nullptr,
      "NPCD_Outlaw_Mexicans_A", "NPCD_Outlaw_Mexicans_B", "NPCD_Outlaw_Mexicans_C",
      "NPCD_Outlaw_TopHat_A", "NPCD_Outlaw_TopHat_B", "NPCD_Outlaw_TopHat_C"},
     KillCollectAll,
     0},
    {14,
     nullptr,
     {"NPCD_Dancer_Female", "NPCD_Dancer_Female_Occupation", "NPCD_Farmer_Male",
      "NPCD_Male_Hostage", "NPCD_YankeeCitizen_Female", "NPCD_YankeeCitizen_Male",
      "NPCD_YankeeCitizenM_Occupation", "NPCD_YankeeCitizenM_Rider"},
     0,
     250},
    {29, "Special_Crucificator", {"NPCD_Buffalo"}, 0, 1},
    {27, nullptr, {"NPCD_WerewolfC"}, 0, 1},
    {26, nullptr, {"PD_Player"}, 0, 1},
    {34, nullptr, {"NPCD_Crow", "NPCD_Vulture"}, 0, 100},
    {6, nullptr, {}, 0, 500},
    {7, nullptr, {}, 0, 5000},
    {8, nullptr, {}, 0, 50000},
    {20, "Special_Impaler", {}, 0, 100},
    {38,
     nullptr,
     {"NPCD_Dancer_Female", "NPCD_Dancer_Female_Occupation", "NPCD_Farmer_Male",
      "NPCD_YankeeCitizen_Female", "NPCD_YankeeCitizen_Male", "NPCD_YankeeCitizenM_Occupation"},
     0,
     16},
    {17, "Blade_Scythe", {}, 0, 75},
    {18, "Special_DemonThrower", {}, 0, 50},
    {72, "Special_Impaler", {"NPCD_Beaver"}, 0, 1},
    {73, "Blade_Scythe", {}, KillWhileRiding, 10},
    {74, nullptr, {"NPCD_Beholder", "NPCD_Beholder_NoRotation"}, 0, 50},
};

// The order of the records and of the names in a collecting record is part of the saved
// statistics, since progress is stored per record and each name owns the bit of its slot.
// Inserting a name in the middle would hand collected bits to other items; adding one at the end
// leaves the earlier bits alone. A target of 1 makes a record a plain count, where one of the
// listed items is enough; 2 makes it a collection, not a count of two. The longest list has 30
// names, which still fits a 32-bit mask. An item may stand in several records, as ITEM_XP_Million
// does.
const ItemRecord ItemRecords[ItemRecordCount] = {
    {75,
     {"ITEM_cloth_Boots_HunterA",
      "ITEM_cloth_Boots_Poncho",
      "ITEM_cloth_Boots_Sheriff",
      "ITEM_cloth_Coat_HunterA",
      "ITEM_cloth_Coat_Poncho",
      "ITEM_cloth_Coat_Sheriff",
      "ITEM_cloth_Head_HunterA",
      "ITEM_cloth_Head_Poncho",
      "ITEM_cloth_Head_Sheriff",
      "ITEM_cloth_Pants_HunterA",
      "ITEM_cloth_Pants_Poncho",
      "ITEM_cloth_Pants_Sheriff",
      "ITEM_Heal_Full",
      "ITEM_horse_AmericanWarmblood",
      "ITEM_horse_Appaloosa",
      "ITEM_horse_StandardbredTrotter",
      "ITEM_weap_Crucificator",
      "ITEM_weap_LeeNavy",
      "ITEM_weap_Peacemaker",
      "ITEM_weap_Peppergun",
      "ITEM_weap_Railgun",
      "ITEM_weap_SawedOff",
      "ITEM_weap_Scythe",
      "ITEM_weap_Sniper",
      "ITEM_XP_25000",
      "ITEM_XP_250000",
      "ITEM_XP_5000",
      "ITEM_XP_50000",
      "ITEM_XP_Million",
      "ITEM_horse_MechanicalHorse"},
     1},
    {24, {"ITEM_XP_Million"}, 1},
    {28,
     {"ITEM_cloth_Boots_Business", "ITEM_cloth_Boots_Gunner",  "ITEM_cloth_Boots_HunterA",
      "ITEM_cloth_Boots_HunterB",  "ITEM_cloth_Boots_Outlaw",  "ITEM_cloth_Boots_Poncho",
      "ITEM_cloth_Boots_Sheriff",  "ITEM_cloth_Coat_Business", "ITEM_cloth_Coat_Gunner",
      "ITEM_cloth_Coat_HunterA",   "ITEM_cloth_Coat_HunterB",  "ITEM_cloth_Coat_Outlaw",
      "ITEM_cloth_Coat_Poncho",    "ITEM_cloth_Coat_Sheriff",  "ITEM_cloth_Head_Business",
      "ITEM_cloth_Head_Gunner",    "ITEM_cloth_Head_HunterA",  "ITEM_cloth_Head_HunterB",
      "ITEM_cloth_Head_Outlaw",    "ITEM_cloth_Head_Poncho",   "ITEM_cloth_Head_Sheriff",
      "ITEM_cloth_Pants_Business", "ITEM_cloth_Pants_Gunner",  "ITEM_cloth_Pants_HunterA",
      "ITEM_cloth_Pants_HunterB",  "ITEM_cloth_Pants_Outlaw",  "ITEM_cloth_Pants_Poncho",
      "ITEM_cloth_Pants_Sheriff"},
     2},
    {21,
     {"ITEM_weap_BurnsideCarbine", "ITEM_weap_ChargeGun", "ITEM_weap_ColtDragoon",
      "ITEM_weap_Crucificator", "ITEM_weap_DemonThrower", "ITEM_weap_DoubleBarrel",
      "ITEM_weap_DualBarrelGun", "ITEM_weap_Impaler", "ITEM_weap_LeeNavy", "ITEM_weap_Peacemaker",
      "ITEM_weap_Peppergun", "ITEM_weap_Railgun", "ITEM_weap_Remington", "ITEM_weap_RevolverSniper",
      "ITEM_weap_SawedOff", "ITEM_weap_Scythe", "ITEM_weap_Sniper", "ITEM_weap_Winchester",
      "ITEM_weap_Gatling"},
     2},
    {33,
     {"ITEM_horse_AmericanWarmblood", "ITEM_horse_Appaloosa", "ITEM_horse_EnglishBloodbreed",
      "ITEM_horse_FloridaCracker", "ITEM_horse_MorganHorse", "ITEM_horse_SpanishMustang",
      "ITEM_horse_StandardbredTrotter", "ITEM_horse_MechanicalHorse"},
     2},
};

namespace {

// The host's trophies of achievements 0 to 27; the later ones have none.
constexpr int32_t TrophiesOfFirstAchievements[] = {2,  22, 7,  11, 12, 1,  8,  9,  10, 3,
                                                   4,  5,  6,  14, 13, 15, 16, 17, 18, 0,
                                                   19, 20, 21, 23, 24, 25, 26, 27};
// Taken from the array, 28 at present, so the range check in TrophyIndex follows when trophies are
// added at the end.
constexpr int32_t TrophyCount = int32_t(sizeof(TrophiesOfFirstAchievements) / sizeof(int32_t));

// The tracking ids run from 3502 with four ids left out: after 19, 22, 29 and 72.
constexpr int32_t FirstTrackingId = 3502;
// Each entry is the last achievement before a left-out id, not the id itself. TrackingId compares
// with every entry, so their order does not matter.
constexpr int32_t TrackingGapsAfter[] = {19, 22, 29, 72};

// Indexed by achievement number, so the order must stay in step with the numbers used in the
// records and statistics: 22 is "MoreGold" and 25 "WastingAmmo". The array has a fixed size; a
// name too many fails to compile, but one too few leaves a null pointer at the end, which
// ShareIconName would pass on.
const char* const ShareIconNames[AchievementCount] = {"Western101",
                                                      "MasterFragger",
                                                      "StraightToHell",
                                                      "TopOfTheFood",
                                                      "JudgeKestrin",
                                                      "Gadgeteer",
                                                      "NaturalBornKiller",
                                                      "AngelOfDeath",
                                                      "Genocide",
                                                      "DemonHunterI",
                                                      "DemonHunterII",
                                                      "DemonHunterIII",
                                                      "DemonHunterIV",
                                                      "100Completion",
                                                      "RunForTheHills",
                                                      "DontStopMusic",
                                                      "TooHardcore",
                                                      "WhoNeedsGuns",
                                                      "Frisbee",
                                                      "KABOOM",
                                                      "Longinus",
                                                      "ExcellentCustomer",
                                                      "MoreGold",
                                                      "LoneRanger",
                                                      "TheFastWay",
                                                      "WastingAmmo",
                                                      "DeathIsNotEnd",
                                                      "BiggerTheyAre",
                                                      "UnlimitedWardrobe",
                                                      "RoastBeef",
                                                      "TheBeast",
                                                      "Homeless",
                                                      "InsideBox",
                                                      "FullStable",
                                                      "BirdsOfPrey",
                                                      "HerdAttack",
                                                      "ToSleep",
                                                      "WhereNoMan",
                                                      "Population0",
                                                      "FortDeath",
                                                      "DungeonCrawler",
                                                      "KingOfKings",
                                                      "RescueTeam",
                                                      "BadBoys",
                                                      "CircusBoy",
                                                      "KeepSending",
                                                      "TargetExterminator",
                                                      "SilentKiller",
                                                      "Lightspeed",
                                                      "MeatForTheGod",
                                                      "Apothecary",
                                                      "NoMoreCritters",
                                                      "NoDeal",
                                                      "FlowerPower",
                                                      "HonneyBunches",
                                                      "Ethnobotanny",
                                                      "LastCall",
                                                      "December",
                                                      "Gourmet",
                                                      "TheSpot",
                                                      "ChickenGod",
                                                      "LordOfThat",
                                                      "Kidnapped",
                                                      "GatesOfHell",
                                                      "SocorroRace",
                                                      "OneShot",
                                                      "ShootingGallery",
                                                      "StrongHoldKeeper",
                                                      "MassiveCave",
                                                      "MoreStars",
                                                      "TonicDrinker",
                                                      "VodooMood",
                                                      "TwistedMeaning",
                                                      "HeavyCavalry",
                                                      "EyeOfBeholder",
                                                      "Benjamin"};

} // namespace

// Numbers outside the table, negative ones included, give 0. That is also the real trophy of
// achievement 19, so a caller cannot tell from the result alone whether an achievement has a
// trophy of its own.
int32_t TrophyIndex(int32_t achievement) {
    return achievement >= 0 && achievement < TrophyCount ? TrophiesOfFirstAchievements[achievement]
                                                         : 0;
}

// Adds one for each gap that lies below the achievement. Achievement 19 gets 3502 + 19 = 3521, 20
// gets 3502 + 20 + 1 = 3523, so 3522 is never given out, and the last one, 75, has passed all four
// gaps and gets 3581. The number is not checked against the range of achievements.
int32_t TrackingId(int32_t achievement) {
    int32_t id = FirstTrackingId + achievement;
    // The comparison is strict because the achievement named in the list still comes before its
    // gap: 72 has passed three gaps and gets 3577, 73 has passed four and gets 3579.
    for (int32_t last : TrackingGapsAfter)
        if (achievement > last) ++id;
    return id;
}

// An achievement out of range gives an empty string, not null, so the result can be appended to a
// path without a test. The text is a constant that the caller must not free.
const char* ShareIconName(int32_t achievement) {
    return achievement >= 0 && achievement < AchievementCount ? ShareIconNames[achievement] : "";
}

// Sets one bit for each leading name, which gives the mask of a completely collected list. The 8
// horses of item record 4 give 255, the 16 monsters of kill record 0 give 65535, and a list whose
// first slot is empty gives 0. The bits are the ones CollectedList tests when it marks a name as
// collected.
int32_t NameMask(const char* const* names, int32_t slots) {
    int32_t mask = 0;
    // The bound is tested before the slot is read, and the pointer before its first character, so
    // a completely filled list and a null slot both end the loop properly. The loop ends at the
    // first empty slot instead of skipping it: kill record 2 gives 7 for its first three names,
    // and the names after the gap add no bits. Shifting an unsigned 1 keeps slot 31 defined, where
    // a signed shift would reach the sign bit; more than 32 slots would not fit.
    for (int32_t j = 0; j < slots && names[j] && names[j][0]; ++j) mask |= int32_t(1u << j);
    return mask;
}

} // namespace AchievementTables
