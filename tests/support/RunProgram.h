#pragma once
// Runs the built program (VZ_PROGRAM) with its standard output and errors captured.
#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace vz::test {

struct ProgramResult {
    int code;
    std::string output;
};

inline ProgramResult RunProgram(const std::string& program, const std::string& args) {
    const std::string command = program + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), pipe)) {
        out.append(buf.data(), n);
    }
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

} // namespace vz::test
