/*
 * Answers queries on a sound pack's tables and picks sounds for its events. Labels and names are
 * first resolved to a uid, -1 when there is no match, and the uid path then rejects -1. Results
 * hold pointers into the pack's own strings and vectors, so they last only until those change or
 * Clear runs. Events also carry running state, which PickEventSound advances and ResetEvent
 * rewinds; nothing here locks, so callers must not run these alongside other use of the same
 * event.
 */
#include "audio/SoundPack.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {
// A null result tells a missing label from one that is present but empty.
const char* LabelOf(bool has, const std::string& label) {
    return has ? label.c_str() : nullptr;
}

const char* const* TextsOf(const SoundPackCustomParams& custom) {
    return custom.texts.empty() ? nullptr : custom.texts.data();
}

// The uid is the index into the table, and the entry must carry that same uid. In a table of 3,
// uids -1 and 3 give null, and so does uid 1 if entry 1 holds another uid, which lets a table have
// gaps.
template <class Entry>
const Entry* Slot(const std::vector<Entry>& entries, int32_t uid) {
    if (uid < 0 || size_t(uid) >= entries.size()) return nullptr;
    const Entry& entry = entries[size_t(uid)];
    return entry.uid == uid ? &entry : nullptr;
}

// Sets text to null on a bad index, so the caller's pointer is written on both paths.
bool CustomParam(const SoundPackCustomParams& custom, int32_t index, const char** text) {
    if (index < 0 || size_t(index) >= custom.texts.size()) {
        *text = nullptr;
        return false;
    }
    *text = custom.texts[size_t(index)];
    return true;
}
} // namespace

// As a map order this makes "Boom" and "boom" the same key.
bool SoundPack::CaseInsensitiveLess::operator()(const std::string& a, const std::string& b) const {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
}

void SoundPack::Clear() {
    sounds.clear();
    groups.clear();
    banks.clear();
    events.clear();
    soundLabels.clear();
}

const SoundPackSound* SoundPack::Sound(int32_t uid) const {
    return Slot(sounds, uid);
}
const SoundPackGroup* SoundPack::Group(int32_t uid) const {
    return Slot(groups, uid);
}
const SoundPackBank* SoundPack::Bank(int32_t uid) const {
    return Slot(banks, uid);
}
const SoundPackEvent* SoundPack::Event(int32_t uid) const {
    return Slot(events, uid);
}

int32_t SoundPack::FindSound(const char* label) const {
    if (!label) return -1;
    const auto found = soundLabels.find(label);
    return found == soundLabels.end() ? -1 : found->second;
}

// The name must match exactly, including case. An entry counts only if its uid leads back to it,
// so gaps in the table cannot match. The first match wins.
int32_t SoundPack::FindGroup(const char* name) const {
    if (!name) return -1;
    for (const SoundPackGroup& group : groups)
        if (Group(group.uid) == &group && group.name == name) return group.uid;
    return -1;
}

int32_t SoundPack::FindBank(const char* name) const {
    if (!name) return -1;
    for (const SoundPackBank& bank : banks)
        if (Bank(bank.uid) == &bank && bank.name == name) return bank.uid;
    return -1;
}

// Ignores case, unlike the group and bank names. Events without a label are skipped, so an empty
// search text does not find them.
int32_t SoundPack::FindEvent(const char* label) const {
    if (!label) return -1;
    for (const SoundPackEvent& event : events)
        if (event.hasLabel && strcasecmp(event.label.c_str(), label) == 0) return event.uid;
    return -1;
}

// An unknown or null label yields mask 0 and false; the return value separates that from a stored
// mask of 0.
bool SoundPack::GetGroupMask(const char* label, uint32_t* mask) const {
    const auto found = label ? groupMasks.find(label) : groupMasks.end();
    *mask = found == groupMasks.end() ? 0 : found->second;
    return found != groupMasks.end();
}

bool SoundPack::GetBank(int32_t uid, int32_t* threshold, int32_t* maxPlaybacks,
                        int32_t* behaviour) const {
    const SoundPackBank* bank = Bank(uid);
    if (!bank) return false;
    *threshold = bank->threshold;
    *maxPlaybacks = bank->maxPlaybacks;
    *behaviour = bank->behaviour;
    return true;
}

// uid is written even on failure, as -1, while the other outputs are left as they were.
bool SoundPack::GetBank(const char* name, int32_t* uid, int32_t* threshold, int32_t* maxPlaybacks,
                        int32_t* behaviour) const {
    *uid = FindBank(name);
    return GetBank(*uid, threshold, maxPlaybacks, behaviour);
}

