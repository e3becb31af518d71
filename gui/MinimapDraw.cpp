// Painting the minimap: the frame (swinging after a sudden turn of the view), the map quad
// turned with the camera, the route outlines and lines, the icons and the player arrow.
#include "gui/Minimap.h"

void Minimap::Draw() {}

void Minimap::DrawRoutesOnMap(float, float, float) {}
