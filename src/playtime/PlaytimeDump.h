#pragma once
// The "playtime" section of the state dump: no token, no name, no ID number.
#include <nlohmann/json.hpp>

nlohmann::ordered_json PlaytimeDump();
