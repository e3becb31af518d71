/*
 * Writes property records to bytes, reads them back through EntityProperty and checks the values,
 * labels, unread bytes and log lines that come out. The parsing tests add their strings to a
 * LevelFixture, call Install, then build records that refer to those strings by index and pass
 * them to a reader. The last two tests use no stream: they allocate values directly and check what
 * copying and clearing do to them.
 */
#include "tests/world/LevelFixture.h"

#include "platform/AndroidLog.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Reads one property record (after its 'p' tag) written from desc.
bool ReadProperty(LevelFixture& f, const PropertyRecordDesc& desc, EntityProperty& property,
                  uint32_t* left = nullptr) {
    // The unread byte count is stored even when the read fails. After a successful read, zero
    // means the record was consumed exactly, so whatever followed it would start at the right
    // byte.
    StreamWriter out;
    WritePropertyRecord(out, desc);
    auto stream = LevelFixture::StreamOf(out);
    auto in = f.ReaderOf(*stream);
    bool ok = property.Read(*in);
    if (left) *left = in->Remaining();
    return ok;
}

} // namespace

// 0x0006 has bits 1 and 2 set, so the higher one gives 2 - 1 = 1. Bit 0 alone would give -1, which
// comes out as 255, the same answer as for a mask with no bits.
TEST(EntityProperty, TypeIsTheHighestMaskBitMinusOne) {
    EXPECT_EQ(EntityProperty::TypeFromMask(0x0002), 0);
    EXPECT_EQ(EntityProperty::TypeFromMask(0x0100), 7);
    EXPECT_EQ(EntityProperty::TypeFromMask(0x0006), 1);
    EXPECT_EQ(EntityProperty::TypeFromMask(0x0001), 255);
    EXPECT_EQ(EntityProperty::TypeFromMask(0x0000), 255);
}

// A record with no values still ends up with one default value, so index 0 can be read whatever
// the type.
TEST(EntityProperty, CountZeroHoldsOneEmptyValue) {
    LevelFixture f;
    int32_t name = f.S("Speed");
    f.Install();
    for (int type = 0; type < 8; ++type) {
        EntityProperty p;
        ASSERT_TRUE(ReadProperty(f, Property(name, type, {}), p)) << type;
        EXPECT_EQ(p.GetCount(), 1u);
        EXPECT_EQ(p.GetLabel(0), nullptr);
        if (type == 3) {
            EXPECT_EQ(*p.GetText(0), "");
        } else if (type == 4) {
            EXPECT_EQ(p.GetObject(0), nullptr);
        } else if (type == 0 || type == 2) {
            EXPECT_EQ(p.GetScalar(0)->i, 0);
        }
    }
}

TEST(EntityProperty, MasksOfTwoBitsAndUndefinedTypes) {
    LevelFixture f;
    int32_t name = f.S("Mode");
    int32_t label = f.S("Walk");
    f.Install();

    PropertyRecordDesc twoBits = Property(name, 1, {IntValue(3, label)});
    // The record is laid out for type 1, and the higher of these two bits also gives type 1, so
    // the reader's layout still matches the bytes.
    twoBits.mask = 0x0006;
    EntityProperty p;
    ASSERT_TRUE(ReadProperty(f, twoBits, p));
    EXPECT_EQ(p.GetType(), EntityPropertyType::IntLabel);
    EXPECT_EQ(p.GetPair(0)->number[0], 3);
    EXPECT_STREQ(p.GetPair(0)->label[1]->c_str(), "Walk");

    // An undefined type keeps no values but consumes a label and four bytes for each.
    PropertyRecordDesc undefined = Property(name, 0, {IntValue(1), IntValue(2)});
    undefined.mask = 0x0001;
    EntityProperty u;
    // Starts at a value the check doesn't expect, so the 0 has to come from the reader.
    uint32_t left = 99;
    ASSERT_TRUE(ReadProperty(f, undefined, u, &left));
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(u.GetTypeIndex(), 255);
    // The count still reports both values, so a caller must test the accessor's result for null
    // and not rely on the count.
    EXPECT_EQ(u.GetCount(), 2u);
    EXPECT_EQ(u.GetScalar(0), nullptr);
}

