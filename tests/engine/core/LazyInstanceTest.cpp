/*
 * Checks that a lazily created object is made on the first Get, handed back unchanged by later
 * calls, and made again after a Destroy. Counted's constructor and destructor update static fields
 * that the tests read. The fixture resets those fields before a test and destroys the instance
 * after it, so no test inherits a live object.
 */
#include "engine/core/LazyInstance.h"

#include <gtest/gtest.h>

namespace {
// Counts its lives and records whether it was still the instance while being destroyed.
class Counted {
public:
    static inline int made = 0;
    static inline int gone = 0;
    static inline bool peekedSelfWhileGoing = false;
    static LazyInstance<Counted> instance;

private:
    friend class LazyInstance<Counted>;
    Counted() { ++made; }
    ~Counted() {
        ++gone;
        // Peek can still return this object only if Destroy clears its pointer after the delete,
        // not before.
        peekedSelfWhileGoing = instance.Peek() == this;
    }
};
LazyInstance<Counted> Counted::instance;

class LazyInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Counted::made = 0;
        Counted::gone = 0;
        Counted::peekedSelfWhileGoing = false;
    }
    void TearDown() override { Counted::instance.Destroy(); }
};
} // namespace

TEST_F(LazyInstanceTest, PeekFindsNothingUntilTheFirstGetWhichCreatesOnce) {
    EXPECT_EQ(Counted::instance.Peek(), nullptr);
    EXPECT_EQ(Counted::made, 0);
    Counted* first = Counted::instance.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Counted::instance.Get(), first);
    EXPECT_EQ(Counted::instance.Peek(), first);
    EXPECT_EQ(Counted::made, 1);
}

TEST_F(LazyInstanceTest, DestroyDeletesOnceAndTheNextGetCreatesAgain) {
    // With nothing created there is nothing to delete, so gone stays at 0.
    Counted::instance.Destroy();
    EXPECT_EQ(Counted::gone, 0);
    Counted::instance.Get();
    Counted::instance.Destroy();
    EXPECT_EQ(Counted::gone, 1);
    EXPECT_TRUE(Counted::peekedSelfWhileGoing);
    EXPECT_EQ(Counted::instance.Peek(), nullptr);
    Counted::instance.Destroy();
    EXPECT_EQ(Counted::gone, 1);
    EXPECT_NE(Counted::instance.Get(), nullptr);
    EXPECT_EQ(Counted::made, 2);
}
