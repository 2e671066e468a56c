#pragma once
// The kit's own small key-value store in one scrambled file ("ptk.dat"), separate from the game's
// preferences. One cached model per process, written back whole after every change.
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

enum class e_DataType { STRING = 0, INT = 1, FLOAT = 2, BOOL = 3 };

struct SharedPreferencesSaveFileModel {
    std::vector<std::pair<std::string, std::string>> StringData;
    std::vector<std::pair<std::string, int>> IntData;
    std::vector<std::pair<std::string, float>> FloatData;
    std::vector<std::pair<std::string, bool>> BoolData;

    /// The JSON text of the file (before scrambling).
    std::string ToJson() const;
    /// Parses that text; nothing (with the parser's message) when it is not a model.
    static std::optional<SharedPreferencesSaveFileModel> FromJson(const std::string& text,
                                                                  std::string& error);
};

class SharedPreferences {
public:
    static constexpr const char* FILE_NAME = "ptk.dat";
    /// The built-in codeword; the product configuration may replace it.
    static constexpr const char* DEFAULT_CODEWORD = "7c1e5a93d04b8f26e1a7c35b9d0f4e82";

    /// Where the file lives (the data folder by default) and the 32-character codeword. Both drop the
    /// cached model.
    static void SetSaveFilePath(const std::filesystem::path& file);
    static void SetCodeword(const std::string& codeword);

    static std::string GetString(const std::string& key, const std::string& defaultValue = {});
    static int GetInt(const std::string& key, int defaultValue);
    static float GetFloat(const std::string& key, float defaultValue);
    static bool GetBool(const std::string& key, bool defaultValue);
    static void SetString(const std::string& key, const std::string& value);
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetBool(const std::string& key, bool value);

    static bool HasKey(const std::string& key);
    static bool HasKeyForString(const std::string& key);
    static bool HasKeyForInt(const std::string& key);
    static bool HasKeyForFloat(const std::string& key);
    static bool HasKeyForBool(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteString(const std::string& key);
    static void DeleteInt(const std::string& key);
    static void DeleteFloat(const std::string& key);
    static void DeleteBool(const std::string& key);
    /// Strings first, then bools, floats, ints.
    static std::vector<std::string> Keys();

    static void DeleteAll();
    static void Save();
    /// Writes plain JSON `data` (scrambled on writing) and drops the cache.
    static void OverwriteLocalSaveFile(const std::string& data);
    static std::filesystem::path GetSaveFilePath();
    /// The file's raw (scrambled) text.
    static std::string GetSaveFileAsJson();

    /// XOR of every UTF-16 code unit with the codeword's unit at the same position modulo its length.
    /// Applying it twice gives the text back.
    static std::string Scramble(const std::string& utf8, const std::string& codeword);

    /// Forgets the cached model (the next access reads the file).
    static void DropCache();
    /// True once the model has been read (or created) in this process.
    static bool IsLoaded();
};
