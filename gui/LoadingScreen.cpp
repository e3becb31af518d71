#include "gui/LoadingScreen.h"

LoadingScreen* LoadingScreen::instance = nullptr;

LoadingScreen::LoadingScreen() {
    instance = this;
}

LoadingScreen::~LoadingScreen() {
    if (instance == this) instance = nullptr;
}
