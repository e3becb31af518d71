// The sound and music functions as scripts call them, on a small sound pack whose engine the test
// steps by hand: the fades each call starts (counted in engine steps of 0.1 s), skipped scripts
// playing nothing, mistyped labels and ids, durations by id and by label, and sound emitters.
#include "audio/Emitter.h"
#include "audio/SonraEngineInternal.h"
#include "game/level/GameScriptFunctions.h"
#include "game/script/LuaManager.h"
#include "game/script/ScriptSkipping.h"
#include "sound/MusicArray.h"
#include "sound/MusicManager.h"
#include "sound/SoundEmitter.h"
#include "sound/SoundManager.h"
#include "tests/sound/SoundPackFixture.h"
#include "tests/world/LevelFixture.h"
#include "world/LevelGroup.h"
#include "world/World.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>
#include <vector>

namespace {

constexpr float StepSeconds = 0.1f;
constexpr int MaxSteps = 80;

class ScriptSoundFunctionsTest : public SoundPackFixture {
protected:
    void SetUp() override {
        SoundPackFixture::SetUp();
        pack.UseFileFolders();
        // 1,600 frames at 16 kHz: 100 ms; 24,000 at 8 kHz: 3 s.
        pack.dir.Write("sounds/shot.wav", Wav(1600, 16000));
        pack.dir.Write("music/long.wav", Wav(24000, 8000));
        RegisterScriptFunctions(host);
    }

    static std::string Wav(size_t frames, int32_t rate) {
        const std::vector<int16_t> samples(frames, 700);
        const std::vector<uint8_t> wav =
            WavWriter().Fmt(WavWriter::Pcm(1, rate, 16)).Data(Pcm16Bytes(samples)).Build();
        return std::string(wav.begin(), wav.end());
    }

    bool Run(const std::string& text) { return host.RunChunk(text, "test"); }
    // The script's global r: an integer, or -100 for nil.
    int64_t Result(const std::string& text) {
        EXPECT_TRUE(Run("r = " + text)) << text;
        lua_State* state = host.GetState();
        lua_getglobal(state, "r");
        const int64_t value = lua_isnil(state, -1) ? -100 : int64_t(lua_tonumber(state, -1));
        lua_pop(state, 1);
        return value;
    }

    void EngineStep() {
        SonraEngineInternal* engine = GetSonraEngineInternal();
        engine->UpdateSources();
        engine->UpdateEmitters(StepSeconds);
    }
    int32_t Status(int32_t playId) {
        return sounds->GetEngine().GetStatus(sounds->GetEmitter(playId));
    }
    // Engine steps while the play id's emitter keeps the status.
    int StepsWhile(int32_t playId, int32_t status) {
        for (int steps = 0; steps < MaxSteps; ++steps) {
            if (Status(playId) != status) return steps;
            EngineStep();
        }
        return MaxSteps;
    }
    // A started sound: steps until it has begun, then the steps its fade-in lasts.
    int FadeInSteps(int32_t playId) {
        EngineStep();
        return StepsWhile(playId, StatusFadingIn);
    }
    void ExpectSteps(int steps, int fadeMs, const std::string& what) {
        const int expected = fadeMs / 100;
        EXPECT_GE(steps, expected - 3) << what;
        EXPECT_LE(steps, expected + 2) << what;
    }

    BasicLevelFixture<World> level;
    LuaManager host;
    MusicManager music;
};

} // namespace

