// Reading the sound pack file. Every entry is read into a fresh record and stored only when its
// uid lies in its section's slots (and, for sounds, its bank and group in the engine's ranges),
// so that hostile numbers never reach memory outside the vectors nor wrap onto valid ids.
#include "audio/SonraFileHandle.h"
#include "audio/SonraFileSystem.h"
#include "audio/SonraLog.h"
#include "audio/SoundPack.h"
#include "audio/StreamInterface.h"
#include "engine/core/XmlDocument.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {
constexpr int32_t ReadBinaryMode = 6;
// Sounds may name banks 0 to 15 and groups 0 to 31; both ranges fit the int8_t fields that
// ReadSounds narrows them into.
constexpr int32_t BankCount = 16;
constexpr int32_t GroupCount = 32;
constexpr int32_t MaxPercent = 100;

void LogSkip(const char* format, const char* what, int32_t value) {
    __android_log_print(ANDROID_LOG_WARN, SonraLogTag, format, what, value);
}

void LogSkip(const char* format, const char* what) {
    __android_log_print(ANDROID_LOG_WARN, SonraLogTag, format, what);
}

// Fills text with the whole file, taking its length from a seek to the end. Once the file is open
// every path runs through the Close call, so a failed step only clears ok instead of returning
// early. An empty file counts as read, and it is then up to the parser to accept or refuse it.
bool ReadFile(const char* fileName, std::string& text) {
    SonraFileSystem* files = GetSonraFileSystem();
    if (!files || !fileName) return false;
    SonraFileHandle* file = files->Open(fileName, ReadBinaryMode);
    if (!file) return false;
    bool ok = file->Seek(0, SeekEnd) == 0;
    const int32_t size = file->Tell();
    ok = ok && size >= 0 && file->Seek(0, SeekStart) == 0;
    if (ok) {
        text.assign(size_t(size), '\0');
        ok = size == 0 || file->Read(text.data(), size_t(size), 1) == 1;
    }
    files->Close(file);
    return ok;
}

// The section's slot count from its "size" (plus extra), or -1 (logged) when absent or hostile.
int32_t SectionSlots(const TiXmlElement* section, const char* name, int32_t extra) {
    int size = 0;
    if (!section || section->QueryIntAttribute("size", &size) != TIXML_SUCCESS) {
        LogSkip("Sound pack section %s has no size\n", name);
        return -1;
    }
    if (size < 0 || size > SoundPack::MaxSectionSize) {
        LogSkip("Sound pack section %s has a bad size %d\n", name, size);
        return -1;
    }
    // The size is at most MaxSectionSize here, so adding extra cannot overflow. With extra 1 the
    // declared size is itself a valid uid: a size of 8 gives nine slots, uids 0 to 8.
    return size + extra;
}

// The entry's uid when it has one inside 0..slots-1; -1 (logged) otherwise.
int32_t EntryUid(const TiXmlElement* entry, const char* name, int32_t slots) {
    // Every index into a section's vector comes from this check, so a reader must return on -1
    // before using it.
    int uid = -1;
    if (entry->QueryIntAttribute("uid", &uid) != TIXML_SUCCESS) {
        LogSkip("Sound pack %s without a uid skipped\n", name);
        return -1;
    }
    if (uid < 0 || uid >= slots) {
        LogSkip("Sound pack %s uid %d outside its section skipped\n", name, uid);
        return -1;
    }
    return uid;
}

const char* Text(const TiXmlElement* entry, const char* name) {
    return entry->Attribute(name);
}

// Leaves the field alone when the attribute is missing or no number, so the default of the fresh
// record stands. ReadFloat works the same way, while ReadName always overwrites and turns a
// missing attribute into an empty text.
void ReadInt(const TiXmlElement* entry, const char* name, int32_t& field) {
    int value = 0;
    if (entry->QueryIntAttribute(name, &value) == TIXML_SUCCESS) field = value;
}

void ReadFloat(const TiXmlElement* entry, const char* name, float& field) {
    double value = 0;
    if (entry->QueryDoubleAttribute(name, &value) == TIXML_SUCCESS) field = float(value);
}

void ReadName(const TiXmlElement* entry, const char* name, std::string& field) {
    const char* text = Text(entry, name);
    field = text ? text : "";
}

// Holds the value at the ends of the 16-bit range instead of letting the cast wrap: 70000 becomes
// 32767.
int16_t ClampShort(long value) {
    return int16_t(std::clamp<long>(value, std::numeric_limits<int16_t>::min(),
                                    std::numeric_limits<int16_t>::max()));
}

