#include "engine/render/LineBreaks.h"

#include <unicode/brkiter.h>
#include <unicode/putil.h>
#include <unicode/unistr.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

namespace vz {

namespace {

// Making an iterator loads the rule data; one per thread is kept and reused.
icu::BreakIterator* SharedLineIterator() {
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
#if defined(__EMSCRIPTEN__)
        // The page ships ICU's data as a file holding only the line-break rules.
        u_setDataDirectory((Paths::AssetDir() / "icu").string().c_str());
#endif
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(
            icu::BreakIterator::createLineInstance(icu::Locale::getJapanese(), status));
        if (U_FAILURE(status)) {
            Log::Error("text: no line-break rules ({}); lines break only at line feeds", u_errorName(status));
            it.reset();
        }
        return it;
    }();
    return iterator.get();
}

} // namespace

std::vector<bool> LineBreakOpportunities(std::u32string_view text) {
    std::vector<bool> breaks(text.size(), false);
    icu::BreakIterator* it = SharedLineIterator();
    if (!it || text.empty()) {
        return breaks;
    }
    icu::UnicodeString utf16;
    std::vector<size_t> charAt; // UTF-16 offset -> index into `text`
    charAt.reserve(text.size() + 1);
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<UChar32>(text[i]);
        charAt.push_back(i);
        // Characters above 0xFFFF take two UTF-16 units and so two entries. For A, an emoji and B
        // the table is 0, 1, 1, 2, 3, and offset 3 leads to B at index 2.
        if (c > 0xFFFF) {
            charAt.push_back(i);
        }
        utf16.append(c);
    }
    // ICU also reports the end of the text as a boundary, which needs an entry of its own; the
    // check below then drops it.
    charAt.push_back(text.size());
    it->setText(utf16);
    for (int32_t pos = it->next(); pos != icu::BreakIterator::DONE; pos = it->next()) {
        const size_t index = charAt[static_cast<size_t>(pos)];
        if (index > 0 && index < text.size()) {
            breaks[index] = true;
        }
    }
    return breaks;
}

} // namespace vz
