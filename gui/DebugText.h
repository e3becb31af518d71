#pragma once
// The scene's debug labels painted by the 2D layer: a text with a dark box behind it, measured
// and drawn with font 3 of the text renderer, and projected through the camera the game names
// for 3D labels. The game installs the hooks with the rest of the 2D set-up.
#include <cstdint>

class CameraNode;

// Makes the scene's DebugDrawText2D and DebugDrawText3D draw through the functions below, 3D
// labels through the camera sceneCamera returns (none while it returns null).
void InstallDebugTextHooks(const CameraNode* (*sceneCamera)());
void RemoveDebugTextHooks();

// At a point of the 960-unit virtual screen; the text renderer draws in the 480-unit space.
void DrawDebugText2D(int32_t x, int32_t y, const char* text);
