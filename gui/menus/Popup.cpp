#include "gui/menus/Popup.h"

Popup* Popup::instance = nullptr;

Popup::Popup() {
    instance = this;
}

Popup::~Popup() {
    if (instance == this) instance = nullptr;
}

void Popup::ShowMessage(const char* message) {
    text = message ? message : "";
    kind = KindMessage;
    visible = true;
    active = true;
}

void Popup::Close() {
    visible = false;
    active = false;
}
