// makepack <folder> <pack>: builds a data pack of the files of a folder, named by their file
// names.
#include "tools/lib/DataPackWriter.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: %s <folder> <pack>\n", argv[0]);
        return 2;
    }
    try {
        const DataPackWriter writer = PackFolder(argv[1]);
        if (!writer.Save(argv[2])) {
            fprintf(stderr, "makepack: cannot write %s\n", argv[2]);
            return 1;
        }
        printf("makepack: %zu entries from %s into %s\n", writer.EntryCount(), argv[1], argv[2]);
    } catch (const std::exception& error) {
        fprintf(stderr, "makepack: %s\n", error.what());
        return 1;
    }
    return 0;
}
