#include "fx/ModelInstancePool.h"

ModelInstancePool* ModelInstancePool::instance = nullptr;

ModelInstancePool* ModelInstancePool::GetInstance() {
    if (!instance) instance = new ModelInstancePool();
    return instance;
}

void ModelInstancePool::DestroyInstance() {
    delete instance;
    instance = nullptr;
}