TEST(EntityProperty, VectorCountAboveFourKeepsFourAndStaysInStep) {
    LevelFixture f;
    int32_t name = f.S("Color");
    f.Install();
    PropertyValueDesc v;
    // Six floats are written and four kept. The 5 and 6 must still be consumed, or the next value
    // would start in the wrong place and not read back as 7. Its missing components become 0.
    v.floats = {1, 2, 3, 4, 5, 6};
    PropertyValueDesc w;
    w.floats = {7};
    EntityProperty p;
    uint32_t left = 99;
    ASSERT_TRUE(ReadProperty(f, Property(name, 6, {v, w}), p, &left));
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(p.GetVector(0)->v[3], 4.0f);
    EXPECT_EQ(p.GetVector(1)->v[0], 7.0f);
    EXPECT_EQ(p.GetVector(1)->v[1], 0.0f);
}

TEST(EntityProperty, ObjectValuesWithAnotherTagAreNullAndTheValuesAfterThemRead) {
    LevelFixture f;
    int32_t name = f.S("Parts"), front = f.S("front"), back = f.S("back");
    // The 3 is the type id that the embedded object's value carries below.
    f.Install({{3, f.S("deco"), 0}});
    PropertyValueDesc other;
    other.label = front;
    other.tag = 'x';
    PropertyValueDesc embedded;
    embedded.label = back;
    embedded.typeId = 3;
    embedded.object = std::make_shared<EntityRecordDesc>();
    embedded.object->id = 41;
    EntityProperty p;
    uint32_t left = 99;
    // The odd tag comes both before and after the real object, which shows that it neither shifts
    // the next value nor loses its own label.
    ASSERT_TRUE(ReadProperty(f, Property(name, 4, {other, embedded, other}), p, &left));
    EXPECT_EQ(left, 0u);
    ASSERT_EQ(p.GetCount(), 3u);
    EXPECT_EQ(p.GetObject(0), nullptr);
    EXPECT_EQ(p.GetLabel(0), f.scene.GetString(front));
    ASSERT_NE(p.GetObject(1), nullptr);
    EXPECT_EQ(p.GetObject(1)->GetId(), 41);
    EXPECT_EQ(p.GetObject(2), nullptr);
}

TEST(EntityProperty, BadInputFailsTheRecordWithALogLine) {
    LevelFixture f;
    int32_t name = f.S("Model");
    f.Install();

    struct Case {
        const char* what;
        PropertyRecordDesc desc;
        const char* log;
    };
    PropertyValueDesc badLabel = FloatValue(1.0f, 57);
    PropertyValueDesc badString = IntValue(1, -3);
    PropertyValueDesc longText;
    longText.text = "abc";
    PropertyRecordDesc badName = Property(name, 0, {FloatValue(1)});
    badName.name = 1000;
    std::vector<Case> cases = {
        {"label index outside the table", Property(name, 0, {badLabel}),
         "outside the string table"},
        {"negative string index", Property(name, 1, {badString}), "outside the string table"},
        {"name index outside the table", badName, "outside the string table"},
    };
    for (Case& c : cases) {
        // The cases expect the same message, so without clearing, a line logged by an earlier case
        // would satisfy a later one.
        AndroidLogClearCapture();
        EntityProperty p;
        EXPECT_FALSE(ReadProperty(f, c.desc, p)) << c.what;
        EXPECT_TRUE(AndroidLogContains("KESTRIN", c.log)) << c.what;
        EXPECT_EQ(p.GetCount(), 0u) << c.what;
    }

    // A text length beyond the data and a value count the data cannot hold.
    StreamWriter out;
    WritePropertyRecord(out, Property(name, 3, {longText}));
    // Name, one byte, mask and count take 4 + 1 + 2 + 2 = 9 bytes, and the value's label takes 4
    // more. The length changes from 3 to 255 while only three bytes of text follow.
    out.Data()[9 + 4] = 0xFF; // the text length's low byte
    auto stream = LevelFixture::StreamOf(out);
    AndroidLogClearCapture();
    EntityProperty t;
    EXPECT_FALSE(t.Read(*f.ReaderOf(*stream)));
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "property text of 255 bytes"));

    StreamWriter many;
    many.S32(name);
    many.U8(1);
    many.U16(PropertyTypeMask(0));
    // Claims 60000 values, but only four bytes follow.
    many.U16(60000);
    many.S32(0);
    auto manyStream = LevelFixture::StreamOf(many);
    EntityProperty m;
    EXPECT_FALSE(m.Read(*f.ReaderOf(*manyStream)));
    EXPECT_EQ(m.GetCount(), 0u);
}

