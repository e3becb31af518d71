#include "gui/HudNotificationQueue.h"

HudNotificationQueue* HudNotificationQueue::instance = nullptr;

HudNotificationQueue::HudNotificationQueue() {
    instance = this;
}

HudNotificationQueue::~HudNotificationQueue() {
    if (instance == this) instance = nullptr;
}
