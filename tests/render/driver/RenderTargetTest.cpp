/*
 * Runs render targets on a live GL context: what an element creates, when a bind clears, who
 * deletes a shared depth attachment, and what comes back after the context is replaced. FromXml
 * builds a target through the renderer, and ReadBack then looks at the pixels it really holds.
 * GLApi call counts, the captured log and RenderTarget::MemoryTotal show effects that pixels
 * cannot. Those counts are global and cumulative, so a test resets them right before the step it
 * measures.
 */
#include "render/driver/RenderTarget.h"

#include "engine/core/XmlDocument.h"
#include "platform/AndroidLog.h"
#include "render/driver/GLApi.h"
#include "render/driver/GpuStateCache.h"
#include "render/effects/TextureBase.h"
#include "tests/support/GlTestBed.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

namespace {

using Pixel = std::array<int, 4>;

// Extension names that DenyDepthTextures takes away together, which makes later targets use a
// depth renderbuffer.
constexpr const char* DepthTextureNames[] = {"GL_OES_depth_texture", "GL_ARB_depth_texture",
                                             "GL_depth_texture"};

class RenderTargetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.IsValid()) << gl.Error();
        renderer = &gl.StartRenderer();
        // This viewport is larger than the 32 by 32 surface; it serves as the screen size from
        // which targets derive theirs. A screenRatio of 0.5 gives 480 by 320.
        renderer->SetViewport({0, 0, 960, 640});
        // Drops what starting the renderer logged, so that Logged finds messages of the test
        // itself.
        AndroidLogClearCapture();
    }

    // A target of the renderer, read from one "target" element.
    std::unique_ptr<RenderTarget> FromXml(const std::string& xml) {
        // The caller owns the target. The cast down to RenderTarget relies on this renderer
        // creating that type.
        std::unique_ptr<RenderTarget> target(
            static_cast<RenderTarget*>(renderer->CreateRenderTarget()));
        XmlDocument doc;
        doc.Parse(xml, "target");
        // EXPECT is used because an ASSERT can only stand in a function that returns void.
        EXPECT_FALSE(doc.Error()) << doc.ErrorDesc();
        target->ReadXml(doc.FirstChildElement("target"));
        return target;
    }

    // Call this before creating the target, since the kind of depth attachment is chosen at
    // creation. Nothing here gives the names back, so the change lasts for the rest of the test.
    void DenyDepthTextures() {
        for (const char* name : DepthTextureNames) renderer->ForgetExtension(name);
    }

    // The bottom-left pixel of the target, read while its framebuffer is bound.
    static Pixel ReadBack(const RenderTarget& target) {
        // Binding through the cache keeps its record in step with GL, and costs no GL call when
        // the target is already bound. The target stays bound afterwards.
        GpuStateCache::BindFramebuffer(target.Framebuffer());
        GLubyte rgba[4] = {};
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2], rgba[3]};
    }

    static bool Logged(const std::string& text) {
        for (const AndroidLogLine& line : AndroidLogCapture()) {
            if (line.text.find(text) != std::string::npos) return true;
        }
        return false;
    }

    // Targets local to a test body are destroyed before the fixture's members, so their GL objects
    // go while the context still exists. The renderer pointer below is borrowed from this bed.
    GlTestBed gl{32, 32};
    GLES2Renderer* renderer = nullptr;
};

} // namespace

TEST_F(RenderTargetTest, AConstructedTargetStandsForTheScreen) {
    RenderTarget screen(renderer);
    EXPECT_EQ(screen.name, PooledString("default"));
    EXPECT_EQ(screen.format, "565_D16");
    EXPECT_EQ(screen.width, 960u);
    EXPECT_EQ(screen.height, 640u);
    // The screen's texture size is not rounded up to a power of two: the inverse is 1/960, not
    // 1/1024.
    EXPECT_FLOAT_EQ(screen.inverseTextureWidth, 1.0f / 960.0f);
    EXPECT_FALSE(screen.created);
    EXPECT_EQ(screen.Framebuffer(), 0u);
    EXPECT_EQ(screen.LastClearFrame(), RenderTarget::NeverCleared);
    // Binding succeeds although nothing was created, because framebuffer 0 is the window's own.
    EXPECT_TRUE(screen.BindAndClear(false));
}

