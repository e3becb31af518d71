#pragma once
// Process-wide state of the host glue that the host's threads write and the game reads. The
// UI thread and the renderer thread both touch these, so each is atomic.
#include <atomic>
#include <string>

// 0 normal, 1 flipped; read by the menus and the touch conversion.
extern std::atomic<int> glueOrientation;
// The angle of the last orientation call.
extern std::atomic<float> glueOrientationAngle;
// The value of the last keyboard-enabled call; read by the key handling and the controls.
extern std::atomic<int> glueKeyboardEnabled;
// 0 while a frame's tick runs, else 1; the host holds UI calls back while it is 0.
extern std::atomic<int> glueCanInterrupt;

// The host's compact-device answers (0 or 1), read once at start-up: a device with a slide-out
// game pad, whose hardware pad then drives the game.
extern std::atomic<int> glueZeusDevice;
extern std::atomic<int> glueDocomoZeusDevice;
// The touch pad's input mode the host last set (1: its touches are pointer keys), 0 until set.
extern std::atomic<int> glueTouchPadMode;
// Set while a touch of a second pointer is delivered; nothing reads it.
extern std::atomic<int> glueMultiTouch;

// The five device texts of the host's info call, by position (0..4); "" until given.
std::string GlueDeviceInfo(int index);
void SetGlueDeviceInfo(int index, const std::string& text);

// The device identifier and MAC address the host reported, for the tracking library.
std::string GetDeviceIdentifier();
std::string GetMacAddress();
