/*
 * Keeps live camera descriptions on a doubly linked list with a static head, and walks that list
 * to clear pointers to whatever is going away. A vanishing target comes in through the hook on
 * CameraTarget, a vanishing description through its own destructor.
 */
#include "game/objects/camera/CameraSettings.h"

#include "game/objects/camera/CameraManager.h"
#include "world/CameraTarget.h"

CameraSettingsRecord::CameraSettingsRecord() : nextRecord(firstRecord) {
    if (firstRecord) firstRecord->previousRecord = this;
    firstRecord = this;
    CameraTarget::destroyedHook = &CameraSettings::ForgetTarget;
}

// The copy joins the list as a new record and never takes over the source's neighbours.
CameraSettingsRecord::CameraSettingsRecord(const CameraSettingsRecord&) : CameraSettingsRecord() {}

CameraSettingsRecord::~CameraSettingsRecord() {
    if (previousRecord)
        previousRecord->nextRecord = nextRecord;
    else
        firstRecord = nextRecord;
    if (nextRecord) nextRecord->previousRecord = previousRecord;
}

CameraSettings* CameraSettings::Next(CameraSettingsRecord* record) {
    return static_cast<CameraSettings*>(record);
}

CameraSettings::~CameraSettings() {
    // The base destructor unlinks this record only after this body, so the walk still meets it.
    for (CameraSettingsRecord* r = firstRecord; r; r = r->nextRecord)
        if (Next(r)->link == this) Next(r)->link = nullptr;
    if (CameraManager* cameras = CameraManager::GetInstance()) cameras->ForgetCamera(this);
}

float CameraSettings::FieldOfView() const {
    // For example, fov 1.0 with a link at 0.5 and linkBlend 0.5 gives 0.75.
    return link ? fov + (link->fov - fov) * linkBlend : fov;
}

void CameraSettings::SetDummyNode(SceneNode* node, const CameraTarget* owner) {
    dummyNode = node;
    dummyNodeOwner = owner;
}

void CameraSettings::ForgetTarget(const CameraTarget* target) {
    for (CameraSettingsRecord* r = firstRecord; r; r = r->nextRecord) {
        CameraSettings& s = *Next(r);
        if (s.target1 == target) s.target1 = nullptr;
        if (s.target2 == target) s.target2 = nullptr;
        if (s.dummyNodeOwner == target) s.SetDummyNode(nullptr, nullptr);
    }
}