TEST_F(RenderTargetTest, ElementAttributesGiveSizesAndClears) {
    // The "clear" attribute is a set of letters in any case: "c" for colour, "D" for depth.
    // Leaving it out clears both, while an empty text clears neither.
    struct Case {
        const char* xml;
        uint32_t width, height, textureWidth, textureHeight;
        bool clearColor, clearDepth;
    };
    // Texture sizes round each side up to a power of two: 300 by 200 gives 512 by 256, and 3 gives
    // 4, while 1 stays 1. A height without a width, or a negative ratio, falls back to the
    // viewport's 960 by 640 and so to 1024 by 1024.
    const Case cases[] = {
        {"<target name='a' format='T8888' width='300' height='200'/>", 300, 200, 512, 256, true,
         true},
        {"<target name='a' format='T8888' screenRatio='0.5'/>", 480, 320, 512, 512, true, true},
        {"<target name='a' format='T8888' height='100'/>", 960, 640, 1024, 1024, true, true},
        {"<target name='a' format='T8888' width='1' height='1' clear='c'/>", 1, 1, 1, 1, true,
         false},
        {"<target name='a' format='T8888' width='2' height='3' clear='D'/>", 2, 3, 2, 4, false,
         true},
        {"<target name='a' format='T8888' width='4' height='4' clear=''/>", 4, 4, 4, 4, false,
         false},
        {"<target name='a' format='T8888' screenRatio='-3'/>", 960, 640, 1024, 1024, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        auto target = FromXml(c.xml);
        EXPECT_TRUE(target->created);
        EXPECT_EQ(target->width, c.width);
        EXPECT_EQ(target->height, c.height);
        EXPECT_EQ(target->textureWidth, c.textureWidth);
        EXPECT_EQ(target->textureHeight, c.textureHeight);
        // The plain inverse uses the asked size and the texture inverse the rounded one: 1/300 and
        // 1/256 in the first row.
        EXPECT_FLOAT_EQ(target->inverseWidth, 1.0f / float(c.width));
        EXPECT_FLOAT_EQ(target->inverseTextureHeight, 1.0f / float(c.textureHeight));
        EXPECT_EQ(target->clearColorOn, c.clearColor);
        EXPECT_EQ(target->clearDepthOn, c.clearDepth);
        EXPECT_TRUE(target->IsComplete());
        ASSERT_NE(target->ColorTexture(), nullptr);
        EXPECT_EQ(target->ColorTexture()->GetSize().width, c.textureWidth);
    }
}

TEST_F(RenderTargetTest, ElementsThatCreateNothing) {
    // Each element lacks a name, lacks a format or carries a refused version. The target then
    // keeps what its constructor gave it, including the name "default".
    for (const char* xml : {"<target format='T8888'/>", "<target name='a'/>",
                            "<target version='101' name='a' format='T8888'/>"}) {
        SCOPED_TRACE(xml);
        auto target = FromXml(xml);
        EXPECT_FALSE(target->created);
        EXPECT_EQ(target->ColorTexture(), nullptr);
        EXPECT_EQ(target->name, PooledString("default"));
    }
    // The log is not cleared between rows, so one look after the loop finds the messages of both
    // incomplete elements.
    EXPECT_TRUE(Logged("without name"));
    EXPECT_TRUE(Logged("without format"));
}

TEST_F(RenderTargetTest, ClearsWithItsColourOncePerFrameUnlessForced) {
    auto target = FromXml("<target name='a' format='T8888 D16' width='8' height='8' "
                          "color='ff7f7fff'/>");
    EXPECT_EQ(target->clearColor, 0xff7f7fffu);
    ASSERT_TRUE(renderer->BeginFrame());
    // Creating the target may already have bound and cleared, so the counting starts here.
    GLApi::ResetCounts();
    ASSERT_TRUE(target->BindAndClear(false));
    // The colour text is alpha, red, green, blue: ff7f7fff gives alpha 255, red 127, green 127 and
    // blue 255, which reads back in RGBA order.
    EXPECT_EQ(ReadBack(*target), (Pixel{127, 127, 255, 255}));
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 8);

    // The new colour makes a second clear visible. Within the same frame the unforced bind leaves
    // the old pixel, and the clear count stays at 1.
    target->clearColor = 0xff00ff00u;
    ASSERT_TRUE(target->BindAndClear(false));
    EXPECT_EQ(ReadBack(*target), (Pixel{127, 127, 255, 255}));
    EXPECT_EQ(GLApi::Count(GLApi::kClear), 1u);
    // Two binds and two read-backs need one GL call, since the cache sees that the framebuffer is
    // already bound.
    EXPECT_EQ(GLApi::Count(GLApi::kBindFramebuffer), 1u);

    ASSERT_TRUE(target->BindAndClear(true));
    EXPECT_EQ(ReadBack(*target), (Pixel{0, 255, 0, 255}));
    ASSERT_TRUE(renderer->EndFrame());

    // Closing the frame moved the frame number on, so an unforced bind clears again, now to blue.
    target->clearColor = 0xff0000ffu;
    ASSERT_TRUE(renderer->BeginFrame());
    ASSERT_TRUE(target->BindAndClear(false));
    EXPECT_EQ(ReadBack(*target), (Pixel{0, 0, 255, 255}));
    ASSERT_TRUE(renderer->EndFrame());
}

