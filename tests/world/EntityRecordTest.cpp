/*
 * Runs level records through the entity reader and checks the resulting properties, placement,
 * clip binding and parent link, then covers the separate format of Save and Load. The record tests
 * describe an entity in an EntityRecordDesc, serialise it and let the entity read it back. Reading
 * and initialisation are two steps: values are complete after the read, while LoadAndFinish or
 * LoadProperties prunes properties and resolves ids, so assertions before and after that step see
 * different states of the same entity. Names in a record are the integers that the fixture's S
 * returned, so a record has to be read through a fixture holding the same strings.
 */
#include "tests/world/LevelFixture.h"

#include "platform/AndroidLog.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A type section with "deco" (id 7) and "Chest" (id 8), and an entity of type 8 with a
// property of each of the eight types; the even-numbered ones are kept after initialisation.
struct AllTypes {
    LevelFixture f;
    EntityRecordDesc record;
    int32_t names[8];

    AllTypes() {
        const char* propertyNames[8] = {"Speed", "Mode",  "Count", "Script",
                                        "Parts", "Links", "Tint",  "Range"};
        // The position in names doubles as the type number of the property that uses it below:
        // names[4], "Parts", gets type 4. Keep the two in step, because the tests look properties
        // up by these names and expect that type's behaviour.
        for (int i = 0; i < 8; ++i) names[i] = f.S(propertyNames[i]);
        int32_t deco = f.S("deco"), chest = f.S("Chest");
        int32_t walk = f.S("Walk"), left = f.S("Left"), right = f.S("Right"), wheel = f.S("Wheel");
        int32_t inner = f.S("InnerWheel"), radius = f.S("Radius"), box = f.S("Box");
        f.Install({{7, deco, 0}, {8, chest, 2}});

        record.id = 40;
        record.name = box;
        record.position[0] = 3.5f;
        PropertyValueDesc text;
        text.text = "print('hi')";
        PropertyValueDesc tint;
        // Three floats here and four in tint2, so the colour and Vec4 getters can be checked both
        // on a value without a fourth component and on one that has it.
        tint.floats = {0.25f, 0.5f, 0.75f};
        PropertyValueDesc tint2;
        tint2.floats = {1, 1, 1, 1};

        auto object = std::make_shared<EntityRecordDesc>();
        object->id = 41;
        object->name = inner;
        // One kept and one unkept property, so pruning inside the embedded object shows as a drop
        // from two to one. The second reuses the name "Speed", which must not be confused with the
        // outer entity's own.
        object->properties = {Property(radius, 0, {FloatValue(0.4f)}, true),
                              Property(names[0], 0, {FloatValue(9.0f)}, false)};
        PropertyValueDesc embedded;
        // The label differs from the object's own name, "InnerWheel". Path lookups go by the
        // label, GetName by the record's name, and the test needs both to tell them apart.
        embedded.label = wheel;
        embedded.typeId = 7;
        embedded.object = object;
        PropertyValueDesc absent;
        // An absent value still takes its place in the list, which puts the embedded object at
        // index 1 and not 0.
        absent.present = false;

        // The last argument is the keep mark. It is true for types 0, 2, 4 and 6, the four
        // properties that survive LoadAndFinish.
        record.properties = {
            Property(names[0], 0, {FloatValue(-2.7f)}, true),
            Property(names[1], 1, {IntValue(4, walk)}, false),
            Property(names[2], 2, {IntValue(12), IntValue(13), IntValue(14)}, true),
            Property(names[3], 3, {text}, false),
            Property(names[4], 4, {absent, embedded}, true),
            Property(names[5], 5, {IntValue(left, right)}, false),
            Property(names[6], 6, {tint, tint2}, true),
            Property(names[7], 7, {IntValue(-5, 5)}, false),
        };
    }
};

// Reads raw bytes and hands the reader's verdict back through ok, so that a test can expect
// failure. The entity goes into f.owned even when the read fails; the returned pointer is
// therefore good for as long as f lives. The stream ends with this call, so everything wanted from
// it must have been read by then.
Entity* ReadBytes(LevelFixture& f, const StreamWriter& out, bool& ok) {
    auto stream = LevelFixture::StreamOf(out);
    Entity* e = new Entity();
    ok = e->ReadRecord(*f.ReaderOf(*stream));
    f.owned.emplace_back(e);
    return e;
}

} // namespace

