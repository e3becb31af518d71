/*
 * Turns property lists written in C++ into a level loaded in memory, without a file. Keys holds
 * one object's properties as fragments of JSON, and DefinitionLevel joins such objects into one
 * description when they are added. Loading compiles that text into the binary level format and
 * hands the bytes to a World through a memory stream. The helper functions supply broad sets of
 * keys with neutral values, on which a test overrides just what it is about. Objects have to be
 * added before the load, since the text is compiled afresh at that moment.
 */
#pragma once
// Weapon, projectile and damage definitions written as a JSON level description at run time,
// compiled by the level writer and loaded by a World through its first loading pass.
#include "engine/core/MemoryStream.h"
#include "fx/particles/ParticleTemplateReader.h"
#include "game/objects/BuiltinObjectClasses.h"
#include "tools/lib/LevelDescription.h"
#include "tools/lib/StreamWriter.h"
#include "world/World.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace definition_level {

// These numbers have to agree with the type records that DefinitionLevel::Json spells out as
// literals.
constexpr int WeaponType = 1, ProjectileType = 2, DamageType = 3, EffectType = 4, TrailType = 5,
              ObjectType = 6;

// Puts the text between quotes as it stands, without escaping, so it must hold no quotes,
// backslashes or control characters.
inline std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}
// Enough digits that a float reads back as written.
inline std::string Number(double value) {
    // Nine digits with sign, point and exponent, as in -1.23456789e-308, take 16 characters, so
    // the text fits with room to spare.
    char text[32];
    // The value has to be finite, as JSON has no number for infinity or NaN.
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// The properties of one definition by name, each as the JSON of its type and values.
class Keys {
public:
    // Like the other setters, returns the object itself so that calls can be chained.
    Keys& Int(const std::string& name, int32_t value) {
        return Set(name, "\"int\", \"values\": [" + std::to_string(value) + "]");
    }
    Keys& Float(const std::string& name, double value) {
        return Set(name, "\"float\", \"values\": [" + Number(value) + "]");
    }
    Keys& Text(const std::string& name, const std::string& value) {
        // A text is stored as an enum with one pair, whose label carries it: "shout" becomes [[0,
        // "shout"]].
        return Set(name, "\"enum\", \"values\": [[0, " + Quoted(value) + "]]");
    }
    // A link is a plain int property that holds the other object's id, so Int and Link on the same
    // name replace one another.
    Keys& Link(const std::string& name, int32_t id) { return Int(name, id); }
    Keys& Links(const std::string& name, const std::vector<int32_t>& ids) {
        std::string values;
        // The separator goes in front of each id but the first: 4 and 9 give "4, 9", and an empty
        // list gives an empty array.
        for (int32_t id : ids) values += (values.empty() ? "" : ", ") + std::to_string(id);
        return Set(name, "\"int\", \"values\": [" + values + "]");
    }
    // Pairs of number and label: {1, "a"} and {2, "b"} give [[1, "a"], [2, "b"]]. An empty list is
    // allowed and leaves the property present with no values.
    Keys& Enums(const std::string& name, const std::vector<std::pair<int32_t, std::string>>& e) {
        std::string values;
        for (const auto& [number, label] : e)
            values += std::string(values.empty() ? "" : ", ") + "[" + std::to_string(number) +
                      ", " + Quoted(label) + "]";
        return Set(name, "\"enum\", \"values\": [" + values + "]");
    }
    // Embedded entities of the given type, each with its own properties.
    Keys& Embedded(const std::string& name, int typeId, const std::vector<Keys>& entries) {
        // In this method entries is the parameter, which hides the member map of the same name.
        // The nested properties are turned into text here, so later changes to the given Keys have
        // no effect.
        std::string values;
        for (const Keys& entry : entries)
            values += std::string(values.empty() ? "" : ", ") +
                      "{\"type\": " + std::to_string(typeId) + ", \"entity\": {\"properties\": [" +
                      entry.Json() + "]}}";
        return Set(name, "\"object\", \"values\": [" + values + "]");
    }
    // Any property: its type name and the JSON array of its values.
    Keys& Raw(const std::string& name, const std::string& type, const std::string& values) {
        // The type comes without quotes, but the values must bring their own square brackets.
        return Set(name, Quoted(type) + ", \"values\": " + values);
    }
    // Takes one key out of a prepared set, for tests of a missing key. A name that is not there
    // changes nothing.
    Keys& Erase(const std::string& name) {
        entries.erase(name);
        return *this;
    }
    // Returns copies in sorted order, so a caller can erase keys while it walks through the list.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : entries) names.push_back(entry.first);
        return names;
    }
    // Gives the properties separated by commas but without the enclosing brackets, which Add and
    // Embedded put around them. They come out sorted by name, not in the order of the calls, and
    // no keys give an empty text.
    std::string Json() const {
        std::string json;
        for (const auto& [name, body] : entries)
            json += std::string(json.empty() ? "" : ", ") + "{\"name\": " + Quoted(name) +
                    ", \"type\": " + body + "}";
        return json;
    }

private:
    // The last value for a name wins, even with another type. This lets a test start from a
    // prepared set and override single keys.
    Keys& Set(const std::string& name, const std::string& body) {
        entries[name] = body;
        return *this;
    }
    // Maps a name to what follows "type": in its JSON. Int("Count", 3) stores "int", "values":
    // [3], to which Json adds the name in front and the closing brace.
    std::map<std::string, std::string> entries;
};

