#pragma once
// Sets a character or vehicle on fire for a while: ribbons between pairs of its model's
// dummies and particle effects on further dummies, as its BurnEffectDef says. The owner binds
// it once (InitFromTemplate), starts it with a burn time, steps it while it burns and stops it
// (returning the particle effects to their pools) when it leaves play.
#include <cstdint>
#include <memory>
#include <vector>

class BurnEffectDef;
class Entity;
class ModelInstance;
class ParticleEffect;
class SceneNode;
class Trail;

class BurnEffect {
public:
    BurnEffect() = default;
    // Hands held trails back while the trail manager exists.
    ~BurnEffect();
    BurnEffect(const BurnEffect&) = delete;
    BurnEffect& operator=(const BurnEffect&) = delete;

    // Binds the model and definition (either may be null) and finds the entries' dummies.
    void Init(ModelInstance* model, BurnEffectDef* definition);
    // Binds the definition that the template's "BurnEffect" property links, if it has one.
    void InitFromTemplate(ModelInstance* model, const Entity* templateObject);
    // Burns for that long; 0 or less burns until Stop. A restart while burning lets the old
    // ribbons fade and restarts the same particle effects.
    void Start(int32_t burnTimeMs);
    // Per step while burning: feeds the ribbons, moves the particles, counts the time down.
    void Update(int32_t dtMs);
    // Lets the ribbons fade and deactivates the particles; with returnToPools the effects go
    // back to their pools and the records drop them.
    void Stop(bool returnToPools);

    bool IsBurning() const { return burning; }
    int32_t GetBurnTimeMs() const { return burnTimeMs; }
    const BurnEffectDef* GetDef() const { return def; }
    Trail* GetTrail(size_t i) const { return i < trails.size() ? trails[i].trail : nullptr; }
    ParticleEffect* GetEffect(size_t i) const {
        return i < effects.size() ? effects[i].effect.get() : nullptr;
    }

private:
    struct BurnTrail {
        Trail* trail = nullptr; // borrowed from the trail manager
        SceneNode* dummy0 = nullptr;
        SceneNode* dummy1 = nullptr;
    };
    struct BurnParticle {
        std::shared_ptr<ParticleEffect> effect;
        SceneNode* dummy = nullptr;
    };

    void ReleaseTrails();
    void PlaceEffect(BurnParticle& particle);

    ModelInstance* owner = nullptr;
    BurnEffectDef* def = nullptr;
    std::vector<BurnTrail> trails;
    std::vector<BurnParticle> effects;
    bool burning = false;
    int32_t burnTimeMs = 0;
};
