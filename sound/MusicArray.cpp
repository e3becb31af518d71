/*
 * Holds the settings of one placed music choice, which MusicManager reads through a raw pointer
 * when it starts a track or draws a silence.
 */
#include "sound/MusicArray.h"

#include "sound/MusicManager.h"

MusicArray::~MusicArray() {
    // The manager does not own the array, so its pointer must go before the object does; another
    // current array is left alone.
    if (MusicManager* music = MusicManager::GetInstance(); music && music->GetMusicArray() == this)
        music->ForgetMusicArray();
}

void MusicArray::LoadProperties() {
    WorldObject::LoadProperties();
    static const PooledString ExplorationName("BGMExplorationLabel");
    static const PooledString ActionChannelName("UseActionChannel");
    static const PooledString ActionName("BGMActionLabel");
    static const PooledString WaitMinName("BGMExplorationWaitMin");
    static const PooledString WaitMaxName("BGMExplorationWaitMax");
    GetStringProperty(ExplorationName, explorationLabel);
    GetBoolProperty(ActionChannelName, useActionChannel);
    GetStringProperty(ActionName, actionLabel);
    GetIntProperty(WaitMinName, waitMinMs);
    GetIntProperty(WaitMaxName, waitMaxMs);
}
