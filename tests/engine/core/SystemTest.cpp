/*
 * Drives the life cycle of System with an application that records its calls. The fixture installs
 * the engine's hooks and the application, Init brings up the system and, if asked, the renderer
 * before it starts the application, and Shutdown stops the application before it destroys the
 * rest. The tests read the outcome from app.calls, the captured log and the static getters.
 * Because this state belongs to the process, TearDown clears the instance, the application and the
 * thread hooks.
 */
#include "engine/core/System.h"

#include "app/android/EngineHooks.h"
#include "platform/AndroidLog.h"
#include "platform/VirtualResolution.h"
#include "render/driver/GLES2Renderer.h"
#include "scene/models/MeshData.h"
#include "tests/support/GlTestBed.h"
#include "tests/support/TestApplication.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The texts of the captured "KESTRIN" lines, in order.
std::vector<std::string> KestrinLines() {
    std::vector<std::string> texts;
    // The build banner is logged under "stdout", so it does not shift the positions that the tests
    // compare.
    for (const auto& line : AndroidLogCapture())
        if (line.tag == "KESTRIN") texts.push_back(line.text);
    return texts;
}

class SystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        AndroidLogClearCapture();
        InstallEngineHooks();
        System::SetApplication(&app, "TestGame");
    }
    void TearDown() override {
        // Runs after the test body has returned, so a test whose onShutdown captures locals by
        // reference has to call Shutdown itself. Tests that did so arrive here without an
        // instance.
        if (System::GetInstance()) System::Shutdown();
        System::SetApplication(nullptr, "");
        // The engine's hooks stay installed otherwise, and later tests expect the defaults.
        System::SetThreadHooks(nullptr, nullptr);
    }

    // A member rather than a local of the tests, because System keeps a plain pointer to it that
    // TearDown still uses.
    TestApplication app;
};

void* attachedContext = nullptr;
int RecordAttach(void* context) {
    attachedContext = context;
    // Differs from the 1 of the default hook, so the return value tells which of the two ran.
    return 7;
}

} // namespace

TEST_F(SystemTest, StartWithoutRendererLogsAndStartsTheApplication) {
    bool systemDuringInit = false;
    app.onInit = [&] { systemDuringInit = System::GetInstance() != nullptr; };
    // The first argument, when true, starts the system without a renderer.
    System::Init(true, 0);
    ASSERT_NE(System::GetInstance(), nullptr);
    EXPECT_EQ(System::GetInstance()->GetRenderer(), nullptr);
    EXPECT_TRUE(systemDuringInit);
    EXPECT_EQ(app.calls, std::vector<std::string>{"Init"});
    const std::vector<std::string> expected = {"System::Init", std::string(56, '-'),
                                               "### Starting TestGame", "TestApplication::Init"};
    EXPECT_EQ(KestrinLines(), expected);
    EXPECT_EQ(System::GetApplication(), &app);
    EXPECT_STREQ(System::GetApplicationName(), "TestGame");
}

TEST_F(SystemTest, ShutdownStopsTheApplicationThenDestroysTheSystem) {
    System::Init(true, 0);
    bool systemDuringShutdown = false;
    app.onShutdown = [&] { systemDuringShutdown = System::GetInstance() != nullptr; };
    // Drops the start-up lines, since the whole list is compared below.
    AndroidLogClearCapture();
    System::Shutdown();
    EXPECT_TRUE(systemDuringShutdown);
    EXPECT_EQ(System::GetInstance(), nullptr);
    EXPECT_EQ(System::GetApplication(), nullptr); // cleared, not deleted: the glue owns it
    EXPECT_EQ(app.calls, (std::vector<std::string>{"Init", "Shutdown"}));
    const std::vector<std::string> expected = {"TestApplication::Shutdown",
                                               "### Shutting down TestGame"};
    EXPECT_EQ(KestrinLines(), expected);
}

TEST_F(SystemTest, StartWithoutApplicationOnlyLogs) {
    // The name is kept without an application and still appears in both log lines.
    System::SetApplication(nullptr, "Nobody");
    System::Init(true, 0);
    EXPECT_EQ(KestrinLines().back(), "### Starting Nobody");
    System::Shutdown();
    EXPECT_EQ(KestrinLines().back(), "### Shutting down Nobody");
    EXPECT_TRUE(app.calls.empty());
}

TEST_F(SystemTest, ConstructionPrintsTheBuildBanner) {
    AndroidLogClearCapture();
    System::Init(true, 0);
    const std::string out = AndroidLogTexts("stdout");
    // With start position 0, rfind can match at the very beginning or not at all, so this tests
    // for a prefix.
    EXPECT_EQ(out.rfind("\n\nBuilt on ", 0), 0u) << out;
    EXPECT_NE(out.find(", version 0.0.1 (1)\n\n"), std::string::npos) << out;
    // The banner sits in the log where start-up writes it.
    std::vector<std::string> order;
    // The banner's text changes with the build, so a fixed word takes its place in the order.
    for (const AndroidLogLine& line : AndroidLogCapture())
        order.push_back(line.tag == "stdout" ? "banner" : line.text);
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 2),
              (std::vector<std::string>{"System::Init", "banner"}));
}