TEST_F(RenderTargetTest, TheScreenGetsTheRenderersViewportBack) {
    RenderTarget screen(renderer);
    auto target = FromXml("<target name='a' format='T8888' width='300' height='200'/>");
    // Set after the screen target was constructed, so the 20 by 10 found at the end shows that the
    // renderer's viewport is looked up at bind time and not remembered from construction.
    renderer->SetViewport({0, 0, 20, 10});
    ASSERT_TRUE(target->BindAndClear(false));
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 300);
    EXPECT_EQ(viewport[3], 200);
    ASSERT_TRUE(screen.BindAndClear(false));
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 20);
    EXPECT_EQ(viewport[3], 10);
}

TEST_F(RenderTargetTest, WithoutDepthTexturesDepthIsARenderbuffer) {
    DenyDepthTextures();
    auto target = FromXml("<target name='a' format='T8888 D16' width='300' height='200'/>");
    ASSERT_TRUE(target->HasDepthRenderbuffer());
    EXPECT_EQ(target->DepthTexture(), nullptr);
    EXPECT_TRUE(target->IsComplete());
    // This binds past the cache. The unbind and ResetApplied below make the cache drop its record,
    // or ReadBack could trust a binding that no longer holds.
    glBindRenderbuffer(GL_RENDERBUFFER, target->DepthName());
    GLint bits = 0, width = 0, height = 0;
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_DEPTH_SIZE, &bits);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &width);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    GpuStateCache::ResetApplied();
    EXPECT_EQ(bits, 16);
    // The renderbuffer takes the rounded texture size, not 300 by 200, because OpenGL ES 2.0 wants
    // all attachments of a framebuffer to have the same dimensions.
    EXPECT_EQ(width, 512);
    EXPECT_EQ(height, 256);
    EXPECT_EQ(ReadBack(*target)[3], 0); // cleared to the default colour, 0
    EXPECT_FALSE(Logged("Bad framebuffer"));
}

TEST_F(RenderTargetTest, Depth24WithoutDepthTexturesIsABadFramebufferDrawnElsewhere) {
    DenyDepthTextures();
    auto target = FromXml("<target name='a' format='T8888 D24' width='8' height='8'/>");
    // The created flag says that the objects were made; IsComplete says whether GL accepts them
    // together. Here the first holds without the second.
    EXPECT_TRUE(target->created);
    EXPECT_TRUE(target->HasDepthRenderbuffer());
    EXPECT_FALSE(target->IsComplete());
    EXPECT_TRUE(Logged("Bad framebuffer"));
    GLApi::ResetCounts();
    // An incomplete target refuses the bind before any clear is issued, so the caller has to look
    // at the result.
    EXPECT_FALSE(target->BindAndClear(false));
    EXPECT_EQ(GLApi::Count(GLApi::kClear), 0u);
}

TEST_F(RenderTargetTest, WithDepthTexturesDepthIsATexture) {
    // Format names are matched in any letter case. DepthName then gives a texture name here, where
    // it gives a renderbuffer name without the extensions.
    auto target = FromXml("<target name='a' format='t565 d16' width='16' height='16'/>");
    ASSERT_NE(target->DepthTexture(), nullptr);
    EXPECT_FALSE(target->HasDepthRenderbuffer());
    EXPECT_TRUE(glIsTexture(target->DepthName()));
    EXPECT_TRUE(target->IsComplete());
}

