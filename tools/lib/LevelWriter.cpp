/*
 * Serialises a level description depth first: WriteLevel puts out the prefix, strings, name lists
 * and types, then the roots, whose folders recurse through WriteFolderChild back into
 * WriteFolderRecord. Nothing is patched afterwards, so every count precedes its items and a
 * folder's count has to be known before its first child is written. Names go out as bare string
 * indices, so the description's table must already hold their texts when WriteLevel starts.
 */
#include "tools/lib/LevelWriter.h"

#include "tools/lib/StreamWriter.h"

#include <stdexcept>

namespace {

void Floats(StreamWriter& out, const float* values, int count) {
    for (int i = 0; i < count; ++i) out.F32(values[i]);
}

// A clip section: the key count, then per key the frame, width numbers and, where the section
// has one, the mode.
template <typename Key>
void WriteClipKeys(StreamWriter& out, const std::vector<Key>& keys, int width, bool mode) {
    out.U32(uint32_t(keys.size()));
    for (const Key& key : keys) {
        out.U32(key.frame);
        Floats(out, key.value, width);
        // Scale keys come with mode false, so their mode field is dropped: a scale key is a frame
        // and three floats, a position key has one more u32.
        if (mode) out.U32(key.mode);
    }
}

void WriteValueBlock(StreamWriter& out, const ValueBlockDesc& block) {
    WritePropertyValues(out, block.mask, block.values);
}

void WriteParticleEmitter(StreamWriter& out, const ParticleEmitterDesc& emitter) {
    Floats(out, emitter.startAngles, 2);
    out.U8(emitter.randomSpin);
    out.U32(emitter.orientation);
    out.F32(emitter.auxScale);
    out.U32(uint32_t(emitter.keys.size()));
    for (const ParticleKeyDesc& key : emitter.keys) {
        out.U32(key.color);
        out.F32(key.velocityScale);
        out.F32(key.width);
        out.F32(key.height);
        Floats(out, key.pivot, 2);
        out.F32(key.spinRate);
        Floats(out, key.texture, 4);
    }
    WriteValueBlock(out, emitter.technique);
    out.U16(uint16_t(emitter.passes.size()));
    // Each pass is four blocks in a fixed order with no tag between them, so the order itself
    // tells the blocks apart.
    for (const ParticlePassDesc& pass : emitter.passes) {
        WriteValueBlock(out, pass.parameters);
        WriteValueBlock(out, pass.textures);
        WriteValueBlock(out, pass.blend);
        WriteValueBlock(out, pass.doubleFace);
    }
    Floats(out, emitter.fade, 2);
    out.F32(emitter.auxValue);
    out.U8(emitter.auxFlag);
    out.U8(emitter.shape);
    // For any other shape letter the force count follows the letter directly, and shapeRecord is
    // ignored even when it is filled in.
    if (emitter.shape == 'd' || emitter.shape == 's') {
        const ParticleShapeDesc& s = emitter.shapeRecord;
        out.U32(s.cycleMs);
        out.U32(s.window[0]);
        out.U32(s.window[1]);
        out.U8(s.loop);
        Floats(out, s.offset, 3);
        out.U32(s.count);
        out.F32(s.speed);
        out.U32(s.fill);
        out.F32(s.radius);
        out.F32(s.spread);
        Floats(out, s.rotation, 4);
    }
    out.U32(uint32_t(emitter.forces.size()));
    for (const ParticleForceDesc& force : emitter.forces) {
        // The letter alone decides how many numbers follow, as no size is written. An unknown
        // letter still counts as a force but has no body.
        out.U8(force.letter);
        switch (force.letter) {
        case 'g':
            out.F32(force.strength);
            break;
        case 'w':
        case 'f':
            Floats(out, force.rotation, 4);
            out.F32(force.strength);
            break;
        case 'm':
            // Only the first three elements are written here, against four for 'w' and 'f'.
            Floats(out, force.rotation, 3);
            out.F32(force.strength);
            out.F32(force.second);
            break;
        case 'b':
            out.F32(force.strength);
            out.F32(force.second);
            out.U32(force.intervalMs[0]);
            out.U32(force.intervalMs[1]);
            break;
        default:
            break;
        }
    }
}

void WriteFolderChild(StreamWriter& out, const FolderChildDesc& child) {
    out.U8(child.tag);
    switch (child.tag) {
    case 'e':
        out.U8(child.entityPrefix);
        out.S32(child.typeId);
        WriteEntityRecord(out, child.entity);
        break;
    case 'f':
        // A null folder pointer is written as a default record (id 0, name index 0, no children),
        // so the 'f' tag is still followed by a complete record.
        WriteFolderRecord(out, child.folder ? *child.folder : FolderRecordDesc{});
        break;
    case 'g':
        WriteGroupRecord(out, child.group);
        break;
    case 'i':
        WriteClipRecord(out, child.clip);
        break;
    case 'm':
        WriteMovieRecord(out, child.movie);
        break;
    case 's':
        WriteParticleTemplate(out, child.particle);
        break;
    default:
        break;
    }
}

} // namespace

