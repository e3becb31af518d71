/*
 * Compiles the Lua source held in an entity's event properties and starts the resulting functions
 * as threads of the script host. Bind fills a table of function references by event index; Fire
 * looks the event up there, hands the host the two entities and starts the thread. RunInlineScript
 * bypasses the table and compiles its text at each call. Both record what was asked before they
 * look for a function to run.
 */
#include "game/script/EntityScriptHooks.h"

#include "engine/core/PooledString.h"
#include "game/script/LuaManager.h"
#include "world/Entity.h"

#include <cstdio>

namespace {

char FoldCase(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool EqualNoCase(const char* a, const char* b) {
    // Stops at the end of the shorter string; the final test then tells a prefix from a match:
    // "OnEnter" against "OnEnter2" leaves a zero byte against '2'.
    for (; *a && *b; ++a, ++b)
        if (FoldCase(*a) != FoldCase(*b)) return false;
    return *a == *b;
}

bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

template <class Record>
void Remember(std::vector<Record>& records, Record record) {
    // At the limit the oldest record goes first, so a 33rd event pushes out the first and the
    // order stays oldest to newest.
    if (records.size() == EntityScriptHooks::RecordLimit) records.erase(records.begin());
    records.push_back(std::move(record));
}

} // namespace

// An event's number is its position here, and EventCodes runs in parallel, so an entry moved in
// one table has to move in the other.
const char* const EntityScriptHooks::EventNames[EventCount] = {"OnEnter",
                                                               "OnExit",
                                                               "OnEnterFront",
                                                               "OnExitFront",
                                                               "OnEnterBack",
                                                               "OnExitBack",
                                                               "OnStart",
                                                               "OnActivate",
                                                               "OnHit",
                                                               "OnDeath",
                                                               "OnTimer",
                                                               "AllDead",
                                                               "OnAvailable",
                                                               "OnEnable",
                                                               "OnDisable",
                                                               "OnStepVarMod",
                                                               "OnReport",
                                                               "OnConditionSuccess",
                                                               "OnInteract",
                                                               "OnKill",
                                                               "OnDestroy",
                                                               "OnEmptied",
                                                               "OnBatch",
                                                               "OnPosition",
                                                               "OnWin",
                                                               "OnLoss",
                                                               "OnAnimatedScript",
                                                               "OnEnter2",
                                                               "OnExit2",
                                                               "OnRacerHitByPlayer",
                                                               "OnRacerKillByPlayer",
                                                               "OnVisibility"};

// The skipped letters shift the codes after "P": OnReport, index 16, has "R", and OnBatch, index
// 22, has "Y".
const char* const EntityScriptHooks::EventCodes[EventCount] = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I",  "J",  "K",  "L",  "M",  "N",  "O",  "P",
    "R", "S", "T", "U", "V", "W", "Y", "Z", "AA", "AB", "AC", "AD", "AE", "AF", "AG", "AH"};

int EntityScriptHooks::FindEvent(const char* name) {
    if (!name) return -1;
    for (size_t i = 0; i < EventCount; ++i)
        if (EqualNoCase(name, EventNames[i])) return int(i);
    return -1;
}

// The event must be a valid index, as it is not checked here; Bind passes what FindEvent found.
// Owner -5 with event 0 gives "X-5", then "X_5", then "X_5_A".
std::string EntityScriptHooks::HandlerName(int32_t ownerId, int event) {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "X%d", ownerId);
    std::string name(prefix);
    for (char& c : name)
        if (!IsNameCharacter(c)) c = '_';
    name += '_';
    name += EventCodes[event];
    return name;
}

void EntityScriptHooks::Bind(Entity* boundOwner) {
    owner = boundOwner;
    if (!owner || !host || !owner->GetProperties()) return;
    for (EntityProperty& property : *owner->GetProperties()) {
        if (property.GetType() != EntityPropertyType::Text || property.GetCount() == 0) continue;
        const PooledString* propertyName = property.GetName();
        const int event = FindEvent(propertyName ? propertyName->c_str() : nullptr);
        if (event < 0) continue;
        const std::string name = HandlerName(owner->GetId(), event);
        // Running the chunk is what creates the global. With an empty property nothing is
        // compiled, but a global already under that name still becomes the handler.
        if (std::string* source = property.GetText(0); source && !source->empty())
            host->LoadChunk(*source, name.c_str(), true);
        // The source is not kept once compiled.
        property.ClearValue(0);
        const int32_t ref = host->GetFunctionRef(name.c_str());
        // A global that is nil comes back as NilRef and stays out of the table, so Fire answers 0
        // for that event.
        if (ref != LuaManager::NilRef) handlers[uint8_t(event)] = ref;
    }
}

int EntityScriptHooks::Fire(int32_t event, Entity* other) {
    // Unbound hooks have no owner whose handlers could run.
    if (!owner) return 0;
    Remember(fired, FiredEvent{event, other});
    // The range is tested before the cast to uint8_t: 256 would otherwise wrap to 0 and start the
    // OnEnter handler.
    auto found =
        event >= 0 && event < int32_t(EventCount) ? handlers.find(uint8_t(event)) : handlers.end();
    if (found == handlers.end() || !host) return 0;
    host->SetThis(owner);
    host->SetOther(other);
    return host->StartThread(found->second);
}

bool EntityScriptHooks::IsHandlerRunning(int32_t event) const {
    const int32_t ref = GetHandler(event);
    return ref != LuaManager::NilRef && host && host->IsFunctionRunning(ref);
}

int32_t EntityScriptHooks::GetHandler(int32_t event) const {
    if (event < 0 || event >= int32_t(EventCount)) return LuaManager::NilRef;
    auto found = handlers.find(uint8_t(event));
    return found == handlers.end() ? LuaManager::NilRef : found->second;
}

void EntityScriptHooks::RunInlineScript(const std::string& text, Entity* self, Entity* other,
                                        int32_t id, int32_t number) {
    Remember(inlineScripts, InlineScript{text, self, other, id, number});
    // Self becomes the owner from here on, so a later Fire passes it as `this`.
    owner = self;
    if (!host || !host->GetState()) return;
    char name[32];
    std::snprintf(name, sizeof name, "Y%d_%d", id, number);
    host->LoadChunk(text, name, true);
    // Each run compiles a new function, so plain references would pile up in the registry; a named
    // one lets the host release the previous run's, unless that still runs.
    const int32_t ref = host->TakeNamedRef(name);
    host->SetThis(owner);
    host->SetOther(other);
    host->StartThread(ref);
}

// Threads already started go on, as the host's slots hold them, not this table. The host pointer
// stays, so Bind can fill the table again.
void EntityScriptHooks::Clear() {
    owner = nullptr;
    handlers.clear();
    fired.clear();
    inlineScripts.clear();
}
