/*
 * Appends the label from each observer callback to a list.
 */
#include "tests/support/PlayedSounds.h"

#include "sound/SoundManager.h"

PlayedSounds::PlayedSounds(SoundManager& sounds) : sounds(sounds) {
    sounds.SetPlayObserver(
        [this](const PooledString& label) { labels.emplace_back(label.c_str()); });
}

PlayedSounds::~PlayedSounds() {
    // The observer captures this, so it must not outlive the object.
    sounds.SetPlayObserver(nullptr);
}
