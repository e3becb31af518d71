/*
 * Exercises the model cache through counted file opens and live streams: sharing between
 * instances, failed loads, refused names, the purge after the last instance, shared names and the
 * housekeeping countdown. Each test starts with one sound and one broken model in a counting
 * source that stands in for the file system, and asks the manager singleton for instances by name.
 * The open count tells a cached answer from a fresh read, and the live stream count tells whether
 * models have let go of their files. Tear-down runs the base fixture before it drops the file
 * system.
 */
#include "scene/models/ModelManager.h"

#include "engine/core/FileSystem.h"
#include "scene/models/ModelInstance.h"
#include "tests/scene/models/ModelFixtures.h"
#include "tests/support/CountingFileSource.h"

namespace {

class ModelManagerTest : public ModelTest {
protected:
    void SetUp() override {
        files = CountingFileSource::Install();
        files->Add("crate.zor", WriteModel(PlainModel()));
        ModelDescription broken = PlainModel();
        // The altered version makes the load fail, so this file exists and can be opened but
        // yields no instance.
        broken.nodes[1].version = 7;
        files->Add("broken.zor", WriteModel(broken));
    }
    void TearDown() override {
        ModelTest::TearDown();
        FileSystem::DestroyInstance();
    }
    ModelManager& Manager() { return *ModelManager::GetInstance(); }
    ModelInstance* Create(const char* name) { return Manager().CreateInstance(PooledString(name)); }

    std::shared_ptr<CountingFileSource> files;
};

} // namespace

TEST_F(ModelManagerTest, AModelIsReadOnceForEveryInstanceOfIt) {
    ModelInstance* first = Create("crate.zor");
    // Differs from the first name only in letter case, so the lookup has to ignore case to find
    // the cached model.
    ModelInstance* second = Create("CRATE.zor");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->GetModel(), second->GetModel());
    EXPECT_EQ(files->OpenCount("crate.zor"), 1);
    EXPECT_EQ(Manager().GetInstanceCount(), 2u);
}

TEST_F(ModelManagerTest, MissingAndBrokenModelsAreTriedOnceUntilThePurge) {
    for (const char* name : {"missing.zor", "broken.zor"}) {
        EXPECT_EQ(Create(name), nullptr) << name;
        // Answered from the remembered failure: two calls, but the open count stays at 1.
        EXPECT_EQ(Create(name), nullptr) << name;
        EXPECT_EQ(files->OpenCount(name), 1) << name;
    }
    // The broken model's stream went back to its source with the model.
    EXPECT_EQ(files->LiveStreams(), 0);
    ModelInstance* crate = Create("crate.zor");
    Manager().DestroyInstance(crate); // the last instance: the cache is purged
    EXPECT_EQ(Manager().GetCachedModelCount(), 0u);
    EXPECT_EQ(files->LiveStreams(), 0);
    // The purge forgot the failures as well, so the name is looked up again and its count goes
    // from 1 to 2.
    EXPECT_EQ(Create("missing.zor"), nullptr);
    EXPECT_EQ(files->OpenCount("missing.zor"), 2);
}

TEST_F(ModelManagerTest, AnEmptyNameNeverReachesTheFileSystem) {
    EXPECT_EQ(Create(""), nullptr);
    EXPECT_EQ(Manager().GetCachedModelCount(), 0u);
    EXPECT_EQ(files->OpenCount(""), 0);
}

TEST_F(ModelManagerTest, NamesWithParentStepsOrAbsolutePathsAreRefused) {
    // The file really exists under this name, so a null result without an open comes from the name
    // check and not from a missing file.
    files->Add("../crate.zor", WriteModel(PlainModel()));
    EXPECT_EQ(Create("../crate.zor"), nullptr);
    EXPECT_EQ(Create("/crate.zor"), nullptr);
    EXPECT_EQ(files->OpenCount("../crate.zor"), 0);
}

TEST_F(ModelManagerTest, DestroyingTheOnlyInstanceMakesTheNextRequestReadTheFileAgain) {
    ModelInstance* instance = Create("crate.zor");
    const int32_t meshes = GetMeshDataCount();
    Manager().DestroyInstance(instance);
    // Null is accepted and ignored.
    Manager().DestroyInstance(nullptr);
    ASSERT_NE(Create("crate.zor"), nullptr);
    EXPECT_EQ(files->OpenCount("crate.zor"), 2);
    EXPECT_EQ(GetMeshDataCount(), 2 * meshes); // the old meshes stay registered
    Manager().DestroyAllInstances();
    EXPECT_EQ(Manager().GetInstanceCount(), 0u);
    EXPECT_EQ(files->LiveStreams(), 0);
}

TEST_F(ModelManagerTest, SharedNamesAreOneAddressInAnyLetterCase) {
    const PooledString* head = Manager().GetSharedName(PooledString("Bip01_Head"));
    EXPECT_EQ(Manager().GetSharedName(PooledString("BIP01_head")), head);
    EXPECT_NE(Manager().GetSharedName(PooledString("Bip01_Spine")), head);
    EXPECT_EQ(Manager().GetSharedName(PooledString()), Manager().GetSharedName(PooledString("")));
}

TEST_F(ModelManagerTest, HousekeepingStartsOffAndRunsEveryTenthCall) {
    EXPECT_EQ(Manager().housekeepingEnabled, 0);
    EXPECT_EQ(Manager().idleFrames, 1000u);
    Manager().Update(1);
    EXPECT_EQ(Manager().countdown, ModelManager::HousekeepingPeriod);
    Manager().housekeepingEnabled = 1;
    // Nine enabled calls bring the countdown to 1, and the tenth puts it back to the full period.
    for (int i = 0; i < 9; ++i) Manager().Update(1);
    EXPECT_EQ(Manager().countdown, 1);
    Manager().Update(1);
    EXPECT_EQ(Manager().countdown, ModelManager::HousekeepingPeriod);
}