TEST(EntityRecord, ReadsPropertiesOfEveryTypeAndPrunesTheUnkept) {
    AllTypes t;
    Entity* e = t.f.Read(t.record, 8);
    ASSERT_EQ(e->GetPropertyCount(), 8u);
    EXPECT_STREQ(e->GetTypeName()->c_str(), "Chest");
    EXPECT_EQ(e->GetId(), 40);
    EXPECT_STREQ(e->GetName()->c_str(), "Box");
    EXPECT_EQ(e->GetPosition()->x, 3.5f);
    // Eight properties on the entity plus two on the embedded object. The object count below is 1
    // because the absent value of "Parts" holds none.
    EXPECT_EQ(e->CountPropertiesDeep(), 10u);
    EXPECT_EQ(e->CountObjectPropertiesDeep(), 1u);

    // Values of the properties that pruning will drop.
    PooledString out;
    int32_t mode = 0;
    // "Mode" carries the pair (4, Walk): the int getter takes the first half and the string getter
    // the second. "Links" has strings in both halves, and the string getter again takes the
    // second, "Right".
    EXPECT_TRUE(e->GetIntProperty("MODE", mode));
    EXPECT_EQ(mode, 4);
    EXPECT_TRUE(e->GetStringProperty("Mode", out));
    EXPECT_STREQ(out.c_str(), "Walk");
    EXPECT_TRUE(e->GetStringProperty("Links", out));
    EXPECT_STREQ(out.c_str(), "Right");
    EXPECT_EQ(*e->FindProperty("Script")->GetText(0), "print('hi')");
    EXPECT_EQ(e->FindProperty("Range")->GetPair(0)->number[0], -5);
    // A getter that finds no fitting value returns false and leaves the output as it was, so
    // callers can preset a default.
    int32_t unchanged = 77;
    EXPECT_FALSE(e->GetIntProperty("Script", unchanged));
    EXPECT_EQ(unchanged, 77);

    Entity* wheel = e->FindProperty("Parts")->GetObject(1);
    ASSERT_NE(wheel, nullptr);
    EXPECT_STREQ(wheel->GetTypeName()->c_str(), "deco");
    EXPECT_STREQ(wheel->GetName()->c_str(), "InnerWheel"); // the record's name replaces the label
    // A path names a property, then the label of a value in it. The property name is matched
    // without regard to case, and a label that fits no value gives null.
    std::vector<PooledString> path = {PooledString("parts"), PooledString("Wheel")};
    EXPECT_EQ(e->FindEmbeddedObject(path), wheel);
    std::vector<PooledString> wrongLabel = {PooledString("Parts"), PooledString("Tyre")};
    EXPECT_EQ(e->FindEmbeddedObject(wrongLabel), nullptr);
    EXPECT_EQ(t.f.scene.entities.FindById(41), nullptr); // embedded objects are not registered

    // Pruning happens in here. The entity and the embedded object stay at their addresses, so e
    // and wheel remain usable, but the property list shrinks from eight to four.
    t.f.LoadAndFinish();
    EXPECT_EQ(e->GetFlags() & 0x03u, 0x03u);
    // The embedded object has the same two flag bits set, which shows that initialisation also
    // descends into objects held by properties.
    EXPECT_EQ(wheel->GetFlags() & 0x03u, 0x03u);
    ASSERT_EQ(e->GetPropertyCount(), 4u);
    // The survivors keep the order they had in the record.
    const char* kept[4] = {"Speed", "Count", "Parts", "Tint"};
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_STREQ((*e->GetProperties())[i].GetName()->c_str(), kept[i]);
    // "Radius" stays and the inner "Speed" goes.
    EXPECT_EQ(wheel->GetPropertyCount(), 1u);

    float speed = 0;
    int32_t truncated = 0, count = 0;
    bool flag = false;
    EXPECT_TRUE(e->GetFloatProperty("Speed", speed));
    EXPECT_EQ(speed, -2.7f);
    EXPECT_TRUE(e->GetIntProperty("Speed", truncated));
    // Conversion to int cuts towards zero: -2.7 gives -2, where rounding down would give -3.
    EXPECT_EQ(truncated, -2);
    // The second argument is an index into the property's values. "Count" holds 12, 13 and 14, so
    // 2 is the last valid index and 3 is out of range.
    EXPECT_TRUE(e->HasProperty("Count", 2));
    EXPECT_FALSE(e->HasProperty("Count", 3));
    EXPECT_TRUE(e->GetIntProperty("Count", count, 2));
    EXPECT_EQ(count, 14);
    EXPECT_TRUE(e->GetBoolProperty("Count", flag));
    EXPECT_TRUE(flag);
    uint32_t link = 0;
    EXPECT_TRUE(e->GetLinkProperty("Count", link, 1));
    EXPECT_EQ(link, 13u);
    float asFloat = 0; // the int's bit pattern, as the getter has always returned it
    EXPECT_TRUE(e->GetFloatProperty("Count", asFloat));
    int32_t bits = 0;
    // Copying the bytes compares the representation. A converted 12 would be 12.0f, whose bits are
    // quite different from the integer 12.
    std::memcpy(&bits, &asFloat, 4);
    EXPECT_EQ(bits, 12);
    Vec3 tint;
    EXPECT_TRUE(e->GetVec3Property("Tint", tint));
    EXPECT_EQ(tint.y, 0.5f);
    float color[4] = {};
    EXPECT_TRUE(e->GetColorProperty("Tint", color, 0));
    // The first tint has no fourth float, and the getter fills in 0. The second tint, read next,
    // supplies its own 1.
    EXPECT_EQ(color[3], 0.0f);
    EXPECT_TRUE(e->GetVec4Property("Tint", color, 1));
    EXPECT_EQ(color[3], 1.0f);
    float xy[2] = {};
    EXPECT_TRUE(e->GetVec2Property("tint", xy));
    EXPECT_EQ(xy[0], 0.25f);
    EXPECT_FALSE(e->HasProperty("Mode"));
    // The path found before pruning still resolves, since "Parts" is a kept property and its
    // values hold on to their labels.
    EXPECT_EQ(e->FindEmbeddedObject(path), wheel);
}

