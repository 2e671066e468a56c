/*
 * Turns a family name and pixel size into opened SDL_ttf fonts that cover Latin, Japanese and
 * Chinese text. Get asks Resolve for the family's files, and Resolve runs each name of
 * FallbackChain through Find and keeps the ones found. The resulting FontSet opens its files one
 * by one through Open, when a character first needs them. The library's maps remember chains, sets
 * and open fonts; the font handles belong to the library, and a FontSet only borrows them.
 */
#include "engine/render/FontLibrary.h"
#include "engine/render/FontWarmUp.h"

#include "engine/core/Log.h"

#include <SDL_ttf.h>
#if defined(__EMSCRIPTEN__)
#include "engine/platform/Paths.h"
#else
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cctype>
#include <tuple>

namespace vz {

namespace {

// Lets spellings of one family compare equal: "Noto Sans CJK JP" and "noto-sans_cjkjp" both give
// "notosanscjkjp". The cast to unsigned char is needed because tolower is undefined for negative
// values, which UTF-8 bytes can be.
std::string Normalized(std::string_view name) {
    std::string out;
    for (char c : name) {
        if (c != ' ' && c != '-' && c != '_') {
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return out;
}

bool IsChineseFamily(const std::string& family) {
    std::string n = Normalized(family);
    return n.ends_with("sc") || n.find("wenquanyi") != std::string::npos;
}

} // namespace

// The two state vectors take their length from the member files_, which is declared first and so
// already holds the moved list.
FontSet::FontSet(std::vector<FontFile> files, int pixelSize)
    : files_(std::move(files)), size_(pixelSize), fonts_(files_.size(), nullptr),
      failed_(files_.size(), false) {}

// Opens file `i` at its first use. A failure is remembered in failed_, so a broken file is not
// tried and logged again for every character; the vectors are mutable so that const lookups can
// fill them.
TTF_Font* FontSet::At(size_t i) const {
    if (!fonts_[i] && !failed_[i]) {
        fonts_[i] = FontLibrary::Instance().Open(files_[i], size_);
        failed_[i] = fonts_[i] == nullptr;
    }
    return fonts_[i];
}

TTF_Font* FontSet::Primary() const {
    for (size_t i = 0; i < files_.size(); ++i) {
        if (TTF_Font* font = At(i)) {
            return font;
        }
    }
    return nullptr;
}

// Asking in chain order means a fallback is opened only once every font before it lacks the
// character. A character that no font has makes the whole chain open.
TTF_Font* FontSet::ForCodepoint(char32_t codepoint) const {
    for (size_t i = 0; i < files_.size(); ++i) {
        TTF_Font* font = At(i);
        if (font && TTF_GlyphIsProvided32(font, codepoint)) {
            return font;
        }
    }
    return Primary();
}

FontLibrary& FontLibrary::Instance() {
    static FontLibrary library;
    return library;
}

FontLibrary::~FontLibrary() {
    for (auto& [key, font] : opened_) {
        TTF_CloseFont(font);
    }
}

// "Noto Sans CJK JP" gives itself, IPAGothic, Noto Sans CJK SC, WenQuanYi Micro Hei; its second
// mention is dropped by the search below. A serif family keeps all four sans fallbacks, so its
// chain has five names.
std::vector<std::string> FontLibrary::FallbackChain(const std::string& family) {
    std::vector<std::string> chain{family};
    // Japanese and Chinese each prefer their own glyph shapes before borrowing the other's.
    std::vector<std::string> rest =
        IsChineseFamily(family) ? std::vector<std::string>{Fonts::SANS_CHINESE, "WenQuanYi Micro Hei",
                                                           Fonts::SANS_JAPANESE, "IPAGothic"}
                                : std::vector<std::string>{Fonts::SANS_JAPANESE, "IPAGothic",
                                                           Fonts::SANS_CHINESE, "WenQuanYi Micro Hei"};
    for (const std::string& f : rest) {
        if (std::find(chain.begin(), chain.end(), f) == chain.end()) {
            chain.push_back(f);
        }
    }
    return chain;
}

#if defined(__EMSCRIPTEN__)
// A page has no font configuration: the faces ship with it, cut to the characters the game shows
// (tools/web/subset-fonts.py), one file a face.
std::optional<FontFile> FontLibrary::Find(const std::string& family) {
    static const std::pair<const char*, const char*> SHIPPED[] = {
        {Fonts::SANS_JAPANESE, "NotoSansCJK-JP.otf"},
        {Fonts::SANS_CHINESE, "NotoSansCJK-SC.otf"},
        {Fonts::SERIF_JAPANESE, "NotoSerifCJK-JP.otf"},
        {Fonts::SERIF_CHINESE, "NotoSerifCJK-SC.otf"},
    };
    // Names outside the table, such as IPAGothic, are never found here and simply drop out of the
    // chain.
    const std::string wanted = Normalized(family);
    for (const auto& [name, file] : SHIPPED) {
        if (Normalized(name) == wanted) {
            const auto path = Paths::AssetDir() / "fonts" / file;
            std::error_code ec;
            if (std::filesystem::exists(path, ec)) {
                return FontFile{path.string(), 0, family};
            }
        }
    }
    return std::nullopt;
}
#else
std::optional<FontFile> FontLibrary::Find(const std::string& family) {
    // Waits for the configuration to be read, so the queries below do not run before it is there.
    if (!FontConfigurationReady()) {
        return std::nullopt;
    }
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // Both substitutions have to be applied to the pattern before FcFontMatch, which expects a
    // completed one.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) {
        return std::nullopt;
    }
    // fontconfig always answers with something; only an actual family match counts.
    std::optional<FontFile> found;
    std::string wanted = Normalized(family);
    FcChar8* name = nullptr;
    // A font can carry several family names, for instance one per language, so each is compared
    // until the index runs past the last.
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (Normalized(reinterpret_cast<const char*>(name)) == wanted) {
            FcChar8* file = nullptr;
            int index = 0;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
                FcPatternGetInteger(match, FC_INDEX, 0, &index);
                // The strings belong to `match`, so they are copied into the FontFile before the
                // pattern is destroyed. The low 16 bits of the index are the face; the high bits
                // select a variable font's named instance: 0x20001 becomes face 1.
                found = FontFile{reinterpret_cast<const char*>(file), index & 0xFFFF, family};
            }
            break;
        }
    }
    FcPatternDestroy(match);
    return found;
}
#endif

