#pragma once
// What the plays share beyond their scripts: reading a state dump, the slot they save in, and the waits
// for a talk page and a menu panel.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

namespace playthrough {

constexpr int SAVE_SLOT = 2;
constexpr double PAGE = 2.5;  // a talk page at 20 characters a second, no page over 40 characters
constexpr double PANEL = 1.0; // menu panels take 0.41 s

// The state dump written by a `dump` step; an empty object (and a failure) when the step never ran.
inline nlohmann::json ReadDump(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        ADD_FAILURE() << "no state dump " << file;
        return nlohmann::json::object();
    }
    return nlohmann::json::parse(in, nullptr, false);
}

} // namespace playthrough
