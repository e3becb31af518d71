// makelevel <description.json> <level.bquarn>: compiles a readable level description into a
// level file.
#include "tools/lib/LevelDescription.h"
#include "tools/lib/StreamWriter.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>

// Returns 2 for a wrong number of arguments, 1 when reading, compiling or writing fails, and 0 on
// success.
int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: %s <description.json> <level.bquarn>\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        fprintf(stderr, "makelevel: cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        // Level scripts come from .lua files beside the description.
        const std::string source(argv[1]);
        const size_t slash = source.rfind('/');
        // The script folder is whatever precedes the last slash: "levels/a.json" gives "levels",
        // and a bare "a.json" gives ".", the current folder.
        const LevelDesc level = CompileLevelDescription(
            text.str(), slash == std::string::npos ? std::string(".") : source.substr(0, slash));
        StreamWriter out;
        // The level is written to memory first and saved in one go afterwards, so a description
        // that throws while being compiled leaves an existing output file as it was.
        WriteLevel(out, level);
        if (!out.SaveFile(argv[2])) {
            fprintf(stderr, "makelevel: cannot write %s\n", argv[2]);
            return 1;
        }
        printf("makelevel: %zu bytes, %zu strings from %s into %s\n", out.Size(),
               level.strings.Strings().size(), argv[1], argv[2]);
    } catch (const std::exception& error) {
        fprintf(stderr, "makelevel: %s: %s\n", argv[1], error.what());
        return 1;
    }
    return 0;
}
