// Writes the small demo data folder the game can start in:
//   forge_demo <folder>
#include <iostream>

#include "tools/forge/demo/DemoData.h"
#include "tools/forge/demo/DemoFrontEnd.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: forge_demo <folder>\n";
        return 2;
    }
    if (!forge::WriteDemoData(argv[1]) || !forge::WriteDemoMovies(argv[1])) {
        std::cerr << "forge_demo: cannot write the demo data into " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
