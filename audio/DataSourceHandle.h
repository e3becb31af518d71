#pragma once
// A counted handle of a data source.
#include "audio/SoundHandle.h"

class DataSourceHandle final : public CountedSoundHandle<SoundKind::DataSource> {
public:
    using CountedSoundHandle::CountedSoundHandle;
};
