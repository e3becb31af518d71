#pragma once
// The one place where techniques are loaded: a technique name becomes a file name, the file is
// read once and the technique is kept for the rest of the run, so every user of a name shares
// one object. Created on first use, destroyed by the game's shutdown. Renderer thread only.
#include "engine/core/LazyInstance.h"
#include "engine/core/PooledString.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class Technique;

class TechniqueRegistry {
public:
    static TechniqueRegistry* GetInstance() { return instance.Get(); }
    // The registry, or null; never creates it.
    static TechniqueRegistry* PeekInstance() { return instance.Peek(); }
    // Unloads every technique, deletes them, hands their streams back to the file system and
    // deletes the registry; nothing when there is none.
    static void Destroy();

    // A device fact the game pushes at start-up: on devices that need it the character
    // technique is read from a file of its own. Off until set; kept across Destroy.
    static void SetCharacterTechniqueSubstitution(bool on);
    // The file name of a technique name: ".xml" appended unless the name has a '.'; with the
    // character technique substitution on "char_npcharacter.xml" (any letter case) becomes
    // "char_npcharacter_motorola.xml".
    static PooledString FileNameOf(const PooledString& name);
    // The cached technique of the file name (letter case ignored), else the file loaded from
    // the file system; null, and nothing cached, when no mounted source has the file.
    Technique* Load(const PooledString& name);
    // Drops the passes of every cached technique, in load order.
    void UnloadAll();
    // Unloads and loads again every technique from the cursor's index to the end, in load
    // order, advancing the cursor; everything is done in one call, so the budget is not used
    // and the result is always true.
    bool ReloadFrom(uint32_t& cursor, int32_t budgetMs);

    uint32_t GetCount() const { return static_cast<uint32_t>(techniques.size()); }
    // The technique at an index in load order, or null.
    Technique* GetAt(uint32_t index) const;

private:
    TechniqueRegistry() = default;
    ~TechniqueRegistry();
    TechniqueRegistry(const TechniqueRegistry&) = delete;
    TechniqueRegistry& operator=(const TechniqueRegistry&) = delete;

    friend class LazyInstance<TechniqueRegistry>;
    static LazyInstance<TechniqueRegistry> instance;
    static bool substituteCharacterTechnique;

    // Owned, in load order; the index maps a file name to its position.
    std::vector<Technique*> techniques;
    std::unordered_map<PooledString, uint32_t, PooledStringHash> index;
};
