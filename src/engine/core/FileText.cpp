/*
 * Reads a file in binary mode, so line endings stay unchanged; an empty file gives an empty
 * string.
 */
#include "engine/core/FileText.h"

#include <fstream>
#include <sstream>

namespace vz {

std::optional<std::string> ReadFileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace vz
