/*
 * Drives a pool of model instances with small files added to an installed source and a clock set
 * by hand, so which free model comes back follows from the times written in each test. Requests go
 * through the Acquire helper, which sets the clock and then asks the pool; the pointers returned
 * are compared to tell reuse from remaking. Three counts back this up: renderables in the scene,
 * instances in the model manager and entries in the pool. Files and clock are in place before a
 * test first reaches for the pool, and teardown takes the pool away before them.
 */
#include "fx/effects/ModelInstancePool.h"

#include "engine/core/FileSystem.h"
#include "scene/graph/RenderScene.h"
#include "scene/models/ModelInstance.h"
#include "tests/scene/models/ModelFixtures.h"
#include "tests/support/CountingFileSource.h"

namespace {

// Shared by the tests, so SetUp puts it back to 0; otherwise the time of one test would carry over
// into the next.
int64_t testClockMs = 0;
int64_t TestClock() {
    return testClockMs;
}

class ModelInstancePoolTest : public ModelTest {
protected:
    void SetUp() override {
        files = CountingFileSource::Install();
        files->Add("crate.zor", WriteModel(PlainModel()));
        files->Add("barrel.zor", WriteModel(PlainModel()));
        testClockMs = 0;
        ModelInstancePool::SetClock(&TestClock);
    }
    // The pool goes first, while the clock, the base fixture and the file system it works with are
    // still in place. The clock is then taken back so nothing later reads this variable.
    void TearDown() override {
        ModelInstancePool::DestroyInstance();
        ModelInstancePool::SetClock(nullptr);
        ModelTest::TearDown();
        FileSystem::DestroyInstance();
    }
    ModelInstancePool& Pool() { return *ModelInstancePool::GetInstance(); }
    // The clock is set before the request because the pool notes when a model is taken. Times need
    // not rise from call to call, and one test relies on that.
    ModelInstance* Acquire(const char* name, int64_t atMs) {
        testClockMs = atMs;
        return Pool().Acquire(PooledString(name));
    }
    size_t Instances() const { return ModelManager::GetInstance()->GetInstanceCount(); }

    RenderScene scene;
    std::shared_ptr<CountingFileSource> files;
};

} // namespace

TEST_F(ModelInstancePoolTest, AReleasedModelIsReusedForItsNameWithoutMakingAnother) {
    ModelInstance* first = Acquire("crate.zor", 10);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->visible, 0) << "hidden until its user shows it";
    EXPECT_EQ(scene.GetRenderableCount(), 1u);
    first->SetVisible(true);
    Pool().Release(first);
    EXPECT_EQ(first->visible, 0);
    EXPECT_EQ(Acquire("crate.zor", 20), first);
    EXPECT_EQ(Instances(), 1u);
    EXPECT_EQ(Pool().GetEntryCount(), 1u);
}

TEST_F(ModelInstancePoolTest, OfTwoFreeModelsOfTheNameTheOneTakenLongerAgoReturns) {
    ModelInstance* older = Acquire("crate.zor", 10);
    ModelInstance* newer = Acquire("crate.zor", 30);
    // Released newer first, so a pool that simply handed models back in order of release would
    // return newer below. The times 10 and 30 decide instead.
    Pool().Release(newer);
    Pool().Release(older);
    EXPECT_EQ(Acquire("crate.zor", 40), older);
    EXPECT_EQ(Acquire("crate.zor", 50), newer);
    ModelInstance* third = Acquire("crate.zor", 60);
    EXPECT_NE(third, older);
    EXPECT_NE(third, newer);
    EXPECT_EQ(Pool().GetEntryCount(), 3u) << "with none free the pool grows";
}

TEST_F(ModelInstancePoolTest, AnotherNameRemakesTheMostRecentlyTakenFreeModel) {
    ModelInstance* a = Acquire("crate.zor", 10);
    ModelInstance* b = Acquire("crate.zor", 30);
    // With times 10, 30 and 20, b is the most recently taken although c was acquired last, so the
    // clock and not the order of calls picks the entry to remake.
    ModelInstance* c = Acquire("crate.zor", 20);
    for (ModelInstance* m : {a, b, c}) Pool().Release(m);
    ModelInstance* barrel = Acquire("barrel.zor", 40);
    ASSERT_NE(barrel, nullptr);
    EXPECT_EQ(Pool().GetEntryCount(), 3u);
    EXPECT_EQ(Instances(), 3u);
    EXPECT_EQ(scene.GetRenderableCount(), 3u);
    // a and c are still the pool's crates; b's entry was remade.
    EXPECT_EQ(Acquire("crate.zor", 50), a);
    EXPECT_EQ(Acquire("crate.zor", 60), c);
    EXPECT_EQ(files->OpenCount("barrel.zor"), 1);
}

TEST_F(ModelInstancePoolTest, ReleaseDetachesTheModelAndIgnoresForeignPointers) {
    ModelInstance* carrier = Acquire("crate.zor", 10);
    ModelInstance* carried = Acquire("crate.zor", 20);
    carried->GetNode(0)->AttachTo(carrier->GetNode(1));
    carried->isAttached = 1;
    ASSERT_EQ(carried->GetNode(0)->GetAttachTarget(), carrier->GetNode(1));
    Pool().Release(carried);
    EXPECT_EQ(carried->GetNode(0)->GetAttachTarget(), nullptr);
    EXPECT_EQ(carried->isAttached, 0);
    ModelInstance stranger;
    // Neither pointer belongs to the pool, so the taken count stays at 1, which is the carrier
    // still in use.
    Pool().Release(&stranger);
    Pool().Release(nullptr);
    EXPECT_EQ(Pool().GetTakenCount(), 1u);
}

TEST_F(ModelInstancePoolTest, AModelThatCannotBeMadeGivesNullAndLeavesTheEntryFree) {
    EXPECT_EQ(Acquire("missing.zor", 10), nullptr);
    EXPECT_EQ(Pool().GetTakenCount(), 0u);
    ModelInstance* crate = Acquire("crate.zor", 20);
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(Pool().GetEntryCount(), 1u) << "the empty entry was filled";
}

TEST_F(ModelInstancePoolTest, ClearTakesEveryModelOutOfTheScene) {
    Acquire("crate.zor", 10);
    // One model is still taken and one already released, so Clear is shown to remove both kinds.
    Pool().Release(Acquire("barrel.zor", 20));
    Pool().Clear();
    EXPECT_EQ(scene.GetRenderableCount(), 0u);
    EXPECT_EQ(Instances(), 0u);
    EXPECT_EQ(Pool().GetEntryCount(), 0u);
}
