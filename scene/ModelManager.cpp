#include "scene/ModelManager.h"

ModelManager* ModelManager::instance = nullptr;

ModelManager* ModelManager::GetInstance() {
    if (!instance) instance = new ModelManager();
    return instance;
}

void ModelManager::Destroy() {
    delete instance;
    instance = nullptr;
}