TEST_F(ScriptSoundFunctionsTest, SoundsAndMusicFadeInByTheirDefaults) {
    const struct {
        const char* script;
        int fadeMs;
    } cases[] = {
        {"PlaySoundLabel('loop')", 0},
        {"PlaySoundLabel('loop', 1000)", 1000},
        {"PlaySoundLabel('loop', -300)", 0}, // negative: none
        {"PlaySoundEvent('loop', 500)", 500},
        {"PlayMusicLabel('theme')", 2000},
        {"PlayMusicLabel('theme', 500)", 2000}, // the fade is argument 3
        {"PlayMusicLabel('theme', 0, 700)", 700},
        {"PlayMusicLabel('theme', 0, -1)", 0},
        {"PlayMusicLabel('theme', 0, '700')", 2000},
    };
    for (const auto& c : cases) {
        const int64_t id = Result(c.script);
        ASSERT_GE(id, 0) << c.script;
        const int steps = FadeInSteps(int32_t(id));
        if (c.fadeMs == 0)
            EXPECT_EQ(steps, 0) << c.script;
        else
            ExpectSteps(steps, c.fadeMs, c.script);
        sounds->StopSounds(true);
        sounds->StopMusic(0, true);
        EngineStep();
    }
}

TEST_F(ScriptSoundFunctionsTest, StopsFadeOutByTheirDefaults) {
    const struct {
        const char* play;
        const char* stop;
        int fadeMs;
    } cases[] = {
        {"PlaySoundLabel('loop')", "StopSound(r)", 2000},
        {"PlaySoundLabel('loop')", "StopSound(r, 1000)", 1000},
        {"PlaySoundLabel('loop')", "StopSound(r, -5)", 0},
        {"PlayMusicLabel('theme', 0, 0)", "StopMusicLabel('theme')", 2000},
        {"PlayMusicLabel('theme', 0, 0)", "StopMusicLabel('theme', 600)", 600},
        {"PlayMusicLabel('theme', 0, 0)", "StopMusicLabel(nil, 1000)", 1000}, // all the music
        {"PlayMusicLabel('theme', 0, 0)", "StopMusicLabel()", 2000},
        {"PlayMusicLabel('theme', 0, 0)", "StopAllMusic()", 2000},
        {"PlayMusicLabel('theme', 0, 0)", "StopAllMusic(-20)", 0},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.play) + " " + c.stop;
        const int64_t id = Result(c.play);
        ASSERT_GE(id, 0) << what;
        FadeInSteps(int32_t(id));
        ASSERT_TRUE(Run(c.stop)) << what;
        EngineStep();
        const int steps = StepsWhile(int32_t(id), StatusFadingOut);
        if (c.fadeMs == 0)
            EXPECT_EQ(steps, 0) << what;
        else
            ExpectSteps(steps, c.fadeMs, what);
        sounds->StopSounds(true);
        sounds->StopMusic(0, true);
        EngineStep();
    }

    // Ambience: 1 s in unless given, 4 s out unless given.
    ASSERT_TRUE(Run("SetAmbientSound('loop', 'loop')"));
    int32_t id = music.GetDayAmbienceId();
    ASSERT_GE(id, 0);
    ExpectSteps(FadeInSteps(id), 1000, "ambience in");
    ASSERT_TRUE(Run("DisableAmbientSound()"));
    EngineStep();
    ExpectSteps(StepsWhile(id, StatusFadingOut), 4000, "ambience out");
    ASSERT_TRUE(Run("SetAmbientSound('loop', 'loop', -1)"));
    id = music.GetDayAmbienceId();
    ASSERT_GE(id, 0);
    EXPECT_EQ(FadeInSteps(id), 0);
    ASSERT_TRUE(Run("DisableAmbientSound(300)"));
    EngineStep();
    ExpectSteps(StepsWhile(id, StatusFadingOut), 300, "ambience out in 300 ms");
    // Both labels are needed.
    ASSERT_TRUE(Run("SetAmbientSound('loop') SetAmbientSound(nil, 'loop')"));
    EXPECT_EQ(music.GetDayAmbienceId(), MusicManager::NoPlayId);
}

