#pragma once
// The CSV text of a map layer: one line per row, comma-separated integers.
#include "map/Layer2D.h"

#include <optional>
#include <string>
#include <string_view>

/// A decimal 32-bit integer with an optional sign and white space around it; nullopt otherwise.
std::optional<int> ParseCellInt(std::string_view token);

/// Tokens that were not integers (blank ones, as after a trailing comma, are not counted).
struct CsvSkipped {
    int count = 0;
    int firstRow = -1;
    std::string firstToken;
};

/// Writes the rows of `text` into `layer` from (0, 0); returns what was skipped.
CsvSkipped FillCellsFromCsv(Layer2D& layer, std::string_view text);
