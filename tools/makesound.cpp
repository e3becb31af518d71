// makesound <sound.json> <output.wav|.ogg|.mpc>: renders tones, sweeps and silences with their
// envelopes and loops into a sound file the audio engine plays (tools/lib/SoundDescription.h).
#include "tools/lib/JsonSource.h"
#include "tools/lib/SoundDescription.h"

int main(int argc, char** argv) {
    return RunJsonSourceTool(
        argc, argv, "makesound", [](const Json::Value& source, const std::string& output) {
            const RenderedSound sound = RenderSoundDescription(source);
            WriteSoundFile(sound, output);
            return std::to_string(sound.samples.size() / size_t(sound.channels)) + " frames";
        });
}
