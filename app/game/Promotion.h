#pragma once
// The host's promotion screen, in the current language.
void LaunchPromotion();
