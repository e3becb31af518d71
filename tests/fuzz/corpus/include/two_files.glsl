#include "a.glsl"
void main() {}
#include "input.glsl"
// #include "b.glsl"
