#pragma once
// The demo content the build makes (TARNWICK_GAMEDATA_DIR) as the sprite tests read it: a file's
// bytes, and a sprite's files copied into a technique bed's mounted folder.
#include <string>

class TechniqueTestBed;

// The bytes of a game data file (a path below the game data folder); empty when it is missing.
std::string ReadGameDataFile(const std::string& path);

// Copies <spriteFolder>/<name>.bsprite (and <name>_low.bsprite with lowSprite, as fonts have)
// and <textureFolder>/<name>.tga and <name>_low.tga into the bed.
void CopyGameDataSprite(TechniqueTestBed& bed, const std::string& spriteFolder,
                        const std::string& textureFolder, const std::string& name, bool lowSprite);
