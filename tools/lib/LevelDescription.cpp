/*
 * Turns a JSON description of a level into a LevelDesc, a tree of records with one shared string
 * table. Compile reads the types first, then the name lists and the roots, and a root descends
 * through Folder or Group into the other record readers. Names and labels become indexes into
 * level.strings, while text property values are kept whole. Scope objects on the stack keep the
 * path of the current value in where, and the first problem found throws with that path in front.
 * One Compiler serves one description, since Compile moves its result out.
 */
#include "tools/lib/LevelDescription.h"

#include "tools/lib/JsonSource.h"

#include <json/json.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>

namespace {

// Compiles one description; where holds the path of the value being compiled, for messages.
class Compiler {
public:
    explicit Compiler(std::string sourceFolder) : sourceFolder(std::move(sourceFolder)) {}
    LevelDesc Compile(const Json::Value& root);
    const std::string& Where() const { return where; }

private:
    // Being noreturn lets Mode and PropertyType end in a Fail call with no return value after it.
    // A message reads like "level.roots[0].folder: children are a list".
    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error(where + ": " + what);
    }
    // The text of a file beside the description (a level script's .lua source).
    std::string ReadSourceFile(const std::string& name) const;
    std::string sourceFolder;

    // Adds one part to where for as long as it lives, then cuts where back to its old length.
    // Scopes have to end in the reverse order of their start, which block nesting gives them,
    // because each one restores only a length.
    struct Scope {
        Scope(Compiler& c, const std::string& part)
            : c(c), length(c.where.size()), unwinding(std::uncaught_exceptions()) {
            c.where += part;
        }
        // An item of a list: list + "[index]".
        Scope(Compiler& c, const char* list, Json::ArrayIndex index)
            : Scope(c, list + ("[" + std::to_string(index) + "]")) {}
        // A failure leaves the place where it happened for the message.
        ~Scope() {
            // On a normal exit the count equals the one taken at the start. While an exception
            // from inside the scope unwinds the stack it is one higher, so where keeps the full
            // path and Where() can still give it to the handler in CompileLevelDescription.
            if (std::uncaught_exceptions() == unwinding) c.where.resize(length);
        }
        Compiler& c;
        size_t length;
        int unwinding;
    };

    int32_t String(const Json::Value& value);
    int32_t Int(const Json::Value& object, const char* key, int32_t fallback);
    uint32_t Unsigned(const Json::Value& object, const char* key, uint32_t fallback);
    float Float(const Json::Value& value);
    float Float(const Json::Value& object, const char* key, float fallback);
    void Floats(const Json::Value& object, const char* key, float* out, int count);
    uint32_t Mode(const Json::Value& value);
    int PropertyType(const Json::Value& value);

    // A record's start shared by every record with an id and a name: the object check (failing
    // with notAnObject), then the id and the name.
    template <typename Record>
    Record Named(const Json::Value& value, const char* notAnObject) {
        if (!value.isObject()) Fail(notAnObject);
        Record out;
        out.id = Int(value, "id", 0);
        out.name = String(value["name"]);
        return out;
    }

    PropertyValueDesc Value(int type, const Json::Value& value);
    std::vector<PropertyValueDesc> Values(int type, const Json::Value& values);
    PropertyRecordDesc Property(const Json::Value& property);
    EntityRecordDesc Entity(const Json::Value& entity);
    ClipRecordDesc Clip(const Json::Value& clip);
    GroupRecordDesc Group(const Json::Value& group);
    MovieRecordDesc Movie(const Json::Value& movie);
    ParticleTemplateDesc Particle(const Json::Value& particle);
    ParticleEmitterDesc Emitter(const Json::Value& emitter);
    ValueBlockDesc NameBlock(const Json::Value& names);
    FolderRecordDesc Folder(const Json::Value& folder);

    LevelDesc level;
    // Filled from the "types" list before any root is read; embedded objects and folder entities
    // must name a type found here.
    std::set<int32_t> typeIds;
    // The ids of the entities met so far: a level finds its objects by id, so each is one's own.
    std::set<int32_t> entityIds;
    std::string where = "level";
};