TEST(EntityProperty, CopyValueFromReportsRealChanges) {
    // Labels are held as pointers, so these strings are declared before the properties that point
    // to them.
    PooledString walk("Walk"), run("Run");
    auto make = [](EntityPropertyType type) {
        EntityProperty p;
        p.Allocate(uint8_t(type), 1);
        return p;
    };

    EntityProperty a = make(EntityPropertyType::IntLabel), b = make(EntityPropertyType::IntLabel);
    a.GetPair(0)->label[1] = &walk;
    b.GetPair(0)->label[1] = &walk;
    b.GetPair(0)->number[0] = 9;
    // The number is copied, but for this type only a different label counts as a change.
    EXPECT_FALSE(a.CopyValueFrom(0, b));
    EXPECT_EQ(a.GetPair(0)->number[0], 9);
    b.GetPair(0)->label[1] = &run;
    EXPECT_TRUE(a.CopyValueFrom(0, b));
    EXPECT_EQ(a.GetPair(0)->label[1], &run);

    EntityProperty v = make(EntityPropertyType::Vector), w = make(EntityPropertyType::Vector);
    w.GetVector(0)->v[2] = 0.00004f;
    // Small vector differences are copied but not reported. The next step, from 0.00004 to 0.0002,
    // is large enough to count.
    EXPECT_FALSE(v.CopyValueFrom(0, w));
    EXPECT_EQ(v.GetVector(0)->v[2], 0.00004f);
    w.GetVector(0)->v[2] = 0.0002f;
    EXPECT_TRUE(v.CopyValueFrom(0, w));

    EntityProperty x = make(EntityPropertyType::Float), y = make(EntityPropertyType::Float);
    y.GetScalar(0)->f = 1e-7f;
    // A plain float gets no such tolerance: even 1e-7 is a change.
    EXPECT_TRUE(x.CopyValueFrom(0, y));
    EXPECT_FALSE(x.CopyValueFrom(0, y));

    EntityProperty s = make(EntityPropertyType::Text), t = make(EntityPropertyType::Text);
    *t.GetText(0) = "idle";
    EXPECT_TRUE(s.CopyValueFrom(0, t));
    EXPECT_EQ(*s.GetText(0), "idle");
    EXPECT_FALSE(s.CopyValueFrom(0, t));

    EntityProperty i = make(EntityPropertyType::IntPair), j = make(EntityPropertyType::IntPair);
    j.GetPair(0)->number[1] = 4;
    // Here the second number does count, unlike the number beside a label.
    EXPECT_TRUE(i.CopyValueFrom(0, j));
    EXPECT_FALSE(i.CopyValueFrom(0, j));

    EntityProperty o = make(EntityPropertyType::Object), q = make(EntityPropertyType::Object);
    EXPECT_FALSE(o.CopyValueFrom(0, q));
    EXPECT_FALSE(a.CopyValueFrom(0, v)); // different types copy nothing
    EXPECT_FALSE(a.CopyValueFrom(5, b)); // index past the count
}

TEST(EntityProperty, ClearValueEmptiesLabelsAndTexts) {
    PooledString walk("Walk");
    EntityProperty a;
    a.Allocate(uint8_t(EntityPropertyType::IntLabel), 2);
    a.GetPair(1)->label[1] = &walk;
    a.ClearValue(1);
    // A cleared label points to the shared empty string, not to null, so it can still be
    // dereferenced.
    EXPECT_EQ(a.GetPair(1)->label[1], &PooledString::Empty);
    EntityProperty t;
    t.Allocate(uint8_t(EntityPropertyType::Text), 3);
    *t.GetText(2) = "abc";
    t.ClearValue(2);
    EXPECT_EQ(*t.GetText(2), "");
    // An index past the three values must simply be ignored.
    t.ClearValue(7);
}