// Items of the ";"-separated text; the count says how many are wanted, never more than there are.
void ReadCustomParams(const TiXmlElement* entry, SoundPackCustomParams& custom) {
    const char* text = Text(entry, "customparam");
    if (!text) return;
    // Stays 0 when customparamqty is missing, in which case the text is ignored altogether.
    int count = 0;
    entry->QueryIntAttribute("customparamqty", &count);
    if (count <= 0) return;
    std::vector<std::string> items;
    const char* start = text;
    // Splits at each semicolon and keeps empty items, so "a;;b" gives three items and a trailing
    // semicolon adds an empty last one. With a count of 2, "a;b;c" ends up as "a" and "b".
    for (;;) {
        const char* end = std::strchr(start, ';');
        items.emplace_back(start, end ? size_t(end - start) : std::strlen(start));
        if (!end) break;
        start = end + 1;
    }
    if (size_t(count) > items.size())
        LogSkip("Sound pack %s custom parameter count %d held to the items present\n",
                entry->Value(), count);
    items.resize(std::min(items.size(), size_t(count)));
    custom.items = std::move(items);
    // The pointers are taken only after items has its final size and place, since a reallocation
    // would move short texts stored inside the strings themselves. Moving the whole record later
    // keeps them valid, because a moved vector hands over its buffer; copying a filled record
    // would leave them pointing into the source.
    for (const std::string& item : custom.items) custom.texts.push_back(item.c_str());
}

// Matches the word exactly, case included. An unknown word keeps the current value, which for a
// fresh sound is -1, and ExtensionOf then has no extension to offer.
int8_t FormatOf(const char* word, int8_t current) {
    if (!word) return current;
    struct Word {
        const char* text;
        int8_t format;
    };
    static const Word Words[] = {{"pcm", 1}, {"adpcm", 1}, {"ogg", 2},  {"mpc8", 3},
                                 {"mpc", 3}, {"snx", 4},   {"bcwav", 5}};
    for (const Word& w : Words)
        if (std::strcmp(word, w.text) == 0) return w.format;
    return current;
}

int32_t LoadingModeOf(const char* word, int32_t current) {
    if (!word) return current;
    if (std::strcmp(word, "none") == 0) return 0;
    if (std::strcmp(word, "load to ram") == 0) return 1;
    if (std::strcmp(word, "load and decode") == 0) return 2;
    return current;
}

const char* ExtensionOf(int8_t format) {
    // The order follows the format numbers given by FormatOf, starting at 1; a new format needs an
    // entry in both tables and a wider range check below.
    static const char* const Extensions[] = {".wav", ".ogg", ".mpc", ".snx", ".bcwav"};
    return (format >= 1 && format <= 5) ? Extensions[format - 1] : nullptr;
}

// Decimal integers separated by any of the separators; other bytes end a number and are skipped.
std::vector<long> Numbers(const char* text, const char* separators) {
    std::vector<long> numbers;
    if (!text) return numbers;
    const char* p = text;
    while (*p) {
        if (std::strchr(separators, *p)) {
            ++p;
            continue;
        }
        char* end = nullptr;
        errno = 0;
        const long value = std::strtol(p, &end, 10);
        // Nothing was converted, so one byte is skipped by hand; without this the loop would stay
        // on the same byte forever.
        if (end == p) {
            ++p;
            continue;
        }
        // long may be wider than 32 bits, so values are held to the int32_t range here and callers
        // can narrow them without wrapping.
        numbers.push_back(std::clamp<long>(value, std::numeric_limits<int32_t>::min(),
                                           std::numeric_limits<int32_t>::max()));
        p = end;
    }
    return numbers;
}

template <class Read>
void ForEntries(const TiXmlElement* section, const char* name, Read read) {
    if (!section) return;
    for (const TiXmlElement* entry = section->FirstChildElement(name); entry;
         entry = entry->NextSiblingElement())
        read(entry);
}
} // namespace

bool SoundPack::Load(const char* fileName) {
    // Clearing comes first so that each failing return below leaves the pack empty rather than
    // holding the previous file's entries.
    Clear();
    std::string text;
    if (!ReadFile(fileName, text)) return false;
    XmlDocument document;
    if (!document.Parse(text, fileName) || document.Error()) return false;
    const TiXmlElement* root = document.FirstChildElement("soundpack");
    if (!root) {
        LogSkip("Sound pack %s has no soundpack element\n", fileName);
        return false;
    }
    // No section reader looks at another's results, so their order is free and a refused section
    // does not stop the others. They copy the texts they keep, which lets the document go at the
    // end of this function.
    ReadSounds(root);
    ReadGroups(root);
    ReadGroupMasks(root);
    ReadBanks(root);
    ReadEvents(root);
    return true;
}