TEST_F(ScriptSoundFunctionsTest, SkippedScriptsAndBadLabelsPlayNothing) {
    const char* starts[] = {"PlaySoundLabel('click')", "PlaySoundEvent('pick')",
                            "Play3DSoundLabel(700, 'loop')", "PlayMusicLabel('theme')"};
    level.AddNew<SoundEmitter>(700);
    {
        ScriptSkippingScope skipping;
        for (const char* start : starts) EXPECT_EQ(Result(start), -100) << start;
        ASSERT_TRUE(Run("SetMusicPart('fight')"));
    }
    EXPECT_TRUE(played->Labels().empty());
    EXPECT_EQ(sounds->GetPlayingSoundCount(), 0u);

    const char* refused[] = {"PlaySoundLabel()",
                             "PlaySoundLabel(5)",
                             "PlaySoundEvent({})",
                             "PlayMusicLabel(12)",
                             "Play3DSoundLabel(701, 'loop')",
                             "Play3DSoundLabel(700)",
                             "GetSoundDuration(-1)",
                             "GetSoundDuration(true)",
                             "GetMusicDuration(3)",
                             "PlayMusic('theme')",
                             "PlaySound('click')",
                             "Play3DSound(700, 'click')",
                             "StopMusic()"};
    for (const char* call : refused) EXPECT_EQ(Result(call), -100) << call;
    EXPECT_TRUE(played->Labels().empty());
    // Stopping what is not playing does nothing.
    ASSERT_TRUE(Run("StopSound(-1) StopSound(42) StopSound('x') StopSound()"));
}

TEST_F(ScriptSoundFunctionsTest, ThreeDSoundsStayWithTheirObject) {
    auto* emitter = level.AddNew<SoundEmitter>(700);
    emitter->SetTransform({4.0f, 5.0f, 6.0f}, Quat{}, {1.0f, 1.0f, 1.0f});
    const int64_t id = Result("Play3DSoundLabel(700, 'loop')");
    ASSERT_GE(id, 0);
    EXPECT_EQ(played->Labels(), std::vector<std::string>{"loop"});
    ASSERT_EQ(emitter->GetAttachedSounds().size(), 1u);
    EXPECT_EQ(emitter->GetAttachedSounds()[0].soundId, id);
    // It starts where the object stands, placed in the world; the object's steps move it on
    // (GameAttachedSoundTest follows it through the game's frames).
    const auto sound = sounds->GetEmitter(int32_t(id));
    ASSERT_NE(sound, SoundManager::NullEmitter);
    float x = 0.0f, y = 0.0f, z = 0.0f;
    sounds->GetEngine().Get3DEmitterPosition(sound, &x, &y, &z);
    EXPECT_FLOAT_EQ(x, 4.0f);
    EXPECT_FLOAT_EQ(y, 5.0f);
    EXPECT_FLOAT_EQ(z, 6.0f);
    int32_t relative = -1;
    sounds->GetEngine().Get3DEmitterParameteri(sound, 0, &relative);
    EXPECT_EQ(relative, 0) << "not beside the listener";
    // With sound off nothing plays and the object keeps no id.
    SoundEnabled = false;
    EXPECT_EQ(Result("Play3DSoundLabel(700, 'loop')"), SoundManager::NoPlayId);
    EXPECT_EQ(emitter->GetAttachedSounds().size(), 1u);
}

TEST_F(ScriptSoundFunctionsTest, MusicSetsAndParts) {
    static const PooledString name("desertMusic");
    auto* array = level.AddNew<MusicArray>(800);
    array->SetName(&name);
    level.AddNew<SoundEmitter>(801);
    ASSERT_TRUE(Run("SetMusicArray(801, true, false) SetMusicArray(999, true, false)"));
    EXPECT_EQ(music.GetMusicArray(), nullptr);
    ASSERT_TRUE(Run("SetMusicArray(800, true, false)"));
    EXPECT_EQ(music.GetMusicArray(), array);
    music.ForgetMusicArray();

    // A state name reaches the playing music; anything else is no state.
    const int64_t id = Result("PlayMusicLabel('theme', 0, 0)");
    ASSERT_GE(id, 0);
    EXPECT_EQ(Result("SetMusicPart('fight')"), -100);
    ASSERT_TRUE(Run("SetMusicPart(3) SetMusicPart()"));
}