// A damage template's eight keys.
inline Keys DamageKeys(double kinetic, double piercing = 0.0) {
    Keys keys;
    for (const char* name : {"Energy", "Warp", "Blast", "Heat", "Frost"}) keys.Float(name, 0.0);
    // The chain ends in a reference to the local object, and returning by value copies it before
    // the local goes.
    return keys.Float("Kinetic", kinetic).Float("Piercing", piercing).Int("DamagePerSecond", 0);
}

// Every key of a projectile definition of type 1 without splash.
inline Keys ProjectileKeys(double kinetic) {
    Keys keys;
    for (const char* name : {"enableHeadShoot", "sticky", "stickOnCollisions", "OverTime", "Homing",
                             "PenetrateTargets", "ShootAnimLooped", "UseMultiMaterials",
                             "HitOtherTargets", "ImpactTimer", "DetonateAtEnd", "Splash"})
        keys.Int(name, 0);
    for (const char* name : {"InitialSpeed", "Acceleration", "MaxSpeed", "Gravity", "TurningSpeed",
                             "MaxTurningSpeed", "MinHomingSpread", "MaxHomingSpread",
                             "NPCMinRangeDst", "NPCMaxRangeDst", "CollisionRadius", "TrailWidth"})
        keys.Float(name, 0.0);
    for (const char* name : {"Model", "Animation", "ShootAnimation", "TravelSoundLabel",
                             "ImpactSoundLabel", "DetonationSoundLabel"})
        keys.Text(name, "");
    for (const char* name :
         {"Materials", "SpawnEffect", "ImpactEffect", "ImpactEffectMetal", "ImpactEffectFlesh",
          "ImpactEffectRock", "TravelEmmiter", "DetonationEffect", "TrailData"})
        keys.Link(name, 0);
    // What is not neutral: the type, a range of 100 and one embedded damage entry with the given
    // kinetic value.
    return keys.Int("ProjectileType", 1)
        .Float("TravelDistance", 100.0)
        .Embedded("Damage", DamageType, {DamageKeys(kinetic)});
}

// Every key that a firearm (type 1) reads, with zero values and empty texts.
inline Keys FirearmKeys(int32_t projectileId) {
    Keys keys;
    for (const char* name : {"WeaponName",
                             "CustomWeaponType",
                             "WeaponGroup",
                             "WeaponTypeRank",
                             "firerateType",
                             "UseMultiMaterials",
                             "WeaponIcon",
                             "UseAutoAim",
                             "primaryShootType",
                             "useBarrel",
                             "ammoType",
                             "ReloadTime",
                             "ReloadType",
                             "ClipSize",
                             "ShowBulletInWeapon",
                             "primaryFireRate",
                             "primaryBulletNumber",
                             "primaryShotSoundRepeat",
                             "secondaryFireRate",
                             "secondaryBulletNumber",
                             "secondaryShotSoundRepeat",
                             "AutoLock",
                             "AimLens",
                             "EnableLockOn",
                             "LockOnTime",
                             "AimUI",
                             "ForceAimShoot",
                             "FreeShootBulletBurstBase",
                             "FreeShootBulletBurstRandom",
                             "AimShootBulletBurstBase",
                             "AimShootBulletBurstRandom",
                             "FxEnabledAim",
                             "FxEnabledNoAim"})
        keys.Int(name, 0);
    for (const char* name : {"MinAttackRange", "DamageInc", "CylinderLength", "CylinderRadius",
                             "Recoil", "primarySpread", "secondarySpread", "minFov", "maxFov",
                             "ExtraDmgPgtNone", "ExtraDmgPgtOutLaw", "ExtraDmgPgtDemon"})
        keys.Float(name, 0.0);
    for (const char* name : {"PrimaryModel",
                             "PropWeaponDummy",
                             "HolsterAnim",
                             "DrawAnim",
                             "IdleAnim",
                             "AttackAnim",
                             "ReloadAnim",
                             "HolsterSoundLabel",
                             "DrawSoundLabel",
                             "AimEnter",
                             "AimExit",
                             "EmmiterDummy",
                             "ReloadSoundLoopLabel",
                             "ReloadSoundEndLabel",
                             "ShotSoundEmptyLabel",
                             "stopShotingSoundLabel",
                             "primaryShotSoundInsideLabel",
                             "primaryShotSoundOutsideLabel",
                             "secondaryShotSoundInsideLabel",
                             "secondaryShotSoundOutsideExtLabel"})
        keys.Text(name, "");
    for (const char* name :
         {"PrimaryMaterial", "Emmiter", "TrailDataSoft", "TrailDataMedium", "TrailDataHard",
          "TrailDataSpecial", "secondaryProjectile", "ExhaustEffect", "AimCameraPos",
          "AimCameraInside", "VehicleAimCamera", "AimModel"})
        keys.Link(name, 0);
    // Gives twelve links, from ImpactEffectSand to ImpactEffectGravel.
    for (const char* surface : {"Sand", "Snow", "Water", "Rock", "Metal", "Glass", "Flesh", "Wood",
                                "Ice", "Max", "Grass", "Gravel"})
        keys.Link(std::string("ImpactEffect") + surface, 0);
    for (const char* kind : {"Damage", "Rate", "Reload", "Clip"}) {
        for (int level = 1; level <= 5; ++level) {
            // For Damage and level 1 this is DamageUpgradeLevel1, and the prefixes below make
            // RequerimentsDamageUpgradeLevel1, PriceDamageUpgradeLevel1 and
            // CashDamageUpgradeLevel1. Four kinds, five levels and four keys make 80 keys in
            // total.
            const std::string suffix = std::string(kind) + "UpgradeLevel" + std::to_string(level);
            keys.Int(suffix, 0).Enums("Requeriments" + suffix, {});
            keys.Int("Price" + suffix, 0).Int("Cash" + suffix, 0);
        }
        // One per kind, outside the loop over the levels.
        keys.Int(std::string(kind) + "UpgradeBaseTrackingId", 0);
    }
    // Both embedded damages are zero, so a test that needs the weapon itself to hurt has to
    // replace them.
    return keys.Int("WeaponType", 1)
        .Link("primaryProjectile", projectileId)
        .Embedded("Damage", DamageType, {DamageKeys(0.0)})
        .Embedded("SpecialDamage", DamageType, {DamageKeys(0.0)});
}

