// Shared by the vertex shaders of the game's own techniques.

// Places a point with w = 1 whatever w its stream holds (the renderer's screen quad holds 0).
vec4 PlacePoint(mat4 transform, vec3 position) {
    return transform * vec4(position, 1.0);
}
