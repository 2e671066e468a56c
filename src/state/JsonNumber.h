#pragma once
// Floats go into JSON by their shortest decimal form, so 0.1f is written as 0.1.
#include "engine/core/NumberText.h"
#include <cstdlib>
#include <string>

inline double JsonNumber(float value) {
    char buffer[32];
    auto result = vz::ToChars(buffer, buffer + sizeof buffer - 1, value);
    *result.ptr = '\0';
    return std::strtod(buffer, nullptr);
}