TEST_F(ScriptSoundFunctionsTest, DurationsByIdAndByLabel) {
    const int64_t id = Result("PlaySoundLabel('click')");
    ASSERT_GE(id, 0);
    EXPECT_EQ(Result("GetSoundDuration(r)"), 100); // 3,200 frames at 32 kHz
    EXPECT_EQ(Result("GetSoundDuration(9999)"), 0);

    EXPECT_EQ(Result("GetSoundDuration('shot.wav')"), 100);
    EXPECT_EQ(Result("GetSoundDuration('none.wav')"), 0);
    EXPECT_EQ(Result("GetMusicDuration('long.wav')"), 3000);
    EXPECT_EQ(Result("GetMusicDuration('shot.wav')"), 0); // not in the music folder
    // Loaded once: with the files gone the cached sources still answer.
    std::remove((pack.dir.Path() + "/sounds/shot.wav").c_str());
    std::remove((pack.dir.Path() + "/music/long.wav").c_str());
    EXPECT_EQ(Result("GetSoundDuration('shot.wav')"), 100);
    EXPECT_EQ(Result("GetMusicDuration('long.wav')"), 3000);
}

TEST_F(ScriptSoundFunctionsTest, EmittersAndGroupsSwitch) {
    auto* single = level.AddNew<SoundEmitter>(700);
    auto* first = level.AddNew<SoundEmitter>(701);
    auto* second = level.AddNew<SoundEmitter>(702);
    Entity* other = level.AddNew<Entity>(703);
    auto* group = new LevelGroup();
    group->name = PooledString("emitters");
    group->id = 4001;
    group->members = {first, other, second};
    level.scene.groups.Add(group);

    ASSERT_TRUE(Run("PlaySoundEmitter(700, 250) PlaySoundEmitter('emitters', 300)"));
    for (SoundEmitter* emitter : {single, first, second}) EXPECT_TRUE(emitter->IsEnabled());
    EXPECT_EQ(single->GetPlayer().GetDefaultFade(), 250);
    EXPECT_EQ(second->GetPlayer().GetDefaultFade(), 300);

    ASSERT_TRUE(Run("StopSoundEmitter(700, 50) StopSoundEmitter('emitters', 80)"));
    for (SoundEmitter* emitter : {single, first, second}) EXPECT_FALSE(emitter->IsEnabled());
    EXPECT_EQ(single->GetPlayer().GetDefaultFade(), 50);
    EXPECT_EQ(first->GetPlayer().GetDefaultFade(), 80);
    // A single emitter ends off even when it was never on.
    auto* idle = level.AddNew<SoundEmitter>(704);
    ASSERT_TRUE(Run("StopSoundEmitter(704, 10) PlaySoundEmitter(703, 5) PlaySoundEmitter()"));
    EXPECT_FALSE(idle->IsEnabled());
}

// A script that switches an emitter on or off with a negative fade gets no fade: a one-shot
// starts at full gain at once instead of taking for ever to fade in.
TEST_F(ScriptSoundFunctionsTest, ANegativeEmitterFadeIsNone) {
    auto* emitter = level.AddNew<SoundEmitter>(700);
    SoundEventPlayer& player = emitter->GetPlayer();
    player.SetLabel(PooledString("click"));
    player.SetAutoReplay(false);
    ASSERT_TRUE(Run("PlaySoundEmitter(700, -2000)"));
    EXPECT_EQ(player.GetDefaultFade(), 0);
    const int32_t id = player.GetPlayId(0);
    ASSERT_GE(id, 0);
    ExpectSteps(FadeInSteps(id), 0, "a negative fade-in");
    ASSERT_TRUE(Run("PlaySoundEmitter(700, 400)"));
    EXPECT_EQ(player.GetDefaultFade(), 400) << "a fade of its own still counts";
}