// A missing member arrives here as null, so an omitted name becomes the empty text rather than a
// failure.
int32_t Compiler::String(const Json::Value& value) {
    if (value.isNull()) return level.strings.Index("");
    if (!value.isString()) Fail("a text was expected");
    return level.strings.Index(value.asString());
}

// The fallback serves a missing member and an explicit null alike. Values above the signed range
// are accepted and keep their 32 bits: 4294967295 gives -1.
int32_t Compiler::Int(const Json::Value& object, const char* key, int32_t fallback) {
    const Json::Value& value = object[key];
    if (value.isNull()) return fallback;
    Scope scope(*this, std::string(".") + key);
    if (!value.isInt() && !(value.isUInt() && value.asUInt() <= 0xFFFFFFFFu))
        Fail("a whole number was expected");
    return value.isInt() ? value.asInt() : int32_t(value.asUInt());
}

uint32_t Compiler::Unsigned(const Json::Value& object, const char* key, uint32_t fallback) {
    const Json::Value& value = object[key];
    if (value.isNull()) return fallback;
    Scope scope(*this, std::string(".") + key);
    if (!value.isUInt()) Fail("a whole number of 0 or more was expected");
    return value.asUInt();
}

float Compiler::Float(const Json::Value& value) {
    if (!value.isNumeric()) Fail("a number was expected");
    return value.asFloat();
}

float Compiler::Float(const Json::Value& object, const char* key, float fallback) {
    const Json::Value& value = object[key];
    if (value.isNull()) return fallback;
    Scope scope(*this, std::string(".") + key);
    return Float(value);
}

// When the member is missing, out is left untouched, so callers fill it with the defaults first.
// Otherwise the list must hold exactly count numbers; a shorter one is refused, not padded.
void Compiler::Floats(const Json::Value& object, const char* key, float* out, int count) {
    const Json::Value& value = object[key];
    if (value.isNull()) return;
    Scope scope(*this, std::string(".") + key);
    if (!value.isArray() || value.size() != Json::ArrayIndex(count))
        Fail("a list of " + std::to_string(count) + " numbers was expected");
    for (int i = 0; i < count; ++i) out[i] = Float(value[i]);
}

// No mode means 4, linear. A number is taken as it stands, while a name must be one of those in
// the table.
uint32_t Compiler::Mode(const Json::Value& value) {
    if (value.isNull()) return 4;
    if (value.isUInt()) return value.asUInt();
    static const struct {
        const char* name;
        uint32_t mode;
    } names[] = {{"hold", 1}, {"step", 2}, {"linear", 4}, {"curve", 8}, {"components", 16}};
    if (value.isString()) {
        for (const auto& n : names) {
            if (value.asString() == n.name) return n.mode;
        }
    }
    Fail("an interpolation mode was expected (hold, step, linear, curve, components or a number)");
}

// A name's place in the list is its type number, so "vector" gives 6, the case that Value reads as
// a vector. The order here and the case labels in Value have to agree.
int Compiler::PropertyType(const Json::Value& value) {
    static const char* names[8] = {"float",  "enum",   "int",    "text",
                                   "object", "labels", "vector", "intpair"};
    if (value.isUInt() && value.asUInt() < 8) return int(value.asUInt());
    if (value.isString()) {
        for (int i = 0; i < 8; ++i) {
            if (value.asString() == names[i]) return i;
        }
    }
    Fail("a property type was expected (float, enum, int, text, object, labels, vector, "
         "intpair or 0 to 7)");
}

