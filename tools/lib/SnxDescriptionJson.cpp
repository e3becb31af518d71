/*
 * Converts the JSON description into the flat lists of an SnxDescription. Nested playlists, groups
 * and entries, and states with their transitions, are unrolled into separate lists whose records
 * carry the indices of their parents. Segments are read before playlists, and playlists before
 * states, because the sizes of the earlier lists bound the references in the later ones.
 */
#include "tools/lib/SnxDescriptionJson.h"

#include "tools/lib/JsonSource.h"

#include <stdexcept>

namespace {
// This limit and the next keep the int16_t casts in ReadFormat from losing bits.
constexpr int32_t MaxChannels = 8;
constexpr int32_t MaxBlockBytes = 32767;
constexpr int32_t MaxFrames = 1 << 26;

struct Coding {
    const char* name;
    int16_t formatTag;
    int16_t bitsPerSample;
};
// Name, format tag and bits per sample. Adding a coding here makes ReadFormat accept it, but
// BuildSnx must also know its tag, since it writes plain 16-bit samples for a tag it does not
// recognise.
constexpr Coding Codings[] = {{"pcm", 1, 16}, {"ima", 17, 4}, {"msadpcm", 2, 4}};

SnxWriter::Format ReadFormat(const Json::Value& source) {
    const Json::Value& format = JsonMember(source, "format", "");
    const std::string coding = JsonTextOr(format, "coding", "pcm", "format");
    SnxWriter::Format out;
    // The channel count has to be set before the loop below, which derives the pcm block size from
    // it.
    out.channels = int16_t(
        JsonInt(JsonMember(format, "channels", "format"), "format.channels", 1, MaxChannels));
    out.sampleRate =
        uint32_t(JsonInt(JsonMember(format, "rate", "format"), "format.rate", 1, 192000));
    for (const Coding& known : Codings) {
        if (coding != known.name) continue;
        out.formatTag = known.formatTag;
        out.bitsPerSample = known.bitsPerSample;
        // For pcm the block is one frame of 16-bit samples, so stereo gives 4, and a blockSize in
        // the JSON is not read. The other two codings must state theirs.
        out.blockSize = known.formatTag == 1
                            ? int16_t(out.channels * 2)
                            : int16_t(JsonInt(JsonMember(format, "blockSize", "format"),
                                              "format.blockSize", 1, MaxBlockBytes));
        return out;
    }
    // Reached only when no table row matched the name.
    throw std::runtime_error("format.coding: pcm, ima or msadpcm was expected");
}
} // namespace

