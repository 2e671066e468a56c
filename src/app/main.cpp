/*
 * Parses the arguments, then exits with the parser's code or runs the program with the options.
 */
#include "app/CommandLine.h"
#include "app/Program.h"
#include "engine/platform/Memory.h"

int main(int argc, char** argv) {
    vz::Memory::ConfigureAllocator();
    std::optional<int> exitCode;
    CommandLine options = CommandLine::Parse(argc, argv, exitCode);
    if (exitCode) {
        return *exitCode;
    }
    return Program(std::move(options)).Run();
}
