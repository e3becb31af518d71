/*
 * Keeps a name-to-model cache, filled on demand, and a list that owns the instances made from
 * those models. CreateInstance feeds both; when DestroyInstance or DestroyAllInstances leaves the
 * list empty, the cache is cleared too. Update and ReloadGraphics walk the instances first and the
 * cached models second, and neither drops an instance or a cache entry.
 */
#include "scene/models/ModelManager.h"

#include "engine/core/FileSystem.h"
#include "scene/models/ModelData.h"
#include "scene/models/ModelInstance.h"

#include <algorithm>

LazyInstance<ModelManager> ModelManager::instance;

ModelManager::~ModelManager() {
    sharedNames.clear();
    while (!instances.empty()) instances.pop_back();
    modelCache.clear();
}

ModelInstance* ModelManager::CreateInstance(const PooledString& name) {
    if (name.Length() == 0) return nullptr;
    ModelData* model = nullptr;
    if (auto found = modelCache.find(name); found != modelCache.end()) {
        model = found->second.get();
    } else {
        Stream* stream = FileSystem::GetInstance()->Open(name);
        std::shared_ptr<ModelData> loaded;
        if (stream) {
            auto* data = new ModelData();
            data->SetName(name);
            // The deleter is attached before loading, so a failed load is disposed of through it
            // by the reset below.
            loaded = std::shared_ptr<ModelData>(data, ResourceDeleter());
            if (!data->SetStream(stream)) FileSystem::GetInstance()->Close(stream);
            if (data->Load() != 0) loaded.reset();
        }
        // Stored even when null: the presence of the entry, not its value, tells the lookup above
        // that the name was already tried.
        modelCache.emplace(name, loaded);
        model = loaded.get();
    }
    if (!model) return nullptr;
    instances.emplace_back(model->CreateInstance());
    return instances.back().get();
}

void ModelManager::DestroyInstance(ModelInstance* doomed) {
    if (!doomed) return;
    auto found = std::find_if(
        instances.begin(), instances.end(),
        [&](const std::shared_ptr<ModelInstance>& held) { return held.get() == doomed; });
    if (found != instances.end()) instances.erase(found);
    if (instances.empty()) PurgeModelCache();
}

void ModelManager::DestroyAllInstances() {
    instances.clear();
    PurgeModelCache();
}

void ModelManager::PurgeModelCache() {
    modelCache.clear();
}

const PooledString* ModelManager::GetSharedName(const PooledString& name) {
    // Every empty spelling is one name.
    return &*sharedNames.insert(name.Length() == 0 ? PooledString::Empty : name).first;
}

ModelData* ModelManager::FindModel(const PooledString& name) const {
    auto found = modelCache.find(name);
    return found == modelCache.end() ? nullptr : found->second.get();
}

void ModelManager::Update(int32_t budget) {
    ++updateCount;
    if (!housekeepingEnabled) return;
    // Starting from 10, nine calls return here and the tenth goes on. The countdown stands still
    // while housekeeping is off, though updateCount still rises.
    if (--countdown > 0) return;
    countdown = HousekeepingPeriod;
    int32_t released = 0;
    for (const auto& held : instances) {
        if (released >= budget) break;
        // Only an instance that gave something back counts against the budget.
        if (held->ReleaseIdleRenderItems(idleFrames)) ++released;
    }
    // At least the first cache entry is visited, even when the instances used the budget.
    for (const auto& [name, model] : modelCache) {
        if (model && model->ReleaseUnusedGeometry(idleFrames)) ++released;
        if (released >= budget) break;
    }
}

void ModelManager::ReloadGraphics() {
    ++reloadCount;
    for (const auto& held : instances) held->ReleaseAllRenderItems();
    for (const auto& [name, model] : modelCache)
        if (model) model->Unload();
}