// The level's objects: definitions and plain objects, each with an id and its keys.
class DefinitionLevel {
public:
    void Add(int typeId, int32_t id, const std::string& name, const Keys& keys,
             const std::string& extra = "") {
        // The keys become text at once, so changing them after the call does not reach the level.
        // A non-empty extra is pasted straight after the name and so must begin with a comma.
        objects += std::string(objects.empty() ? "" : ",\n") +
                   "{\"entity\": {\"type\": " + std::to_string(typeId) +
                   ", \"id\": " + std::to_string(id) + ", \"name\": " + Quoted(name) + extra +
                   ", \"properties\": [" + keys.Json() + "]}}";
    }
    // A particle template with one emitter that emits nothing.
    void AddParticle(int32_t id, const std::string& name) {
        // Templates go into the same list of children as the entities, in the order of the calls,
        // and so share the separator.
        objects += std::string(objects.empty() ? "" : ",\n") +
                   "{\"particle\": {\"id\": " + std::to_string(id) + ", \"name\": " + Quoted(name) +
                   ", \"emitters\": [{\"shape\": {\"kind\": \"none\"}}]}}";
    }
    // A further type record, for levels of other definitions.
    void AddType(int typeId, const std::string& name) {
        // Starts with a comma because it follows the six fixed records. Ids 1 to 6 are taken by
        // those.
        extraTypes += ", {\"id\": " + std::to_string(typeId) + ", \"name\": " + Quoted(name) + "}";
    }
    std::string Json() const {
        // One scene with one root folder, whose children are the objects added so far.
        return "{\"types\": [{\"id\": 1, \"name\": \"WeaponDef\"}, "
               "{\"id\": 2, \"name\": \"projectileDef\"}, {\"id\": 3, \"name\": \"Damage\"}, "
               "{\"id\": 4, \"name\": \"effect\"}, {\"id\": 5, \"name\": \"TrailDef\"}, "
               "{\"id\": 6, \"name\": \"deco\"}" +
               extraTypes +
               "], "
               "\"roots\": [{\"scene\": \"main\", \"folder\": {\"id\": 1, \"name\": \"Root\", "
               "\"children\": [" +
               objects + "]}}]}";
    }
    // Compiles anew on each call, so objects added since the last call are included.
    std::vector<uint8_t> Bytes() const {
        StreamWriter out;
        WriteLevel(out, CompileLevelDescription(Json()));
        return out.Data();
    }
    // Reads the level into the world and runs the first loading pass over every object; with
    // readyWorld, after the world's set-up (its render scene, camera and managers), as a level
    // load runs them.
    bool LoadInto(World& world, bool readyWorld = false) const {
        // Classes and the particle reader are registered before the load, which needs them to make
        // objects and templates from the stream.
        RegisterBuiltinObjectClasses();
        InstallParticleTemplateReader();
        // A named local that outlives the stream, which is built from its address and size.
        const std::vector<uint8_t> bytes = Bytes();
        MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString("levels/w.bquarn"));
        // On failure neither set-up nor the loading pass has run on the world.
        if (!world.Load(stream)) return false;
        if (readyWorld) world.Init();
        world.InitAllObjects();
        return true;
    }

private:
    // JSON of the children, separated by commas and without the enclosing brackets.
    std::string objects;
    std::string extraTypes;
};

template <class T>
T* Find(World& world, int32_t id) {
    // An unknown id and an object of another type both give null, as dynamic_cast passes a null
    // pointer through. Callers have to check the result.
    return dynamic_cast<T*>(world.entities.FindById(uint32_t(id)));
}

} // namespace definition_level
