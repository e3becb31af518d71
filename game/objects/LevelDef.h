#pragma once
// The level's own settings (type "leveldef"); the newest one made is the process-wide current
// level definition. A playable level keeps the common progress.
#include "engine/core/InstanceHolder.h"
#include "engine/core/PooledString.h"
#include "scene/graph/RenderScene.h"
#include "world/Entity.h"

class LevelDef : public Entity, public InstanceHolder<LevelDef> {
public:
    explicit LevelDef(const LevelTypeDesc* typeRecord = nullptr) : Entity(typeRecord) {}

    void LoadProperties() override;
    bool IsPlayable() const { return playable; }

    bool playable = false;
    // The draw cutoff of models whose LOD cutoff asks for the level's ("DefaultCutoff").
    float defaultCutoff = RenderScene::DefaultCullDistance;
    // The name of the music array that is current at the start ("DefaultBGMMusic").
    PooledString defaultMusic;
    Entity* fogArea = nullptr; // "fog" (link): the level's own fog area; null when unresolved
};
