/*
 * Reads the parameters of a shake from the level's properties and passes them to the camera
 * manager when started.
 */
#include "game/objects/camera/CameraEffect.h"

#include "engine/core/PooledString.h"
#include "game/objects/camera/CameraManager.h"

const PooledString* CameraEffect::GetTypeName() const {
    static const PooledString name("cameraEffect");
    return &name;
}

void CameraEffect::LoadProperties() {
    static const PooledString totalKey("totalTime"), posTimeKey("posTime"),
        posOffsetKey("posOffset"), negOffsetKey("negOffset"), loopsKey("numLoops"),
        loopScaleKey("loopScale"), typeKey("ShakeType");
    // Calls Entity's loader directly, before the effect's own keys are read.
    Entity::LoadProperties();
    GetIntProperty(totalKey, totalTime);
    GetIntProperty(posTimeKey, posTime);
    GetFloatProperty(posOffsetKey, posOffset);
    GetFloatProperty(negOffsetKey, negOffset);
    GetIntProperty(loopsKey, numLoops);
    GetIntProperty(loopScaleKey, loopScale);
    GetIntProperty(typeKey, shakeType);
}

void CameraEffect::Start() const {
    // Without a manager the start does nothing. loopScale goes over as a percentage; the manager
    // turns it into a factor.
    if (CameraManager* cameras = CameraManager::GetInstance())
        cameras->SetShake(totalTime, posTime, posOffset, negOffset, numLoops, float(loopScale),
                          shakeType);
}