// Reads one value in the form its type asks for. An object is the detailed form, which can carry a
// label; a bare value gets the empty label. For a float, 2.5 and {"label": "speed", "value": 2.5}
// give the same number with different labels.
PropertyValueDesc Compiler::Value(int type, const Json::Value& value) {
    PropertyValueDesc out;
    out.label = level.strings.Index("");
    const bool detailed = value.isObject();
    if (detailed) out.label = String(value["label"]);
    switch (type) {
    case 0: // float
        out.number = Float(detailed ? value["value"] : value);
        break;
    case 1: // enum: a number and a name
        // In the detailed form a missing number is 0 and a missing name the empty text. The bare
        // form needs two items: [3, "walk"] puts 3 in first and the string index of "walk" in
        // second.
        if (detailed) {
            out.first = Int(value, "number", 0);
            out.second = String(value["name"]);
        } else if (value.isArray() && value.size() == 2 && value[0].isInt()) {
            out.first = value[0].asInt();
            out.second = String(value[1]);
        } else {
            Fail("an enum value is [number, \"name\"]");
        }
        break;
    case 2: // int
        if (detailed) {
            out.first = Int(value, "value", 0);
        } else if (value.isInt()) {
            out.first = value.asInt();
        } else {
            Fail("a whole number was expected");
        }
        break;
    case 3: // text
        // A "file" member wins over "text". The content of the file becomes the value, and its
        // name is not kept.
        if (detailed && value["file"].isString()) {
            out.text = ReadSourceFile(value["file"].asString());
            break;
        }
        if (detailed ? !value["text"].isString() : !value.isString()) Fail("a text was expected");
        out.text = detailed ? value["text"].asString() : value.asString();
        break;
    case 4: // object
        // A null and an object without an entity both stand for an absent object; the type is then
        // not looked at.
        if (value.isNull() || (detailed && value["entity"].isNull())) {
            out.present = false;
            break;
        }
        if (!detailed) Fail("an embedded object is {\"type\": id, \"entity\": {...}} or null");
        out.typeId = Int(value, "type", 0);
        if (!typeIds.count(out.typeId))
            Fail("type " + std::to_string(out.typeId) + " has no type record");
        {
            Scope scope(*this, ".entity");
            // Entity calls Property, which comes back to Value, so an embedded object can hold
            // embedded objects of its own. The shared pointer is what lets an entity record
            // contain another record of the same type.
            out.object = std::make_shared<EntityRecordDesc>(Entity(value["entity"]));
        }
        break;
    case 5: // labels
    case 7: // intpair
    {
        // Both types share the shape of a pair and differ in what the halves are: string indexes
        // for labels, whole numbers for intpair. ["a", "b"] fits type 5 and [2, 7] fits type 7.
        if (!detailed && !(value.isArray() && value.size() == 2)) Fail("a pair was expected");
        const Json::Value first = detailed ? value["first"] : value[0];
        const Json::Value second = detailed ? value["second"] : value[1];
        if (type == 5) {
            out.first = String(first);
            out.second = String(second);
        } else {
            if (!first.isInt() || !second.isInt()) Fail("a pair of whole numbers was expected");
            out.first = first.asInt();
            out.second = second.asInt();
        }
        break;
    }
    case 6: { // vector
        const Json::Value& floats = detailed ? value["values"] : value;
        if (!floats.isArray() || floats.size() < 1 || floats.size() > 4)
            Fail("a vector is a list of 1 to 4 numbers");
        for (const Json::Value& f : floats) out.floats.push_back(Float(f));
        break;
    }
    }
    return out;
}

std::vector<PropertyValueDesc> Compiler::Values(int type, const Json::Value& values) {
    std::vector<PropertyValueDesc> out;
    if (values.isNull()) return out;
    if (!values.isArray()) Fail("a list of values was expected");
    for (Json::ArrayIndex i = 0; i < values.size(); ++i) {
        // The list's name is already in the path, opened by the caller, so only the index is
        // added: ".values" becomes ".values[2]".
        Scope scope(*this, "", i);
        out.push_back(Value(type, values[i]));
    }
    return out;
}

PropertyRecordDesc Compiler::Property(const Json::Value& property) {
    if (!property.isObject()) Fail("a property is an object");
    PropertyRecordDesc out;
    out.name = String(property["name"]);
    out.keep = property["keep"].asBool();
    int type;
    {
        // This scope closes before the values are read; otherwise their messages would carry
        // ".type.values".
        Scope scope(*this, ".type");
        type = PropertyType(property["type"]);
    }
    out.mask = PropertyTypeMask(type);
    Scope scope(*this, ".values");
    out.values = Values(type, property["values"]);
    if (out.values.size() > 0xFFFF) Fail("more than 65535 values");
    return out;
}

