// The fragment shaders' distance fog.

// The share of the fog colour at a distance from the camera: the near density up to the fog's
// start, rising linearly to the density at its end and staying there beyond; none while the
// fog is off.
float FogAmount(int enabled, float dist, float start, float rangeInverse, float nearDensity,
                float density) {
    if (enabled == 0) return 0.0;
    float t = clamp((dist - start) * rangeInverse, 0.0, 1.0);
    return clamp(mix(nearDensity, density, t), 0.0, 1.0);
}
