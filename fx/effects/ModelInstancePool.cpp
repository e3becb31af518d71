/*
 * Keeps the models it made in a list of entries and lends them out by name, so that a repeated
 * request can reuse one. Acquire tries a free entry of the name, then remakes a free entry of
 * another name, then appends an entry. Release only marks the entry free and hides its model;
 * destruction goes through DropModel, on a remake or in Clear.
 */
#include "fx/effects/ModelInstancePool.h"

#include "fx/effects/EffectManager.h"
#include "scene/graph/RenderScene.h"
#include "scene/models/ModelInstance.h"
#include "scene/models/ModelManager.h"

LazyInstance<ModelInstancePool> ModelInstancePool::instance;

size_t ModelInstancePool::GetTakenCount() const {
    size_t taken = 0;
    for (const Entry& entry : entries) taken += entry.inUse ? 1 : 0;
    return taken;
}

// Entries that hold no model are skipped, so Acquire can use the model of a hit without a check.
// Free entries of the name stamped 500, 200 and 200 give the second one.
int ModelInstancePool::FindFreeOfName(const PooledString& name) const {
    int best = -1;
    int64_t bestStamp = INT64_MAX; // strictly smaller wins: the lowest index among equals
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        if (entry.inUse || !entry.model || !(entry.name == name)) continue;
        if (entry.stamp < bestStamp) {
            bestStamp = entry.stamp;
            best = static_cast<int>(i);
        }
    }
    return best;
}

int ModelInstancePool::FindMostRecentFree() const {
    int best = -1;
    int64_t bestStamp = INT64_MIN; // strictly larger wins: the lowest index among equals
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        if (entry.inUse) continue;
        if (entry.stamp > bestStamp) {
            bestStamp = entry.stamp;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// The order matters: followers let go and the scene drops the model while it still exists, and
// only then is it destroyed.
void ModelInstancePool::DropModel(ModelInstance* model) {
    if (!model) return;
    // Effects that follow one of its nodes stop following.
    if (EffectManager* effects = EffectManager::GetInstance()) effects->ForgetModel(model);
    if (RenderScene* scene = RenderScene::GetCurrent()) scene->RemoveRenderable(model);
    if (ModelManager* models = ModelManager::PeekInstance()) models->DestroyInstance(model);
}

bool ModelInstancePool::Remake(Entry& entry, const PooledString& name) {
    DropModel(entry.model);
    // Cleared before the new model is made, so that a failure leaves no pointer to the destroyed
    // one.
    entry.model = nullptr;
    entry.name = name;
    entry.model = ModelManager::GetInstance()->CreateInstance(name);
    if (!entry.model) return false;
    if (RenderScene* scene = RenderScene::GetCurrent()) scene->AddRenderable(entry.model);
    return true;
}

ModelInstance* ModelInstancePool::Acquire(const PooledString& name) {
    int index = FindFreeOfName(name);
    if (index < 0) {
        index = FindMostRecentFree();
        if (index < 0) {
            entries.emplace_back();
            index = static_cast<int>(entries.size()) - 1;
        }
        if (!Remake(entries[index], name)) return nullptr;
    }
    Entry& entry = entries[index];
    entry.inUse = true;
    entry.model->SetVisible(false);
    // Records when the model was taken, not when it came back; Release leaves the stamp alone.
    entry.stamp = clockHook ? clockHook() : 0;
    return entry.model;
}

void ModelInstancePool::Release(ModelInstance* model) {
    if (!model) return;
    for (Entry& entry : entries) {
        if (entry.model != model) continue;
        model->isAttached = 0;
        if (SceneNode* root = model->GetNode(0)) root->AttachTo(nullptr);
        model->SetVisible(false);
        entry.inUse = false;
        return;
    }
}

void ModelInstancePool::Clear() {
    for (Entry& entry : entries) DropModel(entry.model);
    entries.clear();
}