EntityRecordDesc Compiler::Entity(const Json::Value& entity) {
    auto out = Named<EntityRecordDesc>(entity, "an entity is an object");
    // Id 0 may repeat. Any other id is claimed on first sight, by folder entities and embedded
    // objects alike, since both come through here. The claim is made before the properties are
    // read, so an embedded object with its owner's id is refused too.
    if (out.id != 0 && !entityIds.insert(out.id).second)
        Fail("the entity id " + std::to_string(out.id) + " is used twice");
    Floats(entity, "position", out.position, 3);
    Floats(entity, "rotation", out.rotation, 4);
    Floats(entity, "scale", out.scale, 3);
    if (const Json::Value& clip = entity["clip"]; !clip.isNull()) {
        Scope scope(*this, ".clip");
        out.clipId = Int(clip, "id", 0);
        out.startFrame = Unsigned(clip, "start", 0);
        out.endFrame = Unsigned(clip, "end", 0);
    }
    if (const Json::Value& parent = entity["parent"]; !parent.isNull()) {
        Scope scope(*this, ".parent");
        // The parent's id is not looked up: entityIds holds only the entities met so far, and the
        // parent may come later in the tree.
        out.parentId = Int(parent, "id", 0);
        out.linkFlags = Unsigned(parent, "flags", 0);
    }
    const Json::Value& properties = entity["properties"];
    if (!properties.isNull() && !properties.isArray()) Fail("properties are a list");
    if (properties.size() > 0xFFFF) Fail("more than 65535 properties");
    for (Json::ArrayIndex i = 0; i < properties.size(); ++i) {
        Scope scope(*this, ".properties", i);
        out.properties.push_back(Property(properties[i]));
    }
    return out;
}

ClipRecordDesc Compiler::Clip(const Json::Value& clip) {
    auto out = Named<ClipRecordDesc>(clip, "a clip is an object");
    out.frameRate = Unsigned(clip, "rate", 30);
    if (out.frameRate == 0) Fail("a clip's rate must not be 0");
    out.frameCount = Unsigned(clip, "frames", 0);
    // Rows: frame, the values, and the mode where the section has one.
    auto rows = [&](const char* key, int width, bool mode, auto&& add) {
        const Json::Value& list = clip[key];
        if (list.isNull()) return;
        Scope scope(*this, std::string(".") + key);
        if (!list.isArray()) Fail("a list of keys was expected");
        for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
            Scope row(*this, "", i);
            const Json::Value& key = list[i];
            // For position, width is 3 and mode is true, so size is 5: [10, 1, 2, 3, "hold"] fits,
            // and so does [10, 1, 2, 3] without the mode. A scale key has no mode and must have
            // exactly 4 items.
            const Json::ArrayIndex size = Json::ArrayIndex(1 + width + (mode ? 1 : 0));
            if (!key.isArray() || !(key.size() == size || (mode && key.size() == size - 1)))
                Fail("a key is [frame, " + std::to_string(width) + " numbers" +
                     (mode ? ", mode]" : "]"));
            if (!key[0].isUInt()) Fail("a key's frame is a whole number of 0 or more");
            // Four numbers is the widest row, a rotation. The loop below writes width of them, so
            // a wider section would need a larger buffer.
            float values[4] = {};
            for (int v = 0; v < width; ++v) values[v] = Float(key[v + 1]);
            // When the mode is left out, this index is one past the end of the list; jsoncpp then
            // returns null, which Mode turns into 4.
            add(key[0].asUInt(), values, mode ? Mode(key[Json::ArrayIndex(width + 1)]) : 4u);
        }
    };
    rows("position", 3, true, [&](uint32_t frame, const float* v, uint32_t m) {
        out.positionKeys.push_back({frame, {v[0], v[1], v[2]}, m});
    });
    rows("rotation", 4, true, [&](uint32_t frame, const float* v, uint32_t m) {
        out.rotationKeys.push_back({frame, {v[0], v[1], v[2], v[3]}, m});
    });
    rows("scale", 3, false, [&](uint32_t frame, const float* v, uint32_t) {
        out.scaleKeys.push_back({frame, {v[0], v[1], v[2]}, 4});
    });
    const Json::Value& tracks = clip["tracks"];
    if (!tracks.isNull() && !tracks.isArray()) Fail("tracks are a list");
    for (Json::ArrayIndex t = 0; t < tracks.size(); ++t) {
        Scope scope(*this, ".tracks", t);
        ClipPropertyTrackDesc track;
        track.path = String(tracks[t]["path"]);
        const Json::Value& keys = tracks[t]["keys"];
        // Unlike the list of tracks itself, a track's keys may not be left out: null fails this
        // check.
        if (!keys.isArray()) Fail("a track's keys are a list");
        for (Json::ArrayIndex k = 0; k < keys.size(); ++k) {
            Scope key(*this, ".keys", k);
            ClipPropertyKeyDesc out;
            out.frame = Unsigned(keys[k], "frame", 0);
            out.mode = Mode(keys[k]["mode"]);
            int type;
            {
                Scope typeScope(*this, ".type");
                type = PropertyType(keys[k]["type"]);
            }
            out.mask = PropertyTypeMask(type);
            Scope values(*this, ".values");
            out.values = Values(type, keys[k]["values"]);
            track.keys.push_back(std::move(out));
        }
        out.propertyTracks.push_back(std::move(track));
    }
    return out;
}