SnxDescription ReadSnxDescription(const Json::Value& source) {
    SnxDescription music;
    music.format = ReadFormat(source);
    const Json::Value& segments = JsonList(source, "segments", "");
    for (Json::ArrayIndex i = 0; i < segments.size(); ++i) {
        const std::string where = "segments[" + std::to_string(i) + "]";
        SnxDescription::Tone tone;
        tone.hertz = JsonNumber(JsonMember(segments[i], "hertz", where), where + ".hertz");
        // At least one frame is required, which also keeps the cue range below from being empty.
        tone.frames =
            JsonInt(JsonMember(segments[i], "frames", where), where + ".frames", 1, MaxFrames);
        const Json::Value& cues = JsonList(segments[i], "cues", where);
        // Cues are frame positions inside their own segment: with 1000 frames the last valid cue
        // is 999. Their order is kept, and SnxToneSamples takes the first two as entry and exit.
        for (Json::ArrayIndex c = 0; c < cues.size(); ++c)
            tone.cues.push_back(JsonInt(cues[c], where + ".cues", 0, tone.frames - 1));
        music.tones.push_back(tone);
    }
    const Json::Value& playlists = JsonList(source, "playlists", "");
    for (Json::ArrayIndex p = 0; p < playlists.size(); ++p) {
        const std::string where = "playlists[" + std::to_string(p) + "]";
        const Json::Value& playlist = playlists[p];
        music.playlists.push_back(
            {JsonIntOr(playlist, "mode", 0, where), JsonIntOr(playlist, "loops", 1, where)});
        const Json::Value& groups = JsonList(playlist, "groups", where);
        // Numbers entries across all groups of one playlist and restarts with the next playlist:
        // after a group of two entries, the second group starts at 2.
        int32_t entryIndex = 0;
        for (Json::ArrayIndex g = 0; g < groups.size(); ++g) {
            const std::string at = where + ".groups[" + std::to_string(g) + "]";
            const Json::Value& group = groups[g];
            // Groups of all playlists share one list, so each record names its playlist. Omitted
            // keys get the defaults given here, such as 1 loop and 1000 picks.
            music.groups.push_back(
                {int32_t(p), JsonIntOr(group, "random", 0, at), JsonIntOr(group, "history", 0, at),
                 JsonIntOr(group, "loops", 1, at), JsonIntOr(group, "picks", 1000, at)});
            const Json::Value& entries = JsonList(group, "entries", at);
            for (Json::ArrayIndex e = 0; e < entries.size(); ++e) {
                const std::string in = at + ".entries[" + std::to_string(e) + "]";
                const Json::Value& entry = entries[e];
                // The group is stored as its index within the playlist, not its position in
                // music.groups. The segment is a position in the tones already read, so with three
                // segments it may be 0 to 2.
                music.entries.push_back(
                    {int32_t(p), entryIndex++, int32_t(g),
                     JsonInt(JsonMember(entry, "segment", in), in + ".segment", 0,
                             int64_t(music.tones.size()) - 1),
                     JsonIntOr(entry, "preRoll", 0, in), JsonIntOr(entry, "tail", 0, in),
                     JsonIntOr(entry, "loops", 1, in), JsonIntOr(entry, "weight", 1, in)});
            }
        }
    }
    const Json::Value& rules = JsonList(source, "rules", "");
    for (Json::ArrayIndex r = 0; r < rules.size(); ++r) {
        const std::string where = "rules[" + std::to_string(r) + "]";
        const Json::Value& rule = rules[r];
        // Reads an optional number of the rule as a float; a missing key counts as 0, while a
        // present one goes through JsonNumber under its full path.
        const auto seconds = [&](const char* key) {
            return rule.isMember(key) ? float(JsonNumber(rule[key], where + "." + key)) : 0.0f;
        };
        music.rules.push_back(
            {JsonIntOr(rule, "matchPosition", 0, where), JsonIntOr(rule, "sync", 0, where),
             JsonIntOr(rule, "preRoll", 0, where), JsonIntOr(rule, "tail", 0, where),
             seconds("fadeInLength"), seconds("fadeInEnd"), seconds("fadeOutLength"),
             seconds("fadeOutStart")});
    }
    const Json::Value& states = JsonList(source, "states", "");
    for (Json::ArrayIndex s = 0; s < states.size(); ++s) {
        const std::string where = "states[" + std::to_string(s) + "]";
        const Json::Value& state = states[s];
        // A state may name playlist -1, which refers to no entry of the list; other values must
        // index the playlists read above.
        music.states.push_back({JsonInt(JsonMember(state, "playlist", where), where + ".playlist",
                                        -1, int64_t(music.playlists.size()) - 1),
                                JsonText(JsonMember(state, "name", where), where + ".name")});
        const Json::Value& transitions = JsonList(state, "transitions", where);
        for (Json::ArrayIndex t = 0; t < transitions.size(); ++t) {
            const std::string at = where + ".transitions[" + std::to_string(t) + "]";
            // The target is not a key in the JSON but the transition's position in the list, so
            // leaving out or reordering an element changes the target of those after it. A missing
            // rule becomes -1.
            music.transitions.push_back({int32_t(s), int32_t(t),
                                         JsonIntOr(transitions[t], "rule", -1, at),
                                         JsonIntOr(transitions[t], "restart", 0, at)});
        }
    }
    return music;
}
