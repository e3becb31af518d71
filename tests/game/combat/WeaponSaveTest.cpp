/*
 * Writes a character's weapon slots to bytes and reads them back, with whole, damaged and
 * shortened records. A record holds six 32-bit words for each slot, then a mask of owned slots,
 * the current index and the previous index. Saved collects the bytes the owner writes, Words
 * builds a record by hand, and Load gives one to the owner. Tests that load several records call
 * SetUp before each, so that every load meets freshly equipped slots with 6 rounds and nothing
 * selected.
 */
#include "engine/core/MemoryStream.h"
#include "tests/game/combat/WeaponFixture.h"

#include <cstring>

namespace {

class WeaponSaveTest : public WeaponTest {
protected:
    void SetUp() override {
        WeaponTest::SetUp();
        WeaponDef& hip = Gun();
        WeaponDef& back = Gun();
        back.propWeaponDummy = PooledString("Back_Dummy");
        Equip({&hip, &back});
    }
    // The bytes are copied because the stream that holds them ends with this function.
    std::vector<uint8_t> Saved() {
        MemoryStream out;
        owner.SaveWeapons(out);
        uint32_t size = 0;
        out.Seek(0);
        const uint8_t* bytes = out.GetMemory(size);
        return std::vector<uint8_t>(bytes, bytes + size);
    }
    bool Load(const std::vector<uint8_t>& bytes) {
        MemoryStream in(bytes.data(), uint32_t(bytes.size()), PooledString("save"));
        return owner.LoadWeapons(in);
    }
    // Writes each value with its lowest byte first, so 258 becomes 2, 1, 0, 0. The cast to
    // unsigned lets negative values through: -1 becomes four bytes of 0xFF.
    static std::vector<uint8_t> Words(std::initializer_list<int32_t> values) {
        std::vector<uint8_t> bytes;
        for (int32_t v : values)
            for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(uint32_t(v) >> (8 * i)));
        return bytes;
    }
};

TEST_F(WeaponSaveTest, TheRecordMatchesItsBytesAndComesBack) {
    WeaponInstance& a = *owner.GetSlot(0);
    a.rounds = 4;
    a.clipLevel = 0; // the fixture's guns have no upgrade table: a clip level would empty the clip
    a.damageLevel = 2;
    a.rateLevel = 3;
    a.reloadLevel = 5;
    owner.GetSlot(1)->owned = true;
    owner.SelectWeapon(0, false, false);
    owner.SelectWeapon(1, false, false);
    // Rounds come first in a slot; damage, rate and reload are its third, fifth and sixth words.
    // In the tail, mask 2 is the bit of slot 1, followed by current 1 and previous 0.
    const std::vector<uint8_t> golden =
        Words({4, 0, 2, 0, 3, 5, /**/ 6, 0, 0, 0, 0, 0, /**/ 2, 1, 0});
    ASSERT_EQ(Saved(), golden);

    // Onto freshly equipped slots: the levels, clip, ownership and both indices return, and
    // the previous weapon hangs on its holster dummy.
    SetUp();
    ASSERT_TRUE(Load(golden));
    EXPECT_EQ(owner.GetCurrentIndex(), 1);
    EXPECT_EQ(owner.GetPreviousIndex(), 0);
    EXPECT_TRUE(HangsOn(owner.GetSlot(0)->model, ownerModel, "Hip_Dummy"));
    EXPECT_TRUE(HangsOn(owner.GetSlot(1)->model, ownerModel, "Weapon_Dummy"));
    EXPECT_EQ(owner.GetSlot(0)->reloadLevel, 5);
    EXPECT_FALSE(owner.GetSlot(0)->owned);
    EXPECT_TRUE(owner.GetSlot(1)->owned);
    // Saving again must give the same bytes, which also covers fields not checked one by one.
    EXPECT_EQ(Saved(), golden);
}

TEST_F(WeaponSaveTest, WithoutACurrentWeaponIndexZeroIsWritten) {
    const std::vector<uint8_t> bytes = Saved();
    // Two slots of six words and three closing words make 15.
    ASSERT_EQ(bytes.size(), 15u * 4);
    // A missing current weapon is written as 0, but a missing previous one stays -1.
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 8, bytes.end()), Words({0, -1}));
}

