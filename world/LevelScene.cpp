#include "world/LevelScene.h"

#include "world/Entity.h"
#include "world/LevelClip.h"
#include "world/LevelReader.h"
#include "world/LevelTypeDesc.h"

namespace {

LevelScene* currentScene = nullptr;

constexpr uint8_t kNameListTag = 'y';
constexpr uint8_t kTypeTag = 't';

} // namespace

LevelScene::LevelScene() {
    currentScene = this;
}

LevelScene::~LevelScene() {
    Clear();
    if (currentScene == this) currentScene = nullptr;
}

LevelScene* LevelScene::GetCurrent() {
    return currentScene;
}

void LevelScene::MakeCurrent() {
    currentScene = this;
}

Entity* LevelScene::CreateObject(const LevelTypeDesc* type) {
    return new Entity(type);
}

void LevelScene::Clear() {
    for (LevelTypeDesc* type : types) delete type;
    types.clear();
    strings.clear();
}

const PooledString* LevelScene::GetString(int32_t index) const {
    if (index < 0 || uint32_t(index) >= strings.size()) return nullptr;
    return &strings[uint32_t(index)];
}

LevelTypeDesc* LevelScene::FindType(int32_t id) const {
    for (LevelTypeDesc* type : types) {
        if (type->id == id) return type;
    }
    return nullptr;
}

bool LevelScene::SkipNameList(Stream& stream) {
    LevelReader in(stream);
    int32_t listName = 0;
    uint16_t count = 0;
    if (!in.I32(listName) || !in.U16(count) || !in.CanHold(count, 4, "name-list entries"))
        return false;
    return in.Skip(uint32_t(count) * 4);
}

bool LevelScene::ReadNameListSection(Stream& stream) {
    LevelReader in(stream);
    uint16_t count = 0;
    if (!in.U16(count)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t tag = 0;
        if (!in.U8(tag)) return false;
        if (tag == kNameListTag && !SkipNameList(stream)) return false;
    }
    return true;
}

bool LevelScene::ReadTypeSection(Stream& stream) {
    LevelReader in(stream);
    uint16_t count = 0;
    if (!in.U16(count) || !in.CanHold(count, 1, "type records")) return false;
    types.reserve(types.size() + count);
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t tag = 0;
        if (!in.U8(tag)) return false;
        if (tag != kTypeTag) continue;
        LevelTypeDesc* type = new LevelTypeDesc();
        if (!type->Load(stream)) {
            delete type;
            return false;
        }
        types.push_back(type);
    }
    return true;
}