TEST_F(SystemTest, StartWithRendererCreatesItBeforeTheApplicationStarts) {
    // The context has to be current before Init and until the renderer is deleted. It is a local
    // and gone by TearDown, which is why this test calls Shutdown itself.
    GlTestBed gl(96, 64);
    ASSERT_TRUE(gl.IsValid()) << gl.Error();
    SetVirtualResolution(480, 320);
    Renderer* rendererDuringInit = nullptr;
    app.onInit = [&] { rendererDuringInit = System::GetInstance()->GetRenderer(); };
    System::Init(false, 0);
    // Changed after Init on purpose: the viewport below must still show the 480 x 320 that was set
    // when the renderer was created.
    SetVirtualResolution(960, 640);

    Renderer* renderer = System::GetInstance()->GetRenderer();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(rendererDuringInit, renderer);
    auto* gles2 = dynamic_cast<GLES2Renderer*>(renderer);
    ASSERT_NE(gles2, nullptr);
    EXPECT_GT(gles2->GetMaxTextureUnits(), 0); // initialised on the current context
    const Rect* viewport = renderer->GetViewport();
    EXPECT_EQ(viewport->left, 0);
    EXPECT_EQ(viewport->top, 0);
    EXPECT_EQ(viewport->Width(), 480); // the virtual resolution, not the surface size
    EXPECT_EQ(viewport->Height(), 320);
    GLint applied[4] = {};
    // Asks GL itself, so the viewport is known to be applied and not just stored in the renderer.
    // Elements 2 and 3 are width and height.
    glGetIntegerv(GL_VIEWPORT, applied);
    EXPECT_EQ(applied[2], 480);
    EXPECT_EQ(applied[3], 320);

    System::GetInstance()->ReleaseMemory(); // releases the shader compiler
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const std::vector<std::string> lines = KestrinLines();
    ASSERT_GE(lines.size(), 3u);
    // Follows "System::Init" and the row of dashes, as in a start without a renderer.
    EXPECT_EQ(lines[2], "### Starting TestGame");
    System::Shutdown(); // deletes the renderer while its context is current
    EXPECT_EQ(System::GetInstance(), nullptr);
}

TEST_F(SystemTest, WithoutInstalledHooksStartAndStopNeedNoUpperLayer) {
    // Undoes what SetUp installed; the SetUp of the next test installs the hooks again.
    System::SetRendererHooks({});
    System::SetSharedDataShutdown(nullptr);
    System::Init(false, 0);
    EXPECT_EQ(System::GetInstance()->GetRenderer(), nullptr);
    EXPECT_EQ(KestrinLines()[1], "System::CreateRenderer: no renderer is installed");
    EXPECT_EQ(app.calls, std::vector<std::string>{"Init"});
    System::GetInstance()->ReleaseMemory();
    CreateMeshData();
    System::Shutdown();
    EXPECT_EQ(GetMeshDataCount(), 1); // nobody installed the mesh registry's shutdown
    // The mesh would otherwise stay in the process-wide count, and a later test expects exactly 2.
    ShutdownMeshData();
}

TEST_F(SystemTest, ReleaseMemoryAndShutdownFreeTheScratchBuffers) {
    System::Init(true, 0);
    ASSERT_NE(System::GetScratchBuffer(0, 100), nullptr);
    ASSERT_NE(System::GetScratchBuffer(9, 10), nullptr);
    System::GetInstance()->ReleaseMemory(); // no renderer: only the buffers
    EXPECT_EQ(System::GetScratchBufferSize(0), 0u);
    EXPECT_EQ(System::GetScratchBufferSize(9), 0u);
    // Asked for after ReleaseMemory, so that Shutdown has a buffer of its own to free.
    ASSERT_NE(System::GetScratchBuffer(1, 64), nullptr);
    System::Shutdown();
    EXPECT_EQ(System::GetScratchBufferSize(1), 0u);
}

TEST_F(SystemTest, ShutdownDestroysTheMeshesAfterTheApplicationShutDown) {
    System::Init(true, 0);
    CreateMeshData();
    CreateMeshData();
    // No real count is -1, so a callback that did not run would be noticed.
    int32_t meshesDuringShutdown = -1;
    app.onShutdown = [&] {
        meshesDuringShutdown = GetMeshDataCount();
        CreateMeshData(); // made by the application's own shutdown: destroyed as well
    };
    System::Shutdown();
    EXPECT_EQ(meshesDuringShutdown, 2);
    EXPECT_EQ(GetMeshDataCount(), 0);

    // With no mesh at all the shutdown runs the same way.
    System::Init(true, 0);
    // The first Shutdown also cleared the application, so onShutdown does not run again and makes
    // no new mesh.
    System::Shutdown();
    EXPECT_EQ(GetMeshDataCount(), 0);
    EXPECT_EQ(System::GetInstance(), nullptr);
}

// Uses no fixture, because SetUp would install the engine's hooks and the first check needs the
// default one.
TEST(SystemThreadHooks, SetThreadContextIsTheAttachHook) {
    EXPECT_EQ(System::SetThreadContext(nullptr), 1); // the default does nothing
    int token = 0;
    System::SetThreadHooks(nullptr, &RecordAttach);
    EXPECT_EQ(System::SetThreadContext(&token), 7);
    EXPECT_EQ(attachedContext, &token);
    EXPECT_EQ(System::OnThreadAttach(nullptr), 7);
    EXPECT_EQ(attachedContext, nullptr);
    System::SetThreadHooks(nullptr, nullptr);
    EXPECT_EQ(System::SetThreadContext(&token), 1);
}
