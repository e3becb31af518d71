/*
 * Fills a template effect from a level record, then supplies effects cloned from it or taken from
 * the recycled list. Load reads each emitter in a fixed order: definition, shape, then forces.
 * Spawn puts an effect in the live list that currentLive selects; Update steps that list and moves
 * each effect into the other live list or the recycled one, then switches the index. ReturnEffect
 * takes an effect out of a live list between steps.
 */
#include "fx/particles/ParticleEffectPool.h"

#include "engine/core/DataReader.h"
#include "fx/particles/DiscShape.h"
#include "fx/particles/ForceFactory.h"
#include "fx/particles/ParticleDef.h"
#include "fx/particles/ParticleEffect.h"
#include "fx/particles/ParticleEmitter.h"
#include "fx/particles/ParticleManager.h"
#include "fx/particles/SphereShape.h"

#include <algorithm>

namespace {

constexpr uint8_t DiscLetter = 'd';
constexpr uint8_t SphereLetter = 's';

// Any other letter gives null; ReadEmitter then reads no shape body and goes straight on to the
// force count.
std::unique_ptr<EmitterShape> MakeShape(uint8_t letter) {
    if (letter == DiscLetter) return std::make_unique<DiscShape>();
    if (letter == SphereLetter) return std::make_unique<SphereShape>();
    return nullptr;
}

} // namespace

ParticleEffectPool::ParticleEffectPool() : templateEffect(std::make_unique<ParticleEffect>()) {}

ParticleEffectPool::~ParticleEffectPool() = default;

uint32_t ParticleEffectPool::GetEmitterCount() const {
    return static_cast<uint32_t>(templateEffect->GetEmitters().size());
}

bool ParticleEffectPool::IsTemplateActive() const {
    return templateEffect && templateEffect->active;
}

bool ParticleEffectPool::Load(DataReader& in) {
    uint16_t emitters = 0;
    if (!in.I32(id) || !in.String(name) || !in.U16(emitters)) return false;
    for (uint32_t e = 0; e < emitters; ++e) {
        auto* emitter = new ParticleEmitter();
        // The emitter joins the template before it is read, so a read that fails part way leaves
        // it held there, partly filled.
        templateEffect->AddEmitter(emitter);
        if (!ReadEmitter(*emitter, in)) return false;
    }
    templateEffect->active = 0;
    return true;
}

bool ParticleEffectPool::ReadEmitter(ParticleEmitter& emitter, DataReader& in) {
    emitter.def = std::make_shared<ps::ParticleDef>();
    if (!emitter.def->Read(in)) return false;
    // Going through the setter raises a small near distance: 0.25 in the definition becomes 1 in
    // the emitter, while the definition keeps 0.25.
    emitter.SetFadeDistances(emitter.def->fadeNear, emitter.def->fadeFar);
    emitter.auxValue = emitter.def->auxValue;
    uint8_t letter = 0;
    if (!in.U8(letter)) return false;
    if (std::unique_ptr<EmitterShape> shape = MakeShape(letter)) {
        emitter.SetShape(std::move(shape));
        if (!emitter.shape->Read(in)) return false;
    }
    uint32_t forceCount = 0;
    // Every force takes at least its letter.
    if (!in.U32(forceCount) || !in.CanHold(forceCount, 1, "particle forces")) return false;
    for (uint32_t f = 0; f < forceCount; ++f) {
        if (!in.U8(letter)) return false;
        std::shared_ptr<ps::ForceBase> force = ps::MakeForce(letter);
        if (!force) continue; // an unknown letter has no body
        // The pointer is copied, not moved, because Read below still needs it. Adding first also
        // sets the force's owner before its body is read.
        emitter.AddForce(force);
        if (!force->Read(in)) return false;
    }
    return true;
}

const std::shared_ptr<ParticleEffect>& ParticleEffectPool::Spawn() {
    std::shared_ptr<ParticleEffect> effect;
    if (recycledEffects.empty()) {
        effect = ParticleEffect::CreateFromTemplate(*templateEffect);
    } else {
        effect = std::move(recycledEffects.back());
        recycledEffects.pop_back();
        effect->Restart();
        effect->active = 1;
    }
    effect->autoRelease = 1;
    // Registering does nothing for an effect whose flag is still set, so a recycled effect that
    // was never unregistered is not listed twice.
    ParticleManager::RegisterEffect(effect.get());
    std::vector<std::shared_ptr<ParticleEffect>>& live = liveEffects[currentLive];
    live.push_back(std::move(effect));
    // The reference points into the vector: another Spawn can reallocate it, and Update empties
    // it.
    return live.back();
}

void ParticleEffectPool::Update() {
    ++updateCount;
    const int32_t next = 1 - currentLive;
    std::vector<std::shared_ptr<ParticleEffect>>& current = liveEffects[currentLive];
    std::vector<std::shared_ptr<ParticleEffect>>& kept = liveEffects[next];
    kept.clear();
    kept.reserve(current.size());
    for (std::shared_ptr<ParticleEffect>& effect : current) {
        effect->Update();
        // With autoRelease clear, a finished effect stays in the live list.
        if (effect->autoRelease && effect->finished) {
            effect->active = 0;
            recycledEffects.push_back(std::move(effect));
        } else {
            kept.push_back(std::move(effect));
        }
    }
    // The entries left here were moved from and are null, so they must go before this list is used
    // again.
    current.clear();
    currentLive = next;
}

void ParticleEffectPool::ReturnEffect(const ParticleEffect* effect) {
    for (int32_t i = 0; i < 2; ++i) {
        std::vector<std::shared_ptr<ParticleEffect>>& live = liveEffects[(currentLive + i) & 1];
        auto found = std::find_if(live.begin(), live.end(),
                                  [effect](const auto& e) { return e.get() == effect; });
        if (found == live.end()) continue;
        // The pointer is copied before the erase, so the effect keeps an owner throughout.
        recycledEffects.push_back(*found);
        live.erase(found);
        return;
    }
}
