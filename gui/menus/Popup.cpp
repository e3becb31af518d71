#include "gui/menus/Popup.h"

void Popup::ShowMessage(const char* message) {
    text = message ? message : "";
    kind = KindMessage;
    visible = true;
    active = true;
}

void Popup::ShowKind8() {
    kind = KindPromotion;
    visible = true;
    active = true;
}

void Popup::Close() {
    visible = false;
    active = false;
}
