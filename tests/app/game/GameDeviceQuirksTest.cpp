#include "app/android/DeviceConfigTable.h"
#include "app/game/Game.h"
#include "engine/core/PooledString.h"
#include "engine/core/XmlDocument.h"
#include "render/driver/GpuStateCache.h"
#include "render/driver/RenderState.h"
#include "render/effects/TechniqueRegistry.h"
#include "tests/support/GameTestBed.h"
#include "tests/support/GlTestBed.h"
#include "tools/lib/DeviceConfigWriter.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <memory>

// The device file the host leaves in the application folder decides, through the game, how the
// renderer that the engine then creates tests depth and which character technique it reads.
TEST(GameDeviceQuirks, TheDeviceFileReachesTheRendererCreatedAfterTheGame) {
    struct Case {
        const char* model;
        GLenum depthFunc;
        GLfloat clearDepth;
        uint8_t renderStateDepthCode;
        const char* characterTechnique;
    };
    const Case cases[] = {
        {"Nexus S", GL_LEQUAL, 1.0f, 0, "char_npcharacter.xml"},
        {"HUAWEI MediaPad", GL_GEQUAL, 0.0f, 3, "char_npcharacter.xml"},
        {"DROID BIONIC", GL_LEQUAL, 1.0f, 0, "char_npcharacter_motorola.xml"},
    };
    GlTestBed gl(32, 32);
    ASSERT_TRUE(gl.IsValid()) << gl.Error();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        GameTestBed bed;
        DeviceConfigWriter writer;
        writer.SetModel(c.model);
        ASSERT_TRUE(writer.SaveFile(bed.applicationFolder.File(DeviceConfigTable::FileName)));
        bed.Start(true);

        EXPECT_EQ(GpuStateCache::requested.depthFunc, c.depthFunc);
        GLint depthFunc = 0;
        glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
        EXPECT_EQ(static_cast<GLenum>(depthFunc), c.depthFunc);
        GLfloat clearDepth = -1.0f;
        glGetFloatv(GL_DEPTH_CLEAR_VALUE, &clearDepth);
        EXPECT_EQ(clearDepth, c.clearDepth);

        std::unique_ptr<RenderStateBase> state(RenderCreateRenderState());
        ASSERT_NE(state, nullptr);
        XmlDocument doc;
        doc.Parse("<renderstate version='100'><blending val='true'/></renderstate>", "renderstate");
        state->ReadXml(doc.FirstChildElement("renderstate"));
        EXPECT_EQ(state->depthFunc, c.renderStateDepthCode);

        EXPECT_STREQ(TechniqueRegistry::FileNameOf(PooledString("char_npcharacter")).c_str(),
                     c.characterTechnique);
        bed.Stop();
    }
}
