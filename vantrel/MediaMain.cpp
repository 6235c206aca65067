// The media program: every engine command, started by the front program.

#include "Engine.h"

#include <iostream>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return vantrel::engine::run(arguments, std::cout, std::cerr);
}
