// The entry point of the game program: rebuilds the command line from the
// argument vector (arguments with blanks are quoted again) and runs the shell.
#include <string>

#include "game/Zarn2.h"

int main(int argc, char** argv) {
    std::string commandLine;
    for (int index = 0; index < argc; ++index) {
        const std::string argument = argv[index];
        if (index > 0) commandLine += ' ';
        if (argument.find_first_of(" \t") != std::string::npos) {
            commandLine += '"' + argument + '"';
        } else {
            commandLine += argument;
        }
    }
    return Zarn2Main(commandLine.c_str());
}
