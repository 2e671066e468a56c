#pragma once
// Owner of the two preference records for the whole process; sits on the persistent object.
#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/scene/Component.h"
#include "state/SaveData.h"
#include "state/SaveDataOnDLC.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

class DataManager : public vz::Component {
public:
    inline static const std::string SAVE_DATA_KEY = "SaveData";
    inline static const std::string SAVE_DATA_ON_DLC_KEY = "SaveDataOnDLC";

    // Scene configuration.
    bool InitializeGameData = false;
    bool Chinese = false;

    inline static bool created = false;
    inline static SaveData LoadData;
    inline static SaveDataOnDLC LoadDataOnDLC;
    /// Stamp of the play position in LoadData as last committed with the working tables
    /// (CommittedPosition); stored beside the records.
    inline static int PositionStamp = 0;

    /// Runs the start-up; a second copy of the persistent object destroys its whole object.
    void Awake() override;

    /// Registers the component type (fields InitializeGameData, Chinese) and the state-dump sections.
    static void Register();

    /// Start-up of a persistent object; returns true when this copy is a second one and must remove itself.
    static bool StartUp(bool initializeGameData, bool chinese);
    /// Refreshes the writable pristine database from the asset folder and marks the record current.
    static void UpdateVersion();
    /// Writes both live records to the preference store.
    static void SaveCurrentData();

    /// Stores the JSON text of `obj` under `key`.
    template <typename T> static void SetObject(const std::string& key, const T& obj) {
        vz::PreferenceStore::Instance().SetString(key, obj.ToJson().dump());
    }

    /// Parses the text under `key`; a text that is not valid JSON gives a default record (logged).
    template <typename T> static T GetObject(const std::string& key) {
        return ParseObject<T>(key, vz::PreferenceStore::Instance().GetString(key));
    }
    /// The record in `text` (the value of `key`); a text that is not a JSON object gives a default record.
    template <typename T> static T ParseObject(const std::string& key, const std::string& text) {
        nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) {
            vz::Log::Error("preference \"{}\" in {} is not a JSON object; starting from a default record",
                           key, vz::PreferenceStore::Instance().File().string());
            return T{};
        }
        return T::FromJson(doc);
    }

    /// A play position on a map the asset folder does not hold goes back to the default map (logged).
    static void DropMissingMap();
    /// Replaces damaged database copies in the data folder; a replaced or missing working copy resets
    /// the play position and tells the player. Then the play position committed with the working tables
    /// wins over an older stored one.
    static void CheckDatabases(bool playedBefore);

    /// Sets the live extras record from `prefsFile` (or the defaults with the device's language) without
    /// writing anything: for a copy of the game that may only tell the player why it stops.
    static void PeekStoredLanguage(const std::filesystem::path& prefsFile);

    /// Forgets that a persistent object has started (a new process, for tests and the headless runner).
    static void ResetProcessState();

    /// The device reports a Chinese language (simplified or traditional).
    static bool DeviceIsChinese();
};
