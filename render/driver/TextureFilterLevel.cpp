/*
 * Turns a requested quality level into the shared defaultFilterMode, checking the renderer's
 * anisotropy limits only for levels 2 to 16.
 */
#include "render/driver/TextureFilterLevel.h"

#include "engine/core/Log.h"
#include "engine/core/System.h"
#include "render/driver/Renderer.h"

#include <cstdio>

int32_t defaultFilterMode = 17;

void SetAnisotropicLevel(unsigned level) {
    if (level < 2 || level > 16) {
        defaultFilterMode = static_cast<int32_t>(level);
        return;
    }
    System* system = System::GetInstance();
    // A missing system or renderer counts as no anisotropy support.
    const Renderer* renderer = system ? system->GetRenderer() : nullptr;
    if (!renderer || !renderer->anisotropySupported) {
        LogStdoutPrintf("\nWarning: Anisotropic unsupported, using bilinear instead\n");
        defaultFilterMode = 17;
        return;
    }
    // Level 16 with a maximum of 4 goes 16, 8, 4 and stores 4. The test against 0 ends the loop
    // when the maximum is below 1.
    unsigned supported = level;
    while (supported > 0 && static_cast<float>(supported) > renderer->maxAnisotropy) supported /= 2;
    if (supported != level) {
        LogStdoutPrintf("\nMax Anisotropic level: %d\n", static_cast<int>(renderer->maxAnisotropy));
        LogStdoutPrintf("Warning: Anisotropic level unsupported, switching from %d to %d\n",
                        static_cast<int>(level), static_cast<int>(supported));
    }
    defaultFilterMode = static_cast<int32_t>(supported);
}