TEST_F(WeaponSaveTest, OnlyThirtyTwoSlotsKeepTheirOwnership) {
    owner.AllocateSlots(33);
    // Slots 0 and 31 use the lowest and highest bits of the mask, and slot 32 has no bit left.
    for (int32_t i = 0; i < 33; ++i) owner.GetSlot(i)->owned = i == 0 || i == 31 || i == 32;
    const std::vector<uint8_t> bytes = Saved();
    const size_t mask = 33 * 6 * 4;
    uint32_t saved = 0;
    std::memcpy(&saved, &bytes[mask], 4);
    EXPECT_EQ(saved, 0x80000001u);
    std::vector<uint8_t> allOwned = bytes;
    std::memset(&allOwned[mask], 0xFF, 4);
    ASSERT_TRUE(Load(allOwned));
    EXPECT_TRUE(owner.GetSlot(31)->owned);
    // This slot was owned before the load, so a load also clears ownership that the record does
    // not hold.
    EXPECT_FALSE(owner.GetSlot(32)->owned);
}

TEST_F(WeaponSaveTest, ValuesThatFitNoSlotAreLeftOut) {
    // Levels are limited to 0 to 5, so 9 becomes 5 and -4 becomes 0. An index that names no slot
    // becomes -1, and the other index is still kept.
    struct Case {
        int32_t level, current, previous;
        int32_t expectCurrent, expectPrevious, expectLevel;
    } cases[] = {
        {9, 1, -1, 1, -1, 5}, {-4, 1, 0, 1, 0, 0},  {2, 99, 0, -1, 0, 2},
        {2, -5, 1, -1, 1, 2}, {2, 1, 99, 1, -1, 2}, {2, 0, -5, 0, -1, 2},
    };
    for (const Case& k : cases) {
        SetUp();
        ASSERT_TRUE(Load(Words({3, k.level, k.level, k.level, k.level, k.level, /**/ 6, 0, 0, 0, 0,
                                0, /**/ 1, k.current, k.previous})));
        EXPECT_EQ(owner.GetCurrentIndex(), k.expectCurrent) << k.current;
        EXPECT_EQ(owner.GetPreviousIndex(), k.expectPrevious) << k.previous;
        for (int32_t kind = 0; kind < 4; ++kind)
            EXPECT_EQ(owner.GetSlot(0)->GetUpgradeLevel(kind), k.expectLevel) << k.level;
        // The spare level is limited as well, but GetUpgradeLevel does not reach it.
        EXPECT_EQ(owner.GetSlot(0)->spareLevel, k.expectLevel);
    }
}

// Rounds come back within the clip, so that reloading neither overflows nor never ends.
TEST_F(WeaponSaveTest, RoundsComeBackWithinTheClip) {
    const int32_t clip =
        owner.GetSlot(0)->GetUpgradedClipSize(owner.GetSlot(0)->definition->clipSize);
    struct Case {
        int32_t saved, expect;
    } cases[] = {{INT32_MIN, 0}, {-1, 0},          {0, 0},
                 {clip, clip},   {clip + 1, clip}, {INT32_MAX, clip}};
    for (const Case& k : cases) {
        SetUp();
        // The tail selects slot 0, so the Reload below has a current weapon to work on.
        ASSERT_TRUE(Load(Words({k.saved, 0, 0, 0, 0, 0, /**/ 0, 0, 0, 0, 0, 0, /**/ 3, 0, -1})));
        EXPECT_EQ(owner.GetSlot(0)->rounds, k.expect) << k.saved;
        owner.Reload();
        EXPECT_LE(owner.GetSlot(0)->rounds, clip) << k.saved;
        EXPECT_GE(owner.GetSlot(0)->rounds, 0) << k.saved;
    }
}

TEST_F(WeaponSaveTest, ARecordCutShortChangesNoSlot) {
    const std::vector<uint8_t> full =
        Words({1, 5, 5, 5, 5, 5, /**/ 2, 5, 5, 5, 5, 5, /**/ 3, 1, 0});
    // Cuts after every byte count from 0 to 59, inside words and inside the tail too. The slots
    // may therefore be changed only once the whole record has been read. The record differs from
    // the fresh slots in each value checked, so a partial load would show.
    for (size_t n = 0; n < full.size(); ++n) {
        SetUp();
        const std::vector<uint8_t> cut(full.begin(), full.begin() + ptrdiff_t(n));
        EXPECT_FALSE(Load(cut)) << n;
        EXPECT_EQ(owner.GetSlot(0)->rounds, 6) << n;
        EXPECT_EQ(owner.GetSlot(1)->damageLevel, 0) << n;
        EXPECT_FALSE(owner.GetSlot(0)->owned) << n;
        EXPECT_EQ(owner.GetCurrent(), nullptr) << n;
    }
}

} // namespace
