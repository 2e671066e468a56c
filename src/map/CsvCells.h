#pragma once
// The CSV text of a map layer: comma-separated integers, one line per row as editors usually write it.
// Tiled may also write the whole layer on one line: CSV is one flat row-major list to it.
#include "map/Layer2D.h"

#include <optional>
#include <string>
#include <string_view>

/// A decimal 32-bit integer with an optional sign and white space around it; nullopt otherwise.
std::optional<int> ParseCellInt(std::string_view token);

/// Tokens that were not integers (blank ones, as after a trailing comma, are not counted), and how the
/// values were laid out.
struct CsvSkipped {
    int count = 0;
    int firstRow = -1; // in the flat reading, the row the value would have filled
    std::string firstToken;
    bool flat = false;        // the line count differed from the height: read as one list
    long long valueCount = 0; // the integer values read
};

/// Writes the values of `text` into `layer` from (0, 0). With one line per row of the layer, each line
/// is a row; otherwise the values fill the layer row by row, whatever the line breaks.
CsvSkipped FillCellsFromCsv(Layer2D& layer, std::string_view text);
