#pragma once
// The on-screen movement stick. It follows one touch (one that went down in the zone of key 8,
// or with the floating pad any touch near it), turns its deflection into an angle and strength,
// and requests the direction keys 26 to 36 of InputState. Hardware direction keys drive the
// same pad. The player controller runs Update, UpdateDirection and then InputState::Update.
#include "gui/TouchManager.h"

#include <cstdint>

class VirtualPad {
public:
    static constexpr int32_t PadZoneKey = 8;
    static constexpr int32_t FirstSectorKey = 26; // 26 right, 28 up, 30 left, 32 down
    static constexpr int32_t SectorCount = 8;
    static constexpr int32_t DeflectedKey = 34;
    static constexpr int32_t WalkKey = 35;
    static constexpr int32_t RunKey = 36;
    static constexpr int32_t FirstDirectionKey = FirstSectorKey;
    static constexpr int32_t LastDirectionKey = RunKey;
    static constexpr int32_t NoSector = -1;
    // Units: the dead zone, the walk limit, the knob's reach, the floating drag radius.
    static constexpr float DeadZone = 3.0f;
    static constexpr float WalkRadius = 25.0f;
    static constexpr float KnobRadius = 30.0f;
    static constexpr float DragRadius = 40.0f;
    static constexpr float FloatingCatchRadius = 70.0f;
    static constexpr int32_t ShortTapMs = 300;
    static constexpr int32_t DoubleTapMs = 300;
    static constexpr int32_t DoubleTapGapMs = 500;
    static constexpr int32_t FadeDelayMs = 500;
    // Bits of hardwareKeys: key mod 32.
    static constexpr uint32_t RightBit = 1u << 26;
    static constexpr uint32_t UpBit = 1u << 28;
    static constexpr uint32_t LeftBit = 1u << 30;
    static constexpr uint32_t DownBit = 1u << 0;
    static constexpr uint32_t DirectionBits = RightBit | UpBit | LeftBit | DownBit;

    explicit VirtualPad(int32_t mode = 0);

    // Coordinates of -1 keep the centre's.
    void Reset(int32_t x = -1, int32_t y = -1);
    void Update(int32_t stepMs);
    void UpdateTouch(int32_t stepMs);
    void UpdateDirection(float stickAngle);
    void KeyDown(int32_t key);
    void KeyUp(int32_t key);
    void Draw() const;

    // The sector 0..7 (0 right, counter-clockwise) that an angle in radians falls in.
    static int32_t SectorOf(float angle);
    // kind 0 releases 34 to 36, 1 presses 34 and 35, 2 presses 34 and 36; then the sector's key
    // is pressed and the other seven released.
    static void SetDirectionKeys(int32_t kind, int32_t sector);

    bool HasHardwareDirection() const { return (hardwareKeys & DirectionBits) != 0; }

    uint32_t hardwareKeys = 0;
    bool active = true;
    bool shortTap = false;
    bool floatingPad = false;
    float angle = 0;
    float strength = 0;
    TouchManager::Slot* touch = nullptr;
    int32_t heldMs = 0;
    bool beyondWalk = false;
    int32_t sector = 0;
    int32_t fadeDelayMs = FadeDelayMs;
    float alpha = 1.0f;
    float home[2] = {};
    float centre[2] = {};
    float basePos[2] = {};
    float knobPos[2] = {};
    int32_t mode = 0;
    bool doubleTap = false;
    int32_t sinceDoubleTapMs = 0;
    int32_t sinceTouchStartMs = 0;

private:
    void ApplyHardwareKeys();
    bool TakeTouch();
    void Fade(int32_t stepMs);
    // False inside the dead zone.
    bool FollowTouch();
};