// Keeps the member ids in the order given. They must be whole numbers but are not looked up, as a
// member may be compiled after its group.
GroupRecordDesc Compiler::Group(const Json::Value& group) {
    auto out = Named<GroupRecordDesc>(group, "a group is an object");
    const Json::Value& members = group["members"];
    if (!members.isNull() && !members.isArray()) Fail("members are a list of entity ids");
    for (const Json::Value& member : members) {
        if (!member.isInt()) Fail("members are a list of entity ids");
        out.members.push_back(member.asInt());
    }
    return out;
}

MovieRecordDesc Compiler::Movie(const Json::Value& movie) {
    auto out = Named<MovieRecordDesc>(movie, "a movie is an object");
    const Json::Value& pairs = movie["pairs"];
    if (!pairs.isNull() && !pairs.isArray()) Fail("pairs are a list of [entity id, clip id]");
    for (const Json::Value& pair : pairs) {
        if (!pair.isArray() || pair.size() != 2 || !pair[0].isInt() || !pair[1].isInt())
            Fail("pairs are a list of [entity id, clip id]");
        out.pairs.push_back({pair[0].asInt(), pair[1].asInt()});
    }
    return out;
}

// Accepts a list, one name or nothing: ["a", "b"] gives two values, "a" gives one, and null gives
// a block with none. The names are stored as type 1 values, with the text's index in second and
// first left at its default.
ValueBlockDesc Compiler::NameBlock(const Json::Value& names) {
    ValueBlockDesc block;
    block.mask = PropertyTypeMask(1);
    auto add = [&](const Json::Value& name) {
        PropertyValueDesc value;
        value.label = level.strings.Index("");
        value.second = String(name);
        block.values.push_back(value);
    };
    if (names.isArray()) {
        for (const Json::Value& name : names) add(name);
    } else if (!names.isNull()) {
        add(names);
    }
    return block;
}

