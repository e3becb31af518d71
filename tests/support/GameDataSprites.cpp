#include "tests/support/GameDataSprites.h"

#include "tests/support/TechniqueTestBed.h"

#include <fstream>
#include <sstream>

std::string ReadGameDataFile(const std::string& path) {
    std::ifstream in(std::string(TARNWICK_GAMEDATA_DIR) + "/" + path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void CopyGameDataSprite(TechniqueTestBed& bed, const std::string& spriteFolder,
                        const std::string& textureFolder, const std::string& name, bool lowSprite) {
    for (const std::string suffix : {"", "_low"}) {
        if (suffix.empty() || lowSprite)
            bed.Write(name + suffix + ".bsprite",
                      ReadGameDataFile(spriteFolder + "/" + name + suffix + ".bsprite"));
        bed.Write(name + suffix + ".tga",
                  ReadGameDataFile(textureFolder + "/" + name + suffix + ".tga"));
    }
}