TEST_F(RenderTargetTest, ASharedDepthAttachmentIsDeletedOnceByItsOwner) {
    // The order of the two rounds matters: extensions forgotten in the second would still be
    // missing if the depth texture round came after it.
    for (bool depthTextures : {true, false}) {
        SCOPED_TRACE(depthTextures ? "depth texture" : "depth renderbuffer");
        if (!depthTextures) DenyDepthTextures();
        const uint64_t before = RenderTarget::MemoryTotal();
        auto owner = FromXml("<target name='a' format='T8888 D16' width='8' height='8'/>");
        // The borrower's format has no depth part, so it has no attachment of its own that the
        // borrowed one would replace.
        auto borrower = FromXml("<target name='b' format='T8888' width='8' height='8'/>");
        ASSERT_TRUE(borrower->AttachDepthFrom(owner.get()));
        EXPECT_TRUE(borrower->BorrowsDepth());
        EXPECT_EQ(borrower->DepthName(), owner->DepthName());
        ASSERT_TRUE(borrower->BindAndClear(false));
        EXPECT_EQ(ReadBack(*borrower)[0], 0);

        GLApi::ResetCounts();
        // The borrower goes first, while the owner's attachment still exists. It deletes its
        // colour texture and its framebuffer but leaves the depth alone.
        borrower.reset();
        EXPECT_EQ(GLApi::Count(GLApi::kDeleteTextures), 1u);
        EXPECT_EQ(GLApi::Count(GLApi::kDeleteRenderbuffers), 0u);
        owner.reset();
        // Counts run on from the borrower's single texture. The owner adds colour and depth
        // textures, giving 3, or one colour texture and one renderbuffer, giving 2 and 1.
        EXPECT_EQ(GLApi::Count(GLApi::kDeleteTextures), depthTextures ? 3u : 2u);
        EXPECT_EQ(GLApi::Count(GLApi::kDeleteRenderbuffers), depthTextures ? 0u : 1u);
        EXPECT_EQ(GLApi::Count(GLApi::kDeleteFramebuffers), 2u);
        EXPECT_EQ(RenderTarget::MemoryTotal(), before);
    }
}

TEST_F(RenderTargetTest, AfterANewContextTargetsReturnWithTheirTextureObjects) {
    const uint64_t before = RenderTarget::MemoryTotal();
    auto target = FromXml("<target name='a' format='T8888 D16' width='8' height='8' "
                          "color='ff00ff00'/>");
    // The renderer releases and restores the targets on its list, so the target has to join it for
    // this test.
    renderer->AddRenderTarget(target.get());
    // The pointers are kept to show that the same texture objects are filled again, so anyone
    // holding them across the change stays valid.
    TextureBase* color = target->ColorTexture();
    TextureBase* depth = target->DepthTexture();
    const uint64_t created = RenderTarget::MemoryTotal();
    // Colour and depth are both counted at four bytes a texel, D16 included: 8 by 8 by 4 is 256,
    // twice that 512.
    EXPECT_EQ(created - before, 8u * 8u * 4u * 2u);

    ASSERT_TRUE(gl.surface.RecreateContext());
    // This must come before the release. It marks the GL names held so far as belonging to the
    // former context; deleting them now could hit new objects that carry the same numbers.
    GpuStateCache::AdvanceGeneration(); // as the game does when the new context is reported
    GLApi::ResetCounts();
    renderer->ReleaseGpuResources();
    EXPECT_EQ(GLApi::Count(GLApi::kDeleteTextures), 0u);
    EXPECT_EQ(GLApi::Count(GLApi::kDeleteFramebuffers), 0u);
    // The memory account drops although no GL delete was made, so restoring does not count the
    // textures twice.
    EXPECT_EQ(RenderTarget::MemoryTotal(), before);
    renderer->RestoreGpuResources();
    EXPECT_EQ(GLApi::Count(GLApi::kDeleteTextures), 0u);
    EXPECT_EQ(GLApi::Count(GLApi::kDeleteFramebuffers), 0u);

    EXPECT_TRUE(target->created);
    EXPECT_EQ(target->ColorTexture(), color);
    EXPECT_EQ(target->DepthTexture(), depth);
    EXPECT_EQ(RenderTarget::MemoryTotal(), created);
    // GL reports a generated name as a framebuffer only once it has been bound, so this shows that
    // the restore went beyond generating the name.
    EXPECT_TRUE(glIsFramebuffer(target->Framebuffer()));
    ASSERT_TRUE(renderer->BeginFrame());
    ASSERT_TRUE(target->BindAndClear(false));
    EXPECT_EQ(ReadBack(*target), (Pixel{0, 255, 0, 255}));
    ASSERT_TRUE(renderer->EndFrame());
    // The list holds a plain pointer, which must go before the target is destroyed at the end of
    // the test.
    renderer->RemoveRenderTarget(target.get());
}

TEST_F(RenderTargetTest, ReleaseLeavesATargetToCreateAgain) {
    const uint64_t before = RenderTarget::MemoryTotal();
    auto target = FromXml("<target name='a' format='T8888 D16' width='8' height='8'/>");
    target->Release();
    EXPECT_FALSE(target->created);
    EXPECT_EQ(target->ColorTexture(), nullptr);
    EXPECT_EQ(target->Framebuffer(), 0u);
    EXPECT_EQ(RenderTarget::MemoryTotal(), before);
    // The second format has no depth part, so a depth name of 0 shows that nothing of the released
    // attachment is carried over.
    target->Create(PooledString("b"), "T8888", {4, 4});
    EXPECT_TRUE(target->IsComplete());
    EXPECT_EQ(target->DepthName(), 0u);
}