// Everything may be left out except a force's kind; what is missing takes the default written here
// or the one already in the record.
ParticleEmitterDesc Compiler::Emitter(const Json::Value& e) {
    if (!e.isObject()) Fail("an emitter is an object");
    ParticleEmitterDesc out;
    Floats(e, "startAngles", out.startAngles, 2);
    out.randomSpin = uint8_t(Unsigned(e, "randomSpin", 0) != 0);
    out.orientation = Unsigned(e, "orientation", 0);
    out.auxScale = Float(e, "auxScale", 1.0f);
    for (Json::ArrayIndex i = 0; i < e["keys"].size(); ++i) {
        Scope scope(*this, ".keys", i);
        const Json::Value& k = e["keys"][i];
        ParticleKeyDesc key;
        key.color = Unsigned(k, "color", key.color);
        key.velocityScale = Float(k, "velocityScale", key.velocityScale);
        // Width and height are separate fields while Floats needs one array, so the pair passes
        // through size. It starts with the record's defaults, which thus survive a missing "size".
        float size[2] = {key.width, key.height};
        Floats(k, "size", size, 2);
        key.width = size[0];
        key.height = size[1];
        Floats(k, "pivot", key.pivot, 2);
        key.spinRate = Float(k, "spin", 0.0f);
        Floats(k, "texture", key.texture, 4);
        out.keys.push_back(key);
    }
    {
        Scope scope(*this, ".technique");
        out.technique = NameBlock(e["technique"]);
    }
    for (Json::ArrayIndex i = 0; i < e["passes"].size(); ++i) {
        Scope scope(*this, ".passes", i);
        const Json::Value& p = e["passes"][i];
        ParticlePassDesc pass;
        // jsoncpp keeps members sorted by name, so the parameters come out in that order and not
        // in the order of the description.
        for (const std::string& name : p["parameters"].getMemberNames()) {
            PropertyValueDesc value;
            value.label = level.strings.Index(name);
            value.number = Float(p["parameters"][name]);
            pass.parameters.values.push_back(value);
        }
        pass.textures = NameBlock(p["textures"]);
        pass.blend = NameBlock(p["blend"]);
        PropertyValueDesc doubleFace;
        doubleFace.label = level.strings.Index("");
        doubleFace.number = Float(p, "doubleFace", 0.0f);
        pass.doubleFace.values = {doubleFace};
        out.passes.push_back(pass);
    }
    // The same detour as for size: a missing "fade" copies the defaults back unchanged.
    float fade[2] = {out.fade[0], out.fade[1]};
    Floats(e, "fade", fade, 2);
    out.fade[0] = fade[0];
    out.fade[1] = fade[1];
    out.auxValue = Float(e, "auxValue", 0.0f);
    out.auxFlag = uint8_t(Unsigned(e, "auxFlag", 0));
    if (const Json::Value& s = e["shape"]; !s.isNull()) {
        Scope scope(*this, ".shape");
        const std::string kind = s["kind"].asString();
        // Two kinds have a letter of their own; any other text, or none, gives '-' without a
        // failure, and the record below is filled all the same.
        out.shape = kind == "sphere" ? 's' : kind == "disc" ? 'd' : '-';
        ParticleShapeDesc& r = out.shapeRecord;
        r.cycleMs = Unsigned(s, "cycle", r.cycleMs);
        if (const Json::Value& w = s["window"]; w.isArray() && w.size() == 2) {
            r.window[0] = w[0].asUInt();
            r.window[1] = w[1].asUInt();
        }
        r.loop = uint8_t(Unsigned(s, "loop", r.loop));
        Floats(s, "offset", r.offset, 3);
        r.count = Unsigned(s, "count", r.count);
        r.speed = Float(s, "speed", r.speed);
        r.fill = Unsigned(s, "fill", r.fill);
        r.radius = Float(s, "radius", r.radius);
        r.spread = Float(s, "spread", r.spread);
        Floats(s, "rotation", r.rotation, 4);
    }
    for (Json::ArrayIndex i = 0; i < e["forces"].size(); ++i) {
        Scope scope(*this, ".forces", i);
        const Json::Value& f = e["forces"][i];
        static const struct {
            const char* kind;
            uint8_t letter;
        } kinds[] = {
            {"gravity", 'g'}, {"wind", 'w'}, {"force", 'f'}, {"magnet", 'm'}, {"brownian", 'b'}};
        ParticleForceDesc force;
        // None of the kinds uses 0, so after the loop it means that the kind was missing or
        // unknown.
        force.letter = 0;
        for (const auto& k : kinds) {
            if (f["kind"].asString() == k.kind) force.letter = k.letter;
        }
        if (force.letter == 0) Fail("a force kind is gravity, wind, force, magnet or brownian");
        // For this kind "strength" is a pair spread over two fields, while the others take a
        // single number: [0.5, 2] gives strength 0.5 and second 2. No rotation is read.
        if (force.letter == 'b') {
            float strength[2] = {0.01f, 0.01f};
            Floats(f, "strength", strength, 2);
            force.strength = strength[0];
            force.second = strength[1];
            if (const Json::Value& w = f["interval"]; w.isArray() && w.size() == 2) {
                force.intervalMs[0] = w[0].asUInt();
                force.intervalMs[1] = w[1].asUInt();
            }
        } else {
            force.strength = Float(f, "strength", 1.0f);
            Floats(f, "rotation", force.rotation, 4);
            if (force.letter == 'm') {
                float offset[3] = {0, 0, 0};
                Floats(f, "offset", offset, 3);
                // A magnet keeps its offset in the first three rotation slots. The copy has to
                // follow the reading of "rotation", which would otherwise overwrite it; without an
                // "offset" the three become 0.
                std::copy(offset, offset + 3, force.rotation);
                force.second = Float(f, "limit", 1.0f);
            }
        }
        out.forces.push_back(force);
    }
    return out;
}

