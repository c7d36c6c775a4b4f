#pragma once

// Ends the program for an element index out of range: writes the class's
// message, the index in decimal and a line feed to standard error, then exits
// with status 1. Shared by the vector and matrix index operators.
[[noreturn]] void ExitOnIllegalIndex(const char* message, int index);
