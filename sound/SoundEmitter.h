#pragma once
// A placed sound source (type "soundEmitter"): a positioned owner of one sound player, with the
// switch "autoPlay" and the scripts' SetActive. With "autoPlay" and a looping label it starts by
// itself once the camera comes within earshot; without it it is disabled until a script turns
// it on. It may follow a scene node it is attached to.
#include "scene/graph/SceneNode.h"
#include "sound/SoundEventPlayer.h"
#include "world/WorldObject.h"

#include <cstdint>

class SoundEmitter : public WorldObject {
public:
    explicit SoundEmitter(const LevelTypeDesc* typeRecord = nullptr);
    // Leaves the update list; the sounds play on (the player stops its loops, though).
    ~SoundEmitter() override;

    void LoadProperties() override;
    void Update(uint32_t elapsedMs) override;
    const PooledString* GetTypeName() const override;
    void SetEnabled(bool enable) override;
    int GetTypeIndex() const override { return typeIndex; }

    // The scripts' switch: the fade (ms) becomes the default; enabling plays the label at once
    // when the player does not replay it by itself.
    void SetActive(bool enable, int32_t fadeMs);
    // The emitter takes the node's world position and rotation on each update; null detaches.
    // The anchor is attached to the node, so the node's destruction lets go of it.
    void AttachToNode(SceneNode* node) { anchor.AttachTo(node); }
    SceneNode* GetFollowedNode() const { return anchor.GetAttachTarget(); }

    SoundEventPlayer& GetPlayer() { return player; }
    bool GetAutoPlay() const { return autoPlay; }

    static inline int32_t typeIndex = 0;

private:
    void FollowAttachedNode();

    SoundEventPlayer player;
    SceneNode anchor;
    bool autoPlay = false;
};
