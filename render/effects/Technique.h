#pragma once
// A technique: the recipe for drawing a material, read from an XML file ("technique" root with
// "version" and "name", then its "pass" elements). The technique registry creates, loads and
// owns every technique; the stream it was loaded from is kept for reloads after a lost context.
//
// The passes are read by the shader-pass classes of the shader layer; until they exist a
// technique keeps the number of passes that are meant for the current driver, so that unloading
// and reloading are observable.
#include "engine/core/Resource.h"

#include <cstdint>

class TiXmlElement;

class Technique : public Resource {
public:
    // The technique's own name starts as the given one; the file's "name" replaces it.
    explicit Technique(const PooledString& techniqueName = PooledString());
    ~Technique() override = default;

    // Keeps the stream (borrowed); true when one was given.
    bool SetStream(Stream* source) override;
    // Drops the passes and reads them again from the kept stream. A file that does not parse,
    // has no "technique" root or another version than 100 leaves the technique without passes
    // (logged); the result is always 0.
    int32_t Load() override;
    // Drops the passes; the stream and the names stay.
    void Unload() override;
    // Reads a "technique" root element: the name, then the passes without a "target" or with
    // the driver's target name (letter case ignored).
    void ReadXml(const TiXmlElement* root);

    const PooledString& GetTechniqueName() const { return techniqueName; }
    uint32_t GetPassCount() const { return passCount; }

private:
    PooledString techniqueName;
    uint32_t passCount = 0;
};
