// Writes the demo data folder a newcomer plays:
//   forge_demo <folder>
#include <iostream>

#include "tools/forge/demo/DemoData.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: forge_demo <folder>\n";
        return 2;
    }
    if (!forge::WriteDemoFolder(argv[1])) {
        std::cerr << "forge_demo: cannot write the demo data into " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
