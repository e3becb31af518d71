#pragma once
// What sets a model instance's level-of-detail switch distances and draw cutoff when an object
// makes its model: the level's "LodCutoff" definitions are the one kind in the game.
class ModelInstance;

class ModelLodSource {
public:
    virtual ~ModelLodSource() = default;
    // Null does nothing.
    virtual void Apply(ModelInstance* instance) const = 0;
};
