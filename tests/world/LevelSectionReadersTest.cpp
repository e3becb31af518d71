// The folder children that layers above the level data read: the particle templates with their
// reader installed and without it, and a reader of a tag of its own.
#include "world/LevelSectionReaders.h"
#include "fx/particles/ParticleTemplateReader.h"
#include "platform/AndroidLog.h"
#include "tests/world/LevelFileFixture.h"

#include <gtest/gtest.h>

namespace {

constexpr uint8_t OwnTag = 'x';

// A particle template of two emitters, then an entity, in the root folder.
LevelFile TemplateThenEntity(uint8_t tag) {
    LevelFile file;
    file.level.types = {{1, file.S("deco"), 0}};
    FolderChildDesc dust = TagChild(tag);
    dust.particle.id = 80;
    dust.particle.name = file.S("dust");
    dust.particle.emitters.resize(2);
    FolderRecordDesc folder;
    folder.children = {dust, EntityChild(1, 5, file.S("Rock"))};
    file.level.roots = {FolderRoot(0, folder)};
    return file;
}

struct OwnRecords {
    static inline int read = 0;
    static inline int deleted = 0;
    static bool Read(DataReader&, LevelScene&) { return ++read, true; }
    static void DeleteAll(LevelScene&) { ++deleted; }
};

TEST(LevelSectionReaders, AParticleTemplateLoadsWithItsReaderAndFailsTheLevelWithoutIt) {
    const LevelFile file = TemplateThenEntity(LevelSectionReaders::ParticleTemplateTag);
    {
        OwningScene scene; // installs the reader, as the game does at start-up
        ASSERT_TRUE(file.LoadInto(scene));
        ASSERT_EQ(scene.particleTemplates.GetCount(), 1u);
        EXPECT_EQ(scene.particleTemplates.FindById(80)->GetEmitterCount(), 2u);
        EXPECT_NE(scene.entities.FindByName(PooledString("Rock")), nullptr)
            << "the folder reads on right after the record";
    }
    RemoveParticleTemplateReader();
    LevelScene scene;
    AndroidLogClearCapture();
    EXPECT_FALSE(file.LoadInto(scene));
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "no reader for it is installed"));
    EXPECT_EQ(scene.particleTemplates.GetCount(), 0u);
    EXPECT_EQ(scene.entities.GetCount(), 0u);
    InstallParticleTemplateReader();
}

TEST(LevelSectionReaders, AnInstalledReaderReadsItsTagAndDeletesWithTheScene) {
    const LevelFile file = TemplateThenEntity(OwnTag);
    OwnRecords::read = OwnRecords::deleted = 0;
    {
        // Without a reader the tag is a child of one byte.
        OwningScene scene;
        ASSERT_TRUE(file.LoadInto(scene));
        EXPECT_EQ(scene.entities.GetCount(), 1u);
    }
    LevelSectionReaders::Install(OwnTag, {OwnRecords::Read, OwnRecords::DeleteAll});
    {
        OwningScene scene;
        ASSERT_TRUE(file.LoadInto(scene));
        EXPECT_EQ(OwnRecords::read, 1);
        EXPECT_EQ(scene.entities.GetCount(), 1u);
        EXPECT_EQ(OwnRecords::deleted, 0);
    }
    EXPECT_EQ(OwnRecords::deleted, 1);
    LevelSectionReaders::Install(OwnTag, {});
    EXPECT_EQ(LevelSectionReaders::Find(OwnTag), nullptr);
}

} // namespace
