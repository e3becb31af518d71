#include "render/driver/GeometryBufferBase.h"

void GeometryBufferBase::ShareFrom(GeometryBufferBase* from) {
    source = from;
    if (!from) return;
    attributeMask = from->attributeMask;
    // What the source keeps in its buffer objects is read from them, never from client memory.
    if (from->positionsClient == 0) positionsClient = 0;
    if (from->normalsClient == 0) normalsClient = 0;
    if (from->colorsClient == 0) colorsClient = 0;
    if (from->texCoordsClient == 0) texCoordsClient = 0;
    if (from->indicesClient != 0) return;
    indicesClient = 0;
    primitive = from->primitive;
    topology = from->topology;
    drawCount = from->drawCount;
}

void GeometryBufferBase::MarkInUse(bool inUse) {
    useCount += inUse ? 1 : -1;
    if (source) source->MarkInUse(inUse);
}
