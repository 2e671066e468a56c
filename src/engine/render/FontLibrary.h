#pragma once
// Fonts found by family name through fontconfig, opened lazily per size, with a fallback chain.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace vz {

/// Family names the game uses.
namespace Fonts {
inline constexpr const char* SANS_JAPANESE = "Noto Sans CJK JP";
inline constexpr const char* SANS_CHINESE = "Noto Sans CJK SC";
inline constexpr const char* SERIF_JAPANESE = "Noto Serif CJK JP";
inline constexpr const char* SERIF_CHINESE = "Noto Serif CJK SC";

/// Languages whose glyph forms differ in one CJK collection (骨, 直 are drawn differently).
enum class TextLanguage { Japanese, SimplifiedChinese };
/// The face of a language: the collection's JP face for Japanese, its SC face for Chinese.
inline const char* FaceFor(TextLanguage language, bool serif = false) {
    if (language == TextLanguage::SimplifiedChinese) {
        return serif ? SERIF_CHINESE : SANS_CHINESE;
    }
    return serif ? SERIF_JAPANESE : SANS_JAPANESE;
}
} // namespace Fonts

/// A file and face index inside it (collections hold several faces).
struct FontFile {
    std::string path;
    int index = 0;
    std::string family; // what was asked for
};

/// The fonts of one chain at one size, best first; glyphs come from the first that has them.
/// Fallbacks are opened only when a character needs them.
class FontSet {
public:
    FontSet(std::vector<FontFile> files, int pixelSize);
    /// The font that draws `codepoint` (the first one when none has it, to show its missing-glyph box).
    TTF_Font* ForCodepoint(char32_t codepoint) const;
    /// The first font of the chain; null when none could be opened.
    TTF_Font* Primary() const;
    bool Empty() const { return Primary() == nullptr; }

private:
    TTF_Font* At(size_t i) const;

    std::vector<FontFile> files_;
    int size_;
    mutable std::vector<TTF_Font*> fonts_; // null until opened
    mutable std::vector<bool> failed_;
};

class FontLibrary {
public:
    /// The process-wide library; nothing is loaded until the first text needs it.
    static FontLibrary& Instance();
    ~FontLibrary();

    /// Families tried in order for a label whose font is `family`.
    static std::vector<std::string> FallbackChain(const std::string& family);
    /// Locates a family; empty when fontconfig has no such family installed.
    static std::optional<FontFile> Find(const std::string& family);

    /// The fonts of `family`'s chain at `pixelSize`; empty (logged once) when no font at all is found.
    const FontSet& Get(const std::string& family, int pixelSize);

    /// Opens (once) a face at a size; null, logged, when it cannot be opened.
    TTF_Font* Open(const FontFile& file, int pixelSize);

private:
    FontLibrary() = default;
    const std::vector<FontFile>& Resolve(const std::string& family);

    std::map<std::string, std::vector<FontFile>> chains_;
    std::map<std::pair<std::string, int>, FontSet> sets_;
    std::map<std::tuple<std::string, int, int>, TTF_Font*> opened_; // path, index, size
};

} // namespace vz
