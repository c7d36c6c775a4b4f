// Writes the demo data folder a newcomer plays, and with an identity of this
// builder (letters and digits) stamps the folder with it once it is written:
//   forge_demo <folder> [identity]
#include <iostream>

#include "tools/forge/demo/DemoData.h"

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: forge_demo <folder> [identity]\n";
        return 2;
    }
    if (!forge::WriteDemoFolder(argv[1])) {
        std::cerr << "forge_demo: cannot write the demo data into " << argv[1] << "\n";
        return 1;
    }
    if (argc == 3 && !forge::WriteDemoStamp(argv[1], argv[2])) {
        std::cerr << "forge_demo: cannot stamp " << argv[1] << " with the identity \"" << argv[2] << "\"\n";
        return 1;
    }
    return 0;
}
