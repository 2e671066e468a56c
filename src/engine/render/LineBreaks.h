#pragma once
// Where a line may end, by the Unicode line-breaking rules (ICU): Latin words stay whole, CJK text
// breaks between characters, and closing brackets or punctuation never start a line.
#include <string_view>
#include <vector>

namespace vz {

/// For each character of `text`, true when a line may break just before it (never before the first).
/// Line feeds are left to the caller.
std::vector<bool> LineBreakOpportunities(std::u32string_view text);

} // namespace vz