TEST(EntityRecord, PruningOffKeepsEveryPropertyDownToEmbeddedObjects) {
    AllTypes t;
    Entity* e = t.f.Read(t.record, 8);
    // Has to be set before LoadAndFinish, which does the pruning. It is set on the outer entity
    // alone, yet the embedded object keeps both of its properties too.
    e->SetPruneProperties(false);
    t.f.LoadAndFinish();
    EXPECT_EQ(e->GetPropertyCount(), 8u);
    EXPECT_EQ(e->FindProperty("Parts")->GetObject(1)->GetPropertyCount(), 2u);
}

TEST(EntityRecord, NamesMatchFoldingOnlyAsciiLetters) {
    LevelFixture f;
    int32_t a = f.S("x["), b = f.S("Stop_Go");
    f.Install();
    EntityRecordDesc d;
    d.properties = {Property(a, 2, {IntValue(1)}), Property(b, 2, {IntValue(2)})};
    Entity* e = f.Read(d);
    EXPECT_TRUE(e->HasProperty("X["));
    EXPECT_FALSE(e->HasProperty("x{")); // '[' and '{' differ by 32 but are not letters
    EXPECT_TRUE(e->HasProperty("sTOP_gO"));
    // A name that is merely the beginning of the stored one does not match; the lengths must agree
    // as well.
    EXPECT_FALSE(e->HasProperty("Stop_G"));
}

