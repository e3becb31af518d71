#pragma once
// The one 2D quad batch shared by every sprite and text: the vertex arrays (1250 quads), the
// index pattern (5000 quads), the 2D material and the GPU objects that draw them.
#include <cstdint>

class Renderer;
class TextureBase;

constexpr int32_t SpriteBatchQuadCount = 5000;
constexpr int32_t SpriteBatchVertexCount = 5000;
// A sprite that fills the vertex arrays draws them before queuing more.
constexpr int32_t SpriteBatchMaxQuads = SpriteBatchVertexCount / 4;
constexpr int32_t SpriteBatchPositionFloats = 4;
constexpr int32_t SpriteBatchTexCoordFloats = 2;
// The 2D layer is 480 virtual units wide.
constexpr float SpriteVirtualWidth = 480.0f;

// Allocates the arrays and, when a renderer exists, the material and GPU objects.
void InitSpriteBatch();
void ReleaseSpriteBatch();
bool IsSpriteBatchReady();

// The arrays the active sprite writes its quads into; null before InitSpriteBatch.
float* SpriteBatchPositions();
float* SpriteBatchTexCoords();
// Red, green, blue, alpha bytes in this memory order.
uint32_t* SpriteBatchColours();

// Draws the first vertexCount vertices with the texture and blend mode (0 alpha, 1 and 2
// additive, 3 multiply). Counts the draw even without a renderer.
void DrawSpriteBatch(TextureBase* texture, int32_t vertexCount, int32_t blendMode);
uint32_t GetSpriteBatchDrawCount();

// Pixels per virtual unit: the integer part of the viewport width / 480 (1 without a
// renderer).
float GetSpriteUnitScale();

// The System's renderer, or null without one.
Renderer* GetSpriteRenderer();