ParticleTemplateDesc Compiler::Particle(const Json::Value& particle) {
    auto out = Named<ParticleTemplateDesc>(particle, "a particle template is an object");
    const Json::Value& emitters = particle["emitters"];
    if (emitters.size() > 0xFFFF) Fail("more than 65535 emitters");
    for (Json::ArrayIndex i = 0; i < emitters.size(); ++i) {
        Scope scope(*this, ".emitters", i);
        out.emitters.push_back(Emitter(emitters[i]));
    }
    return out;
}

// Sorts the children into movies and the rest, then joins the two lists with the movies first.
// Within each list the order of the description is kept. Subfolders come back through this method.
FolderRecordDesc Compiler::Folder(const Json::Value& folder) {
    auto out = Named<FolderRecordDesc>(folder, "a folder is an object");
    const Json::Value& children = folder["children"];
    if (!children.isNull() && !children.isArray()) Fail("children are a list");
    std::vector<FolderChildDesc> movies, others;
    for (Json::ArrayIndex i = 0; i < children.size(); ++i) {
        Scope scope(*this, ".children", i);
        const Json::Value& c = children[i];
        // The name of the single member is the kind, so {"clip": {...}} is a clip; with two
        // members the kind would be open.
        if (!c.isObject() || c.size() != 1)
            Fail("a child is one of {\"entity\"}, {\"folder\"}, {\"group\"}, {\"clip\"}, "
                 "{\"movie\"}, {\"particle\"}");
        const std::string kind = c.getMemberNames()[0];
        Scope kindScope(*this, "." + kind);
        FolderChildDesc child;
        const Json::Value& body = c[kind];
        if (kind == "entity") {
            child.tag = 'e';
            // The type id belongs to the child and not to the entity record, so it is read here;
            // Entity does not look at "type".
            child.typeId = Int(body, "type", 0);
            if (!typeIds.count(child.typeId))
                Fail("type " + std::to_string(child.typeId) + " has no type record");
            child.entity = Entity(body);
        } else if (kind == "folder") {
            child.tag = 'f';
            child.folder = std::make_shared<FolderRecordDesc>(Folder(body));
        } else if (kind == "group") {
            child.tag = 'g';
            child.group = Group(body);
        } else if (kind == "clip") {
            child.tag = 'i';
            child.clip = Clip(body);
        } else if (kind == "movie") {
            child.tag = 'm';
            child.movie = Movie(body);
        } else if (kind == "particle") {
            child.tag = 's';
            child.particle = Particle(body);
        } else {
            Fail("unknown child kind \"" + kind + "\"");
        }
        (child.tag == 'm' ? movies : others).push_back(std::move(child));
    }
    // Movies first, so that the count reaches every child; fillers stand for pairs beyond the
    // other children.
    size_t pairs = 0;
    // Has to be counted before the next line moves the movies away.
    for (const FolderChildDesc& movie : movies) pairs += movie.movie.pairs.size();
    out.children = std::move(movies);
    const size_t listed = out.children.size() + others.size();
    // out.children holds just the movies here, so the loop adds as many fillers as there are pairs
    // beyond the other children, or none. One movie with 3 pairs beside one entity: listed is 2,
    // the bound is 3 + 1 = 4, and two fillers bring the others to 3.
    for (size_t i = listed; i < pairs + out.children.size(); ++i) {
        FolderChildDesc filler;
        filler.tag = '-';
        others.push_back(filler);
    }
    for (FolderChildDesc& child : others) out.children.push_back(std::move(child));
    // The check needs the finished list, with the movies in front and the fillers in place.
    if (!FolderChildCount(out.children)) Fail("too many children for one folder");
    return out;
}

