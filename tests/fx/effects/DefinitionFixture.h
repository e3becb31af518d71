#pragma once
// Effect definitions read from level records and loaded, beside a material definition with id
// MaterialId in the scene.
#include "game/objects/MaterialDef.h"
#include "tests/world/LevelFixture.h"

#include <gtest/gtest.h>

#include <vector>

struct DefinitionFixture : LevelFixture {
    static constexpr int32_t MaterialId = 40;
    MaterialDef* material = nullptr;

    // Installs the string table (after every S call) and adds the material.
    void InstallWithMaterial() {
        Install();
        material = new MaterialDef;
        material->SetId(MaterialId);
        owned.emplace_back(material);
        scene.entities.Add(material);
    }
    // Reads the object with those properties and loads it.
    void Load(Entity& object, std::vector<PropertyRecordDesc> properties) {
        EntityRecordDesc record;
        record.id = 5;
        record.properties = std::move(properties);
        ASSERT_TRUE(ReadInto(object, record));
        object.LoadProperties();
    }
};