bool SoundPack::GetBankInfo(int32_t uid, SoundBankInfo* info) const {
    const SoundPackBank* bank = Bank(uid);
    if (!bank) return false;
    *info = {bank->uid, bank->behaviour, bank->maxPlaybacks, bank->threshold, bank->name.c_str()};
    return true;
}

bool SoundPack::GetGroup(int32_t uid, const char** bus, int32_t* pos3d) const {
    const SoundPackGroup* group = Group(uid);
    if (!group) return false;
    *bus = group->bus.c_str();
    *pos3d = group->pos3d;
    return true;
}

bool SoundPack::GetGroup(const char* name, int32_t* uid, const char** bus, int32_t* pos3d) const {
    *uid = FindGroup(name);
    return GetGroup(*uid, bus, pos3d);
}

bool SoundPack::GetGroupInfo(int32_t uid, SoundGroupInfo* info) const {
    const SoundPackGroup* group = Group(uid);
    if (!group) return false;
    *info = {group->uid, group->bus.c_str(), group->name.c_str(), group->pos3d};
    return true;
}

// Success does not promise a file name: the pointer is null for a sound that has none.
bool SoundPack::GetSoundFile(int32_t uid, const char** fileName, int32_t* format, int32_t* group,
                             int32_t* bank, int32_t* loadingMode) const {
    const SoundPackSound* sound = Sound(uid);
    if (!sound) return false;
    *fileName = LabelOf(sound->hasFileName, sound->fileName);
    *format = sound->format;
    *group = sound->group;
    *bank = sound->bank;
    *loadingMode = sound->loadingMode;
    return true;
}

bool SoundPack::GetSoundFile(const char* label, int32_t* uid, const char** fileName,
                             int32_t* format, int32_t* group, int32_t* bank,
                             int32_t* loadingMode) const {
    *uid = FindSound(label);
    return GetSoundFile(*uid, fileName, format, group, bank, loadingMode);
}

bool SoundPack::GetSoundInfo(int32_t uid, SoundInfo* info) const {
    const SoundPackSound* sound = Sound(uid);
    if (!sound) return false;
    *info = {sound->uid,
             LabelOf(sound->hasLabel, sound->label),
             LabelOf(sound->hasFileName, sound->fileName),
             sound->format,
             sound->group,
             sound->bank,
             sound->loadingMode,
             int32_t(sound->custom.texts.size()),
             TextsOf(sound->custom)};
    return true;
}

bool SoundPack::GetSoundPlayInfo(int32_t uid, int32_t* priority, int32_t* group, bool* loop,
                                 int32_t* pos3d, const char** bus) const {
    const SoundPackSound* sound = Sound(uid);
    // The bus and the pos3d value live in the group, so a sound whose group is absent fails as a
    // whole, with no output written.
    const SoundPackGroup* entry = sound ? Group(sound->group) : nullptr;
    if (!entry) return false;
    *priority = sound->priority;
    *group = sound->group;
    *loop = sound->loop;
    *pos3d = entry->pos3d;
    *bus = entry->bus.c_str();
    return true;
}

bool SoundPack::GetSoundParams(int32_t uid, SoundParams* params) const {
    const SoundPackSound* sound = Sound(uid);
    const SoundPackGroup* group = sound ? Group(sound->group) : nullptr;
    if (!group) return false;
    *params = {sound->uid,
               LabelOf(sound->hasLabel, sound->label),
               sound->priority,
               sound->group,
               sound->loop,
               group->pos3d,
               group->bus.c_str(),
               sound->refDistance,
               sound->maxDistance,
               sound->rolloff,
               sound->baseGain,
               sound->minGain,
               sound->maxGain,
               sound->randomGain,
               sound->basePitch,
               sound->minPitch,
               sound->maxPitch,
               sound->randomPitch,
               int32_t(sound->custom.texts.size()),
               TextsOf(sound->custom)};
    return true;
}

bool SoundPack::GetSoundParams(const char* label, SoundParams* params) const {
    return GetSoundParams(FindSound(label), params);
}

// Not a plain query: when the label is not a usable sound, an event is picked, which advances that
// event's state. A pick of silence gives -1, and the call then returns false.
bool SoundPack::GetSoundOrEventParams(const char* label, SoundParams* params) {
    if (GetSoundParams(label, params)) return true;
    int32_t picked = -1;
    return PickEventSound(label, &picked) && GetSoundParams(picked, params);
}