TEST(EntityRecord, StoresATransformOnlyAwayFromTheIdentity) {
    LevelFixture f;
    f.Install();
    struct Case {
        const char* what;
        float position[3];
        float rotation[4];
        float scale[3];
        bool stored;
    };
    // The rows bracket the tolerance: 0.00004 away from the identity counts as nothing, 0.0001
    // counts as a move. A w of -1 describes the same rotation as +1, but the comparison is by
    // component, so it is stored.
    const Case cases[] = {
        {"within tolerance", {0.00004f, 0, 0}, {0, 0, 0, 1}, {1, 1, 1.00004f}, false},
        {"moved", {0.0001f, 0, 0}, {0, 0, 0, 1}, {1, 1, 1}, true},
        {"w of -1 is not the identity", {0, 0, 0}, {0, 0, 0, -1}, {1, 1, 1}, true},
        {"scaled", {0, 0, 0}, {0, 0, 0, 1}, {1, 0.9999f, 1}, true},
    };
    for (const Case& c : cases) {
        EntityRecordDesc d;
        std::memcpy(d.position, c.position, sizeof d.position);
        std::memcpy(d.rotation, c.rotation, sizeof d.rotation);
        std::memcpy(d.scale, c.scale, sizeof d.scale);
        Entity* e = f.Read(d);
        ASSERT_EQ(e->GetTransform() != nullptr, c.stored) << c.what;
        if (!c.stored) continue;
        // These are the components the rows vary. Exact equality shows that a stored value is the
        // record's own, not a rounded one.
        EXPECT_EQ(e->GetPosition()->x, c.position[0]) << c.what;
        EXPECT_EQ(e->GetRotation()->w, c.rotation[3]) << c.what;
        EXPECT_EQ(e->GetScale().y, c.scale[1]) << c.what;
    }
}

TEST(EntityRecord, ClipParentAndTaggedEntries) {
    LevelFixture f;
    int32_t n = f.S("Speed");
    f.Install();
    EntityRecordDesc d;
    d.id = 9;
    d.position[2] = 4;
    d.clipId = 33;
    d.startFrame = 10;
    d.endFrame = 20;
    d.parentId = 8;
    d.linkFlags = 0x21;
    PropertyRecordDesc skipped;
    // An entry with this tag contributes no name and no values but still occupies a slot. The
    // count below is therefore 3, and the Int property after it is found at index 2, which proves
    // the reader stayed in step.
    skipped.tag = 'x';
    d.properties = {Property(n, 0, {FloatValue(1)}), skipped, Property(n, 2, {IntValue(2)})};
    Entity* e = f.Read(d);
    ASSERT_NE(e->GetClipBinding(), nullptr);
    // Reading stores just the id. The clip itself is looked up in LoadProperties, and the id waits
    // here until then.
    EXPECT_EQ(e->GetClipBinding()->pendingClipId, 33);
    EXPECT_EQ(e->GetClipBinding()->startFrame, 10u);
    EXPECT_EQ(e->GetClipBinding()->endFrame, 20u);
    ASSERT_NE(e->GetParentLink(), nullptr);
    EXPECT_EQ(e->GetParentLink()->parentId, 8);
    EXPECT_EQ(e->GetParentLink()->linkFlags, 0x21u);
    EXPECT_EQ(e->GetParentLink()->localOffset.z, 4.0f); // the record's position is the offset
    ASSERT_EQ(e->GetPropertyCount(), 3u);
    EXPECT_EQ((*e->GetProperties())[1].GetName(), nullptr);
    EXPECT_EQ((*e->GetProperties())[1].GetCount(), 0u);
    EXPECT_EQ((*e->GetProperties())[2].GetType(), EntityPropertyType::Int);

    // Neither the clip nor the parent exists: both end unbound, without an error.
    e->LoadProperties();
    EXPECT_EQ(e->GetClipBinding(), nullptr);
    EXPECT_EQ(e->GetParentLink(), nullptr);
}

TEST(EntityRecord, LoadPropertiesBindsTheClipByIdAndFinishSeeksItsStart) {
    LevelFixture f;
    f.Install();
    LevelClip clip;
    clip.id = 33;
    clip.frameRate = 30;
    // At 30 frames per second, 2000 ms make 60 frames, the endFrame expected after binding. The
    // record's range of 10 to 20 is gone by then.
    clip.durationMs = 2000;
    f.scene.clips.Add(&clip);
    EntityRecordDesc d;
    d.clipId = 33;
    d.startFrame = 10;
    d.endFrame = 20;
    Entity* e = f.Read(d);
    e->LoadProperties();
    ASSERT_NE(e->GetClipBinding(), nullptr);
    EXPECT_EQ(e->GetClipBinding()->clip, &clip);
    EXPECT_EQ(e->GetClipBinding()->pendingClipId, 0);
    EXPECT_EQ(e->GetClipBinding()->startFrame, 0u); // the whole clip replaces the record's range
    EXPECT_EQ(e->GetClipBinding()->endFrame, 60u);
    e->FinishInit();
    EXPECT_EQ(e->GetClipBinding()->timeMs, 0u);
    EXPECT_EQ(e->GetClipBinding()->positionKeyHint, -1);
}

