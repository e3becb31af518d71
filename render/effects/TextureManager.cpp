#include "render/effects/TextureManager.h"

TextureManager* TextureManager::instance = nullptr;

TextureManager* TextureManager::GetInstance() {
    if (!instance) instance = new TextureManager();
    return instance;
}

void TextureManager::Destroy() {
    delete instance;
    instance = nullptr;
}
