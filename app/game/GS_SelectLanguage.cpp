/*
 * Runs nothing but the menus: each update passes them the logic step, or 0 ms without an
 * application, and each frame draws them before it flushes the sprite bank.
 */
#include "app/game/GS_SelectLanguage.h"

#include "engine/core/Application.h"
#include "engine/core/System.h"
#include "gui/InterfaceManager.h"
#include "gui/SpriteBank.h"

GS_SelectLanguage::GS_SelectLanguage() {
    if (InterfaceManager* menus = InterfaceManager::GetInstance()) menus->RequestPush(LanguageMenu);
}

void GS_SelectLanguage::Update() {
    Application* application = System::GetApplication();
    const int32_t stepMs = application ? static_cast<int32_t>(application->GetStepTime().ms) : 0;
    if (InterfaceManager* menus = InterfaceManager::GetInstance()) menus->Update(stepMs);
}

void GS_SelectLanguage::Render() {
    if (InterfaceManager* menus = InterfaceManager::GetInstance()) menus->Draw();
    if (SpriteBank* sprites = SpriteBank::GetInstance()) sprites->FlushAll();
}
