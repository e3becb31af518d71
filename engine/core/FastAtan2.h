#pragma once
// A cheap bearing for the HUD: atan2 within about 0.005 rad from one division and a rational
// fit, where a per-icon library call each step would cost more than it shows.

// atan2(y, x) approximated: z / (1 + 0.28 z^2) below a slope of 1, pi/2 - z / (z^2 + 0.28) above,
// moved to the quadrant of (x, y). (0, 0) gives 0.
inline float FastAtan2(float y, float x) {
    constexpr float Pi = 3.1415927f;
    constexpr float HalfPi = 1.5707964f;
    constexpr float Fit = 0.28f;
    if (x == 0.0f) {
        if (y > 0.0f) return HalfPi;
        return y == 0.0f ? 0.0f : -HalfPi;
    }
    const float z = y / x;
    if (z < 1.0f && z > -1.0f) {
        float a = z / (1.0f + Fit * z * z);
        if (x < 0.0f) a += y >= 0.0f ? Pi : -Pi;
        return a;
    }
    float a = HalfPi - z / (z * z + Fit);
    if (y < 0.0f) a -= Pi;
    return a;
}
