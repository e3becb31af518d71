/*
 * Turns one trail description into a list of property records in a fixed order. Values go in as
 * given; only the form changes, with each colour array becoming a vector and the loop flag an
 * integer 0 or 1.
 */
#include "tools/lib/TrailDefWriter.h"

#include "tools/lib/DefinitionProperties.h"

using namespace definition_properties;

std::vector<PropertyRecordDesc> TrailDefProperties(const TrailDefDesc& def,
                                                   LevelStringTable& strings) {
    std::vector<PropertyRecordDesc> out;
    out.push_back(Vector(strings, "Color1", {def.color1.begin(), def.color1.end()}));
    out.push_back(Vector(strings, "Color2", {def.color2.begin(), def.color2.end()}));
    out.push_back(Float(strings, "RedFadeSpeed", def.redFadeSpeed));
    out.push_back(Float(strings, "GreenFadeSpeed", def.greenFadeSpeed));
    out.push_back(Float(strings, "BlueFadeSpeed", def.blueFadeSpeed));
    out.push_back(Float(strings, "LengthReductionSpeed", def.lengthReductionSpeed));
    out.push_back(Float(strings, "StartFadeLength", def.startFadeLength));
    // Id 0 still counts as a material. The list has ten records with one and nine without.
    if (def.material >= 0) out.push_back(Int(strings, "Material", def.material));
    out.push_back(Int(strings, "TextureLoop", def.textureLoop ? 1 : 0));
    out.push_back(Float(strings, "LoopLength", def.loopLength));
    return out;
}