// Works out the count from the totals, then checks that the order of the children allows it. A
// movie with 2 pairs followed by two entities gives 3 - 2 = 1: the movie is read within that count
// and raises it to 3, which covers the entities. With the movie last the count is still 1, but the
// second entity at index 1 is out of reach, so the result is empty.
std::optional<uint16_t> FolderChildCount(const std::vector<FolderChildDesc>& children) {
    uint64_t pairs = 0;
    for (const FolderChildDesc& child : children) {
        if (child.tag == 'm') pairs += child.movie.pairs.size();
    }
    // The numbers are unsigned, so the subtraction below would wrap without this test. A lone
    // movie with 2 pairs stops here: 2 pairs against 1 child.
    if (pairs > children.size()) return std::nullopt;
    const uint64_t count = children.size() - pairs;
    if (count > 0xFFFF) return std::nullopt;
    // Replay the reader: every movie must be read while the count still covers it.
    uint64_t reach = count;
    for (size_t i = 0; i < children.size(); ++i) {
        if (i >= reach) return std::nullopt;
        if (children[i].tag == 'm') reach += children[i].movie.pairs.size();
        // Once the last movie is passed, reach equals the number of children. A folder of more
        // than 65535 children is therefore refused even when its pairs bring the written count
        // below that limit.
        if (reach > 0xFFFF) return std::nullopt;
    }
    return uint16_t(count);
}

void WriteClipRecord(StreamWriter& out, const ClipRecordDesc& clip) {
    out.S32(clip.id);
    out.S32(clip.name);
    out.U32(clip.frameRate);
    out.U32(clip.frameCount);
    WriteClipKeys(out, clip.positionKeys, 3, true);
    WriteClipKeys(out, clip.rotationKeys, 4, true);
    WriteClipKeys(out, clip.scaleKeys, 3, false);
    out.U32(uint32_t(clip.propertyTracks.size()));
    for (const ClipPropertyTrackDesc& track : clip.propertyTracks) {
        out.S32(track.path);
        out.U32(uint32_t(track.keys.size()));
        for (const ClipPropertyKeyDesc& key : track.keys) {
            out.U32(key.frame);
            // Property keys put the mode before the values, whereas position and rotation keys put
            // it after them.
            out.U32(key.mode);
            WritePropertyValues(out, key.mask, key.values);
        }
    }
}

void WriteGroupRecord(StreamWriter& out, const GroupRecordDesc& group) {
    out.S32(group.id);
    out.S32(group.name);
    out.U32(uint32_t(group.members.size()));
    for (int32_t member : group.members) out.S32(member);
}

void WriteMovieRecord(StreamWriter& out, const MovieRecordDesc& movie) {
    out.S32(movie.id);
    out.S32(movie.name);
    out.U32(uint32_t(movie.pairs.size()));
    for (const MoviePairDesc& pair : movie.pairs) {
        out.S32(pair.entity);
        out.S32(pair.clip);
    }
}

void WriteParticleTemplate(StreamWriter& out, const ParticleTemplateDesc& particle) {
    out.S32(particle.id);
    out.S32(particle.name);
    out.U16(uint16_t(particle.emitters.size()));
    for (const ParticleEmitterDesc& emitter : particle.emitters) WriteParticleEmitter(out, emitter);
}

void WriteFolderRecord(StreamWriter& out, const FolderRecordDesc& folder) {
    // A count set in the description wins and skips the order check, so such a folder is written
    // as it stands. Otherwise the throw comes before any byte of this folder, though for a nested
    // folder its tag and the enclosing records are already in the stream.
    std::optional<uint16_t> count = folder.childCount;
    if (!count) count = FolderChildCount(folder.children);
    if (!count)
        throw std::invalid_argument("folder children cannot be counted: a movie's pairs would "
                                    "need children before it");
    out.S32(folder.id);
    out.S32(folder.name);
    out.U16(*count);
    for (const FolderChildDesc& child : folder.children) WriteFolderChild(out, child);
}

void WriteRootRecord(StreamWriter& out, const RootRecordDesc& root) {
    out.U32(root.prefix);
    out.S32(root.sceneName);
    out.U8(root.tag);
    // Any other tag leaves the record at prefix, scene name and tag, with both folder and group
    // ignored.
    if (root.tag == 'f')
        WriteFolderRecord(out, root.folder);
    else if (root.tag == 'g')
        WriteGroupRecord(out, root.group);
}

void WriteStringTable(StreamWriter& out, const LevelStringTable& strings) {
    out.U32(uint32_t(strings.Strings().size()));
    for (const std::string& text : strings.Strings()) out.String(text);
}

void WriteLevel(StreamWriter& out, const LevelDesc& level) {
    // Both tests run before the first byte is written. They keep the size less one within a u16:
    // no roots would wrap to 65535, while 65536 roots, the most allowed, are written as 65535.
    if (level.roots.empty()) throw std::invalid_argument("a level needs a root record");
    if (level.roots.size() > 0x10000) throw std::invalid_argument("too many root records");
    out.U32(level.prefix);
    WriteStringTable(out, level.strings);
    WriteNameListSection(out, level.nameLists);
    WriteTypeSection(out, level.types);
    out.U16(uint16_t(level.roots.size() - 1));
    for (const RootRecordDesc& root : level.roots) WriteRootRecord(out, root);
}
