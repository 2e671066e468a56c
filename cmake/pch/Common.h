// The headers nearly every file of the project reads, compiled once for all targets.
// Marked as a system header, as its contents are: GCC would otherwise report its known false
// out-of-bounds warnings from inlined string code once the header is precompiled.
#pragma GCC system_header

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>