void SoundPack::ReadSounds(const TiXmlElement* root) {
    const TiXmlElement* section = root->FirstChildElement("sounds");
    const int32_t slots = SectionSlots(section, "sounds", 0);
    if (slots < 0) return;
    sounds.assign(size_t(slots), SoundPackSound{});
    ForEntries(section, "sound", [&](const TiXmlElement* entry) {
        const int32_t uid = EntryUid(entry, "sound", slots);
        if (uid < 0) return;
        SoundPackSound sound;
        sound.uid = uid;
        // Bank and group are read at full width and checked before they are narrowed: a bank of
        // 256 cast straight to int8_t would turn into the valid bank 0.
        int32_t bank = 0;
        int32_t group = 0;
        ReadInt(entry, "bank", bank);
        ReadInt(entry, "group", group);
        if (bank < 0 || bank >= BankCount || group < 0 || group >= GroupCount) {
            __android_log_print(ANDROID_LOG_WARN, SonraLogTag,
                                "Sound pack sound %d skipped: bank %d or group %d out of range\n",
                                uid, bank, group);
            return;
        }
        sound.bank = int8_t(bank);
        sound.group = int8_t(group);
        ReadInt(entry, "priority", sound.priority);
        const char* loop = Text(entry, "loop");
        sound.loop = loop && loop[0] == 'y';
        ReadName(entry, "label", sound.label);
        sound.hasLabel = true;
        sound.format = FormatOf(Text(entry, "format"), sound.format);
        sound.loadingMode = LoadingModeOf(Text(entry, "loadingflags"), sound.loadingMode);
        // An explicit file name wins. Otherwise it is built from the label and the format, so the
        // label "step" with format "ogg" gives "step.ogg"; this is why both are read earlier. With
        // neither a name nor a known format, hasFileName stays false.
        if (const char* file = Text(entry, "filename")) {
            sound.fileName = file;
            sound.hasFileName = true;
        } else if (const char* extension = ExtensionOf(sound.format)) {
            sound.fileName = sound.label + extension;
            sound.hasFileName = true;
        }
        ReadFloat(entry, "refdistance", sound.refDistance);
        ReadFloat(entry, "maxdistance", sound.maxDistance);
        ReadFloat(entry, "rolloff", sound.rolloff);
        ReadFloat(entry, "basegain", sound.baseGain);
        ReadFloat(entry, "mingainmod", sound.minGain);
        ReadFloat(entry, "maxgainmod", sound.maxGain);
        // Set as soon as either limit differs from the neutral 1.0, so a sound with both at their
        // default is marked as having no random gain. Pitch follows the same rule.
        sound.randomGain = sound.minGain != 1.0f || sound.maxGain != 1.0f;
        ReadFloat(entry, "basepitch", sound.basePitch);
        ReadFloat(entry, "minpitchmod", sound.minPitch);
        ReadFloat(entry, "maxpitchmod", sound.maxPitch);
        sound.randomPitch = sound.minPitch != 1.0f || sound.maxPitch != 1.0f;
        ReadCustomParams(entry, sound.custom);
        // A slot filled twice forgets its first label; a later equal label takes the key over.
        SoundPackSound& slot = sounds[size_t(uid)];
        // The old key goes only if it still leads to this uid. If sounds 1 and 2 are both labelled
        // "hit", the key belongs to 2, and refilling slot 1 must not remove it. The lookup has to
        // precede the move, which overwrites the old label.
        const auto previous = slot.hasLabel ? soundLabels.find(slot.label) : soundLabels.end();
        if (previous != soundLabels.end() && previous->second == uid) soundLabels.erase(previous);
        slot = std::move(sound);
        // Labels compare without regard to case, and emplace does nothing when an equal key
        // exists, so the old key is erased first. The map then holds the new uid under the new
        // spelling.
        soundLabels.erase(slot.label);
        soundLabels.emplace(slot.label, uid);
    });
}

void SoundPack::ReadGroups(const TiXmlElement* root) {
    const TiXmlElement* section = root->FirstChildElement("groups");
    const int32_t slots = SectionSlots(section, "groups", 1);
    if (slots < 0) return;
    groups.assign(size_t(slots), SoundPackGroup{});
    ForEntries(section, "group", [&](const TiXmlElement* entry) {
        const int32_t uid = EntryUid(entry, "group", slots);
        if (uid < 0) return;
        SoundPackGroup& group = groups[size_t(uid)];
        // Starting again from defaults keeps a repeated uid from inheriting attributes of the
        // earlier entry that the later one leaves out.
        group = SoundPackGroup{};
        group.uid = uid;
        const char* pos3d = Text(entry, "pos3d");
        // Only the first letter counts: y gives 1, r gives 2, and everything else, a missing
        // attribute included, gives 0.
        group.pos3d = !pos3d ? 0 : pos3d[0] == 'y' ? 1 : pos3d[0] == 'r' ? 2 : 0;
        ReadName(entry, "bus", group.bus);
        ReadName(entry, "name", group.name);
    });
}

