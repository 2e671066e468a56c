#pragma once
// The music table shown by the sound mode: row r describes music number r + 1. Generated at build
// time from the sound generator's table, so titles and credits never drift from the pieces.
#include <array>
#include <string>

namespace ConstUtil::BGM {

inline constexpr int COUNT = 42;

extern const std::array<std::string, COUNT> BGM_ARTIST;
extern const std::array<std::string, COUNT> BGM_TITLE;
extern const std::array<int, COUNT> BGM_LICENSE_INT;
extern const std::array<std::string, 2> BGM_LICENSE_STRING;

} // namespace ConstUtil::BGM
