#pragma once
// The driver sources that the AudioTrack driver hands out: mixing sources as they are.
#include "audio/SonraMixingSource.h"

class AudioTrackDriverSource : public SonraMixingSource {
public:
    using SonraMixingSource::SonraMixingSource;
    void PrintDebug() override {}
};