// An empty result is stored too, so each family is searched and reported once. The returned
// reference stays good as the map grows, because std::map does not move its entries.
const std::vector<FontFile>& FontLibrary::Resolve(const std::string& family) {
    if (auto it = chains_.find(family); it != chains_.end()) {
        return it->second;
    }
    std::vector<FontFile> files;
    for (const std::string& name : FallbackChain(family)) {
        if (auto file = Find(name)) {
            files.push_back(*file);
        }
    }
    if (files.empty()) {
        Log::Error("No font found for '{}' nor any fallback; text will not show", family);
    } else if (files.front().family != family) {
        Log::Warn("Font '{}' is not installed; using '{}'", family, files.front().family);
    }
    return chains_.emplace(family, std::move(files)).first->second;
}

// Keyed by path, face and size, so families that lead to the same file share one handle. Failures
// are not stored here; FontSet remembers them.
TTF_Font* FontLibrary::Open(const FontFile& file, int pixelSize) {
    auto key = std::make_tuple(file.path, file.index, pixelSize);
    if (auto it = opened_.find(key); it != opened_.end()) {
        return it->second;
    }
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error("Text rendering is not available: {}", TTF_GetError());
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFontIndex(file.path.c_str(), pixelSize, file.index);
    if (!font) {
        Log::Warn("Cannot open font '{}': {}", file.path, TTF_GetError());
        return nullptr;
    }
    opened_.emplace(key, font);
    return font;
}

const FontSet& FontLibrary::Get(const std::string& family, int pixelSize) {
    // Clamped before the key is built, so sizes 0 and -5 both share the set of size 1.
    pixelSize = std::clamp(pixelSize, 1, 1000);
    auto key = std::make_pair(family, pixelSize);
    if (auto it = sets_.find(key); it != sets_.end()) {
        return it->second;
    }
    return sets_.emplace(key, FontSet(Resolve(family), pixelSize)).first->second;
}

} // namespace vz
