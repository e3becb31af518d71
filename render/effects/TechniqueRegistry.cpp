/*
 * Caches techniques by file name and owns them until shutdown. Load resolves the name, looks it up
 * and on a miss opens the file, registers the technique and reads it. Techniques are only appended
 * while the registry lives, so the positions held in the index stay right. Unloading and reloading
 * change the passes but keep the objects, so pointers handed out last until Destroy.
 */
#include "render/effects/TechniqueRegistry.h"

#include "engine/core/FileSystem.h"
#include "engine/core/Stream.h"
#include "engine/core/System.h"
#include "render/driver/Renderer.h"
#include "render/effects/Technique.h"

#include <string>

LazyInstance<TechniqueRegistry> TechniqueRegistry::instance;
bool TechniqueRegistry::substituteCharacterTechnique = false;

void TechniqueRegistry::SetCharacterTechniqueSubstitution(bool on) {
    substituteCharacterTechnique = on;
}

void TechniqueRegistry::Destroy() {
    TechniqueRegistry* registry = instance.Peek();
    if (!registry) return;
    // Has to come before the techniques are deleted, while whatever the renderer refers to still
    // exists.
    if (System* system = System::GetInstance())
        if (Renderer* renderer = system->GetRenderer()) renderer->ForgetOwnTechnique();
    registry->UnloadAll();
    instance.Destroy();
}

TechniqueRegistry::~TechniqueRegistry() {
    for (Technique* technique : techniques) {
        // The pointer is fetched before the delete because the technique is gone afterwards. The
        // stream is closed last, so it outlives the technique that borrows it.
        Stream* stream = technique->GetStream();
        delete technique;
        FileSystem::GetInstance()->Close(stream);
    }
}

PooledString TechniqueRegistry::FileNameOf(const PooledString& name) {
    std::string file = name.c_str();
    if (file.find('.') == std::string::npos) file += ".xml";
    // Compared after the extension is added, so "Char_NpCharacter" matches as well as the full
    // file name.
    if (substituteCharacterTechnique && CompareNoCase(file.c_str(), "char_npcharacter.xml") == 0)
        file = "char_npcharacter_motorola.xml";
    return PooledString(file.c_str());
}

Technique* TechniqueRegistry::Load(const PooledString& name) {
    const PooledString file = FileNameOf(name);
    if (auto found = index.find(file); found != index.end()) return techniques[found->second];

    Stream* stream = FileSystem::GetInstance()->Open(file);
    if (!stream) return nullptr;
    auto* technique = new Technique();
    stream->Open();
    // The position is the size before the push, so this line must stay ahead of it. The entry is
    // made whatever Load achieves: a file that does not parse stays cached as a technique without
    // passes and is not read again by the next request.
    index.emplace(file, static_cast<uint32_t>(techniques.size()));
    techniques.push_back(technique);
    technique->SetStream(stream);
    technique->SetName(file);
    stream->Seek(0);
    technique->Load();
    stream->Close();
    return technique;
}

void TechniqueRegistry::UnloadAll() {
    for (Technique* technique : techniques) technique->Unload();
}

bool TechniqueRegistry::ReloadFrom(uint32_t& cursor, int32_t /*budgetMs*/) {
    // With five techniques and a cursor of 2, entries 2, 3 and 4 are reloaded and the cursor ends
    // at 5, so another call does nothing.
    for (; cursor < techniques.size(); ++cursor) {
        techniques[cursor]->Unload();
        techniques[cursor]->Load();
    }
    return true;
}

Technique* TechniqueRegistry::GetAt(uint32_t i) const {
    return i < techniques.size() ? techniques[i] : nullptr;
}