bool SoundPack::GetSoundCustomParam(int32_t uid, int32_t index, const char** text) const {
    const SoundPackSound* sound = Sound(uid);
    if (!sound) {
        *text = nullptr;
        return false;
    }
    return CustomParam(sound->custom, index, text);
}

bool SoundPack::GetEventInfo(int32_t uid, SoundEventInfo* info) const {
    const SoundPackEvent* event = Event(uid);
    if (!event) return false;
    *info = {event->uid,
             LabelOf(event->hasLabel, event->label),
             &event->pool,
             event->type,
             event->noRepeat,
             event->probability,
             int32_t(event->custom.texts.size()),
             TextsOf(event->custom)};
    return true;
}

bool SoundPack::PickEventSound(const char* label, int32_t* sound) {
    return PickEventSound(FindEvent(label), sound);
}

// False means an unknown event or an empty pool and leaves sound unwritten. True with -1 means
// that the event was found but plays nothing this time.
bool SoundPack::PickEventSound(int32_t uid, int32_t* sound) {
    SoundPackEvent* event = Event(uid);
    if (!event || event->pool.empty()) return false;
    // The remainder runs from 0 to 99, so a probability of 30 plays on 0 to 29, 100 plays each
    // time and 0 never does. A silent turn leaves pool, history and position alone.
    if (lrand48() % 100 >= event->probability) {
        *sound = -1;
        return true;
    }
    const int32_t size = int32_t(event->pool.size());
    switch (event->type) {
    case RandomEvent: {
        const int32_t at = int32_t(lrand48() % size);
        *sound = event->pool[size_t(at)];
        // The pick waits in the history until noRepeat later picks have been made.
        event->history.push_back(*sound);
        // Fills the hole with the last entry, which avoids shifting the rest but does not keep the
        // pool's order.
        event->pool[size_t(at)] = event->pool.back();
        event->pool.pop_back();
        // With pool A, B, C and noRepeat 1, picking A leaves C, B and history A. Picking B then
        // makes the history 2 long, so A returns: pool C, A and history B. The empty test puts the
        // sound of a one-entry pool back at once, whatever noRepeat is; otherwise the next pick
        // would find no pool.
        if (int32_t(event->history.size()) > event->noRepeat || event->pool.empty()) {
            event->pool.push_back(event->history.front());
            event->history.pop_front();
        }
        return true;
    }
    case PlaylistEvent:
    case RandomStartPlaylistEvent:
        // A position equal to size has run off the end and wraps: in a list of 3, position 3 plays
        // entry 0 and leaves 1.
        if (event->position < 0 || event->position >= size) event->position = 0;
        *sound = event->pool[size_t(event->position++)];
        return true;
    // Any other type counts as a handled event that stays silent.
    default:
        *sound = -1;
        return true;
    }
}

bool SoundPack::ResetEvent(int32_t uid) {
    SoundPackEvent* event = Event(uid);
    if (!event) return false;
    // The history must go back before size is taken, or the sounds waiting there would be left out
    // of the count.
    while (!event->history.empty()) {
        event->pool.push_back(event->history.front());
        event->history.pop_front();
    }
    const int32_t size = int32_t(event->pool.size());
    // A random-start playlist gets an entry to begin with, and the size test avoids a modulo by 0.
    // Other types get size, which the next playlist pick wraps to entry 0.
    event->position =
        event->type == RandomStartPlaylistEvent ? (size > 0 ? int32_t(lrand48() % size) : 0) : size;
    return true;
}

// Sounds waiting in a random event's history are not counted, so the number can fall after picks
// and recover after ResetEvent.
int32_t SoundPack::GetEventSoundCount(int32_t uid) const {
    const SoundPackEvent* event = Event(uid);
    return event ? int32_t(event->pool.size()) : -1;
}

bool SoundPack::GetEventData(int32_t uid, SoundEventData* data) {
    // Resetting first puts the whole pool back before its address is handed out. The pointers
    // refer to the live event, so later picks show through them.
    if (!ResetEvent(uid)) return false;
    const SoundPackEvent* event = Event(uid);
    *data = {&event->pool, &event->type, &event->noRepeat, &event->probability};
    return true;
}

bool SoundPack::GetEventCustomParam(int32_t uid, int32_t index, const char** text) const {
    const SoundPackEvent* event = Event(uid);
    if (!event) {
        *text = nullptr;
        return false;
    }
    return CustomParam(event->custom, index, text);
}
