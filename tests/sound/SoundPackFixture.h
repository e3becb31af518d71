#pragma once
// A sound manager on a small pack in a temporary game folder, its engine on a capture driver
// with the threads stopped: the tests step the engine themselves.
#include "audio/SonraDriverFactory.h"
#include "audio/SonraFileSystem.h"
#include "engine/core/DirectorySource.h"
#include "sound/SoundManager.h"
#include "tests/support/CaptureDriver.h"
#include "tests/support/PlayedSounds.h"
#include "tests/support/TempDir.h"
#include "tools/lib/SoundPackWriter.h"
#include "tools/lib/WavWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

inline SonraDriver* MakeCaptureDriver() {
    return new CaptureDriver();
}

// A pack in a temporary game folder: "click" (2D, group 1), "loop" (looping, 3D group 2),
// "music" and the looping "theme" in the music group "m_quest" (3), the mask "MUSIC" over it, an
// event "pick" over "click" and "loop", "missing" whose file is not there and "native", an
// interactive music file (never played). Start and Stop
// bracket its use; fixtures of other kinds hold one.
class TestSoundPack {
public:
    // The engine's update threads stop unless kept running (then they step it themselves).
    void Start(bool keepThreads = false, SonraDriver* (*makeDriver)() = MakeCaptureDriver) {
        SetSonraDriverFactory(makeDriver);
        const std::vector<int16_t> samples(3200, 900);
        const std::vector<uint8_t> wav =
            WavWriter().Fmt(WavWriter::Pcm(1, 32000, 16)).Data(Pcm16Bytes(samples)).Build();
        for (const char* name : {"audio/click.wav", "audio/loop.wav", "audio/music.wav"})
            dir.Write(name, std::string(wav.begin(), wav.end()));
        SoundPackWriter writer;
        writer.Sounds(6)
            .Sound({{"uid", "0"}, {"label", "click"}, {"format", "pcm"}, {"group", "1"}})
            .Sound({{"uid", "1"},
                    {"label", "loop"},
                    {"format", "pcm"},
                    {"group", "2"},
                    {"loop", "yes"},
                    {"refdistance", "10"},
                    {"maxdistance", "40"}})
            .Sound({{"uid", "2"}, {"label", "music"}, {"format", "pcm"}, {"group", "3"}})
            .Sound({{"uid", "3"}, {"label", "missing"}, {"format", "pcm"}, {"group", "1"}})
            .Sound({{"uid", "4"},
                    {"label", "theme"},
                    {"filename", "music.wav"},
                    {"format", "pcm"},
                    {"group", "3"},
                    {"loop", "yes"}})
            .Sound({{"uid", "5"}, {"label", "native"}, {"format", "snx"}, {"group", "3"}})
            .Groups(3)
            .Group({{"uid", "1"}, {"pos3d", "no"}, {"name", "sfx_ui"}})
            .Group({{"uid", "2"}, {"pos3d", "yes"}, {"name", "sfx_world"}})
            .Group({{"uid", "3"}, {"pos3d", "no"}, {"name", "m_quest"}})
            .GroupMask("MUSIC", "8")
            .Banks(1)
            .Bank({{"uid", "1"}, {"maxplaybacks", "4"}, {"threshold", "2"}})
            .Events(1)
            .Event({{"uid", "0"}, {"label", "pick"}, {"type", "random"}, {"value", "0,1"}});
        dir.Write("soundpack", writer.Text());
        GetSonraFileSystem()->PushPath((dir.Path() + "/").c_str());
        sounds = new SoundManager();
        sounds->Init();
        if (!keepThreads) sounds->GetEngine().StopUpdateThreads();
        played.emplace(*sounds);
    }
    void Stop() {
        played.reset();
        delete sounds;
        sounds = nullptr;
        GetSonraFileSystem()->PopPath();
        DestroySonraEngine();
        SetSonraDriverFactory(nullptr);
        SoundEnabled = MusicEnabled = true;
    }
    // The folders "sounds" (".wav" files) and "music" (any) of the game folder as the manager's
    // sound and music sources.
    void UseFileFolders() {
        sounds->SetSoundSource(
            std::make_shared<DirectorySource>(PooledString("sounds"), PooledString("wav")));
        sounds->SetMusicSource(
            std::make_shared<DirectorySource>(PooledString("music"), PooledString("*")));
    }
    // Engine steps until the emitters have started.
    void Step() {
        for (int i = 0; i < 3; ++i) {
            sounds->GetEngine().UpdateSourcesThreaded();
            sounds->GetEngine().UpdateEmittersThreaded();
        }
    }

    TempDir dir;
    SoundManager* sounds = nullptr;
    // The labels the manager was asked to play, from Start to Stop.
    std::optional<PlayedSounds> played;
};

class SoundPackFixture : public ::testing::Test {
protected:
    void SetUp() override {
        pack.Start();
        sounds = pack.sounds;
        played = &*pack.played;
    }
    void TearDown() override { pack.Stop(); }
    void Step() { pack.Step(); }

    TestSoundPack pack;
    SoundManager* sounds = nullptr;
    PlayedSounds* played = nullptr;
};
