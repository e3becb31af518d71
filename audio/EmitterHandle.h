#pragma once
// A counted handle of an emitter.
#include "audio/SoundHandle.h"

class EmitterHandle final : public CountedSoundHandle<SoundKind::Emitter> {
public:
    using CountedSoundHandle::CountedSoundHandle;
};