LevelDesc Compiler::Compile(const Json::Value& root) {
    if (!root.isObject()) Fail("the description is a JSON object");
    level.prefix = Unsigned(root, "prefix", 0);
    level.strings.Index("");
    const Json::Value& types = root["types"];
    // A missing list is null with size 0, so a level without types passes here; a folder entity or
    // an embedded object in it then fails.
    for (Json::ArrayIndex i = 0; i < types.size(); ++i) {
        Scope scope(*this, ".types", i);
        TypeRecordDesc type;
        type.id = Int(types[i], "id", 0);
        type.name = String(types[i]["name"]);
        type.flag = uint8_t(Unsigned(types[i], "flag", 0));
        typeIds.insert(type.id);
        level.types.push_back(type);
    }
    if (level.types.size() > 0xFFFF) Fail("more than 65535 types");
    const Json::Value& lists = root["nameLists"];
    for (Json::ArrayIndex i = 0; i < lists.size(); ++i) {
        Scope scope(*this, ".nameLists", i);
        NameListDesc list;
        list.name = String(lists[i]["name"]);
        for (const Json::Value& entry : lists[i]["entries"]) list.entries.push_back(String(entry));
        level.nameLists.push_back(list);
    }
    const Json::Value& roots = root["roots"];
    // A missing list is null and not an array, so it fails here along with an empty one.
    if (!roots.isArray() || roots.empty()) Fail("a level needs a list of at least one root");
    for (Json::ArrayIndex i = 0; i < roots.size(); ++i) {
        Scope scope(*this, ".roots", i);
        RootRecordDesc out;
        out.sceneName = String(roots[i]["scene"]);
        // "folder" is tried first, so a root with both members is a folder; one with neither is
        // kept with the tag '-' and its scene name.
        if (roots[i].isMember("folder")) {
            Scope folder(*this, ".folder");
            out.tag = 'f';
            out.folder = Folder(roots[i]["folder"]);
        } else if (roots[i].isMember("group")) {
            Scope group(*this, ".group");
            out.tag = 'g';
            out.group = Group(roots[i]["group"]);
        } else {
            out.tag = '-';
        }
        level.roots.push_back(std::move(out));
    }
    // level is a member, so a plain return would copy the whole tree. After the move its content
    // is no longer to be relied on.
    return std::move(level);
}

} // namespace

std::string Compiler::ReadSourceFile(const std::string& name) const {
    // A name inside the description's folder: neither absolute nor leaving it.
    if (name.empty() || name[0] == '/' || name.find("..") != std::string::npos)
        Fail("the file \"" + name + "\" is not a name inside the description's folder");
    // Without this check an empty folder would make the path "/" + name, a file at the root of the
    // file system.
    if (sourceFolder.empty()) Fail("the file \"" + name + "\" has no folder to be read from");
    std::ifstream in(sourceFolder + "/" + name, std::ios::binary);
    if (!in) Fail("cannot read the file \"" + name + "\"");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

LevelDesc CompileLevelDescription(const std::string& json, const std::string& sourceFolder) {
    // Parsing comes before the try, so its errors leave without a path in front.
    const Json::Value root = ParseJsonSource(json);
    // Declared outside the try so that the handler can still ask it for the path, which the scopes
    // leave in place while the exception passes.
    Compiler compiler(sourceFolder);
    try {
        // Errors thrown by Fail already carry the path and are not of jsoncpp's exception type, so
        // they go past the handler unchanged.
        return compiler.Compile(root);
    } catch (const Json::Exception& error) {
        // A value of the wrong kind where a list or an object was expected.
        throw std::runtime_error(compiler.Where() + ": " + error.what());
    }
}

// With no folder to read from, a text given as {"file": ...} fails; other values compile the same.
LevelDesc CompileLevelDescription(const std::string& json) {
    return CompileLevelDescription(json, std::string());
}