void SoundPack::ReadGroupMasks(const TiXmlElement* root) {
    ForEntries(root->FirstChildElement("groupmasks"), "groupmask", [&](const TiXmlElement* entry) {
        const char* label = Text(entry, "label");
        int mask = 0;
        // The mask is read as a signed number and reinterpreted, so -1 sets all 32 bits. As masks
        // outlive a reload, an equal label from a later file replaces the earlier value and other
        // labels stay.
        if (label && entry->QueryIntAttribute("mask", &mask) == TIXML_SUCCESS)
            groupMasks[label] = uint32_t(mask);
    });
}

void SoundPack::ReadBanks(const TiXmlElement* root) {
    const TiXmlElement* section = root->FirstChildElement("banks");
    const int32_t slots = SectionSlots(section, "banks", 1);
    if (slots < 0) return;
    banks.assign(size_t(slots), SoundPackBank{});
    ForEntries(section, "bank", [&](const TiXmlElement* entry) {
        const int32_t uid = EntryUid(entry, "bank", slots);
        if (uid < 0) return;
        SoundPackBank& bank = banks[size_t(uid)];
        bank = SoundPackBank{};
        bank.uid = uid;
        ReadInt(entry, "maxplaybacks", bank.maxPlaybacks);
        ReadInt(entry, "threshold", bank.threshold);
        ReadName(entry, "name", bank.name);
        // An unknown or missing word leaves the bank at NoStealBehaviour.
        if (const char* word = Text(entry, "behaviour")) {
            if (std::strcmp(word, "steal oldest") == 0) bank.behaviour = 0;
            if (std::strcmp(word, "steal lowest priority") == 0) bank.behaviour = 1;
            if (std::strcmp(word, "steal low. prio. or old. same prio") == 0) bank.behaviour = 2;
        }
    });
}

void SoundPack::ReadEvents(const TiXmlElement* root) {
    const TiXmlElement* section = root->FirstChildElement("events");
    const int32_t slots = SectionSlots(section, "events", 0);
    if (slots < 0) return;
    events.assign(size_t(slots), SoundPackEvent{});
    ForEntries(section, "event", [&](const TiXmlElement* entry) {
        const int32_t uid = EntryUid(entry, "event", slots);
        if (uid < 0) return;
        SoundPackEvent event;
        event.uid = uid;
        ReadName(entry, "label", event.label);
        event.hasLabel = true;
        if (const char* word = Text(entry, "type")) {
            if (std::strcmp(word, "random") == 0) event.type = RandomEvent;
            if (std::strcmp(word, "playlist") == 0) event.type = PlaylistEvent;
            if (std::strcmp(word, "pl_random") == 0) event.type = RandomStartPlaylistEvent;
        }
        // The pool must be filled before the params are read, because the no-repeat count is
        // limited by its size. The uids are stored as given, without a check against the sounds
        // section.
        for (long sound : Numbers(Text(entry, "value"), " ,")) event.pool.push_back(int32_t(sound));
        // The first number is the no-repeat count, the second the probability in percent. With
        // three sounds in the pool, "5;150" is stored as 3 and 100; a missing number keeps its
        // default of 0 or 100.
        const std::vector<long> params = Numbers(Text(entry, "params"), " ;");
        if (!params.empty())
            event.noRepeat = ClampShort(std::min<long>(params[0], long(event.pool.size())));
        if (params.size() > 1) {
            event.probability = ClampShort(std::min<long>(params[1], MaxPercent));
            if (event.probability == 0)
                __android_log_print(ANDROID_LOG_INFO, SonraLogTag,
                                    "Playback probability of %s is 0\n", event.label.c_str());
        }
        ReadCustomParams(entry, event.custom);
        const int32_t poolSize = int32_t(event.pool.size());
        // A random start lies within 0 to poolSize - 1, and the size test avoids a remainder by
        // zero for an empty pool. The other types start at poolSize, one past the last index.
        event.position = event.type == RandomStartPlaylistEvent
                             ? (poolSize > 0 ? int32_t(lrand48() % poolSize) : 0)
                             : poolSize;
        events[size_t(uid)] = std::move(event);
    });
}
