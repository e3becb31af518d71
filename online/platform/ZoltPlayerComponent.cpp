#include "online/platform/ZoltPlayerComponent.h"

#include "online/platform/ZnApi.h"

ZoltPlayerComponent::~ZoltPlayerComponent() {
    observer = nullptr;
    pgi = 0;
}

void ZoltPlayerComponent::SetUID(const char* text) {
    uid.reset(ZN_API_STRNEW(text));
}
