/*
 * Checks what Resource itself keeps, a stream pointer, a pooled name and an id, through a small
 * subclass that loads one number.
 */
#include "engine/core/Resource.h"

#include "engine/core/MemoryStream.h"

#include <gtest/gtest.h>

namespace {

// A resource whose data is one 32-bit value.
class ValueResource : public Resource {
public:
    bool SetStream(Stream* source) override {
        // Only the pointer is kept; the stream still belongs to the caller and has to outlive its
        // use here.
        stream = source;
        return source != nullptr;
    }
    int32_t Load() override {
        if (!stream) return -1;
        uint32_t read = 0;
        // A short read fails without touching the loaded value.
        if (stream->ReadU32(read) != 4) return -1;
        value = read;
        return 0;
    }
    void Unload() override { value = 0; }

    uint32_t value = 0;
};

} // namespace

TEST(Resource, StartsWithoutStreamNameOrId) {
    ValueResource resource;
    EXPECT_EQ(resource.GetStream(), nullptr);
    EXPECT_TRUE(resource.GetName().IsEmpty());
    EXPECT_EQ(resource.GetId(), 0);
}

TEST(Resource, ACopyHasTheNameAndIdButNotTheStream) {
    MemoryStream stream;
    ValueResource source;
    source.SetName("Crate.tex");
    source.SetId(17);
    source.SetStream(&stream);
    ValueResource copy(source);
    // Pooled names compare without regard to case, while the text itself keeps its spelling.
    EXPECT_EQ(copy.GetName(), PooledString("crate.TEX"));
    EXPECT_STREQ(copy.GetName().c_str(), "Crate.tex");
    EXPECT_EQ(copy.GetId(), 17);
    EXPECT_EQ(copy.GetStream(), nullptr);
    EXPECT_EQ(source.GetStream(), &stream);
}

TEST(Resource, DestroyingAResourceReleasesItsShareOfTheName) {
    PooledString name("UniqueResourceName");
    EXPECT_EQ(name.ShareCount(), 1);
    {
        ValueResource resource;
        resource.SetName(name);
        ValueResource copy(resource);
        // One share each for name, resource and copy.
        EXPECT_EQ(name.ShareCount(), 3);
    }
    EXPECT_EQ(name.ShareCount(), 1);
}