TEST(EntityRecord, TruncatedRecordsFailCleanly) {
    AllTypes t;
    StreamWriter full;
    WriteEntityRecord(full, t.record);
    // Tries every proper prefix of the record, from no bytes at all up to one byte short, so each
    // field gets cut at each of its bytes.
    for (size_t length = 0; length < full.Size(); ++length) {
        StreamWriter cut;
        cut.Bytes(full.Data().data(), length);
        // Without clearing, the message of an earlier length would satisfy the check for this one.
        // Starting ok at true likewise makes sure that the false comes from this read.
        AndroidLogClearCapture();
        bool ok = true;
        ReadBytes(t.f, cut, ok);
        EXPECT_FALSE(ok) << length;
        EXPECT_TRUE(AndroidLogContains("KESTRIN", "ends early")) << length;
    }
    bool ok = false;
    Entity* whole = ReadBytes(t.f, full, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(whole->GetPropertyCount(), 8u);
}

TEST(EntityRecord, PropertyCountBeyondTheDataFails) {
    LevelFixture f;
    f.Install();
    StreamWriter out;
    WriteEntityRecord(out, EntityRecordDesc{});
    // A record without properties ends in its 16-bit property count. Both bytes at 0xFF announce
    // 65535 properties with no data behind them; the read must fail and leave the entity with
    // none.
    out.Data()[out.Size() - 2] = 0xFF;
    out.Data()[out.Size() - 1] = 0xFF;
    bool ok = true;
    Entity* e = ReadBytes(f, out, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(e->GetPropertyCount(), 0u);
}

TEST(EntitySave, AnUnplacedEntityWritesFiveBytes) {
    Entity e;
    MemoryStream stream;
    EXPECT_EQ(e.Save(stream), 1);
    ASSERT_EQ(stream.GetSize(), 5u);
    const uint8_t* b = stream.GetBuffer().Data();
    // Four bytes of flags come first, lowest byte in front, followed by one byte telling which
    // optional parts are present. At the identity placement and without a parent that byte is 0.
    EXPECT_EQ(b[0], Entity::FlagEnabled);
    EXPECT_EQ(b[4], 0);
}

TEST(EntitySave, RoundTripsFlagsPlacementAndAttachment) {
    LevelFixture f;
    int32_t cart = f.S("Cart"), horse = f.S("Horse");
    f.Install();
    EntityRecordDesc parentRecord;
    parentRecord.id = 1;
    parentRecord.name = horse;
    parentRecord.position[0] = 5;
    EntityRecordDesc childRecord;
    childRecord.id = 2;
    childRecord.name = cart;
    childRecord.parentId = 1;
    childRecord.linkFlags = 0x0F;
    childRecord.position[1] = 2;
    childRecord.scale[0] = 2;
    Entity* parent = f.Read(parentRecord);
    Entity* child = f.Read(childRecord);
    f.LoadAndFinish();
    // Moves the parent from x = 5 to 6 after the link was resolved, so the saved link state
    // differs from what the level records alone would give.
    parent->SetTransform(Vec3{6, 0, 0}, Entity::IdentityRotation, Entity::UnitScale);
    ASSERT_EQ(child->GetParentLink()->parent, parent);
    child->SetClipLooping(true); // no binding: stays clear
    child->SetHidden(true);
    child->SetEnabled(false);

    MemoryStream saved;
    child->Save(saved);
    const uint8_t presence = saved.GetBuffer().Data()[4];
    // 0x20 marks the attachment, as the attachment-only save in the next test shows on its own.
    EXPECT_EQ(presence, 0x04 | 0x10 | 0x20);

    // A fresh entity in a fresh scene with a parent of the same name.
    LevelFixture g;
    // parentRecord still holds the number f returned for "Horse". Adding the strings in the same
    // order makes that number mean the same name in g.
    g.S("Cart");
    g.S("Horse");
    g.Install();
    Entity* horse2 = g.Read(parentRecord);
    horse2->SetTransform(Vec3{6, 0, 0}, Entity::IdentityRotation, Entity::UnitScale);
    Entity* restored = g.scene.CreateObject(nullptr);
    g.owned.emplace_back(restored);
    // Save leaves the stream at its end, so it has to be rewound before Load.
    saved.Seek(0);
    ASSERT_TRUE(restored->Load(saved));
    EXPECT_EQ(saved.Tell(), saved.GetSize());
    EXPECT_EQ(restored->GetFlags(), child->GetFlags());
    ASSERT_NE(restored->GetParentLink(), nullptr);
    // The link was restored by the parent's name: horse2 is another object in another scene than
    // the parent that was saved.
    EXPECT_EQ(restored->GetParentLink()->parent, horse2);
    EXPECT_EQ(restored->GetParentLink()->linkFlags, 0x0Fu);
    EXPECT_EQ(restored->GetParentLink()->localOffset.y, 2.0f);
    EXPECT_EQ(restored->GetParentLink()->followPosition.x,
              child->GetParentLink()->followPosition.x);
    EXPECT_EQ(restored->GetParentLink()->lastParentPosition.x, 6.0f);
    EXPECT_EQ(restored->GetPosition()->x, child->GetPosition()->x);
    EXPECT_EQ(restored->GetPosition()->y, child->GetPosition()->y);
    EXPECT_EQ(restored->GetScale().x, 2.0f);
}

TEST(EntitySave, AttachmentIsAlwaysWrittenAndAnUnknownParentDetaches) {
    Entity parent, child;
    child.SetParent(&parent); // a parent without a name, at zero offset
    MemoryStream saved;
    child.Save(saved);
    // Adds up to 63: five bytes of flags and presence, two for the length of the empty name, and
    // 56 of link state. The link state is written in full even though the offset is zero.
    ASSERT_EQ(saved.GetSize(), 5u + 2 + 4 + 12 + 12 + 12 + 16);
    EXPECT_EQ(saved.GetBuffer().Data()[4], 0x20);
    EXPECT_EQ(saved.GetBuffer().Data()[5], 0); // name length 0

    LevelFixture f;
    f.Install();
    Entity restored;
    saved.Seek(0);
    ASSERT_TRUE(restored.Load(saved));
    EXPECT_EQ(saved.Tell(), saved.GetSize()); // the four fields after the name are consumed
    EXPECT_EQ(restored.GetParentLink(), nullptr);
}

TEST(EntitySave, LoadKeepsTheHighTierBitAndFailsCleanlyWhenCut) {
    Entity source;
    source.SetTransform(Vec3{1, 2, 3}, Quat{0, 1, 0, 0}, Vec3{2, 2, 2});
    MemoryStream saved;
    source.Save(saved);
    uint32_t flagsWithHighTier = source.GetFlags() | Entity::FlagHighTierOnly;
    std::vector<uint8_t> bytes(saved.GetBuffer().Data(),
                               saved.GetBuffer().Data() + saved.GetSize());
    // The flags are the first four bytes of a save, so this sets the bit in the saved data only.
    // Load must not carry it over into the target, whose own bit is clear.
    std::memcpy(bytes.data(), &flagsWithHighTier, 4);

    Entity target;
    MemoryStream whole(bytes.data(), uint32_t(bytes.size()), PooledString("save"));
    ASSERT_TRUE(target.Load(whole));
    EXPECT_FALSE(target.GetFlags() & Entity::FlagHighTierOnly);
    EXPECT_EQ(target.GetFlags() & 0x03u, 0x03u);
    EXPECT_EQ(target.GetPosition()->z, 3.0f);
    EXPECT_EQ(target.GetRotation()->y, 1.0f);
    EXPECT_EQ(target.GetScale().x, 2.0f);

    // A save cut anywhere must leave the entity as constructed. At length 4, for example, the
    // flags are complete but the presence byte is missing, and even then the flags may not be
    // applied.
    for (size_t length = 0; length < bytes.size(); ++length) {
        Entity cut;
        MemoryStream stream(bytes.data(), uint32_t(length), PooledString("save"));
        AndroidLogClearCapture();
        EXPECT_FALSE(cut.Load(stream)) << length;
        EXPECT_EQ(cut.GetTransform(), nullptr) << length;
        EXPECT_EQ(cut.GetFlags(), uint32_t(Entity::FlagEnabled)) << length;
    }
}
