/*
 * Loads the play position and the extras record at start-up, settles them against the databases
 * and maps on disk, and writes them back. Awake hands over to StartUp, whose later steps (version,
 * databases, map) each change the records in place, so their order matters. The closing
 * SaveCurrentData stores whatever those steps reset or corrected. The records, the stamp and the
 * `created` flag are static, shared by every copy of the component.
 */
#include "state/DataManager.h"

#include "db/DatabaseCheck.h"
#include "db/SqliteDatabase.h"
#include "engine/core/StateDump.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Paths.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "state/CommittedPosition.h"
#include "state/ConstUtil.h"
#include "state/CurrentState.h"
#include "state/PlayerNotices.h"
#include "state/ShippedScenario.h"

void DataManager::Awake() {
    // True means an earlier copy has already loaded the records. They are static, so destroying
    // this object loses none of them.
    if (StartUp(InitializeGameData, Chinese)) {
        vz::GameObject::Destroy(&gameObject());
        return;
    }
    gameObject().DontDestroyOnLoad();
}

void DataManager::Register() {
    vz::ComponentRegistry::Register<DataManager>("DataManager",
                                                 [](DataManager& d, const vz::FieldReader& read) {
                                                     read("InitializeGameData", d.InitializeGameData);
                                                     read("Chinese", d.Chinese);
                                                 });
    // Each section reads the live record when it is called, so a dump shows the state of that
    // moment, not of registration.
    vz::StateDump::Register("SaveData", [] { return LoadData.ToJson(); });
    vz::StateDump::Register("SaveDataOnDLC", [] { return LoadDataOnDLC.ToJson(); });
    vz::StateDump::Register("CurrentState", [] { return CurrentState::ToJson(); });
}

bool DataManager::StartUp(bool initializeGameData, bool chinese) {
    if (created) {
        return true;
    }
    created = true;

    auto& store = vz::PreferenceStore::Instance();
    const bool playedBefore = store.HasKey(SAVE_DATA_KEY) && !initializeGameData;
    if (!playedBefore) {
        LoadData = SaveData{};
    } else {
        LoadData = GetObject<SaveData>(SAVE_DATA_KEY);
    }
    PositionStamp = 0;
    if (playedBefore) {
        try {
            // stoi takes leading digits, so "12x" gives 12; text without a number, or one too
            // large for int, throws and leaves the stamp at 0.
            PositionStamp = std::stoi(store.GetString(CommittedPosition::STAMP_KEY, "0"));
        } catch (const std::exception&) {
            vz::Log::Warn("preference \"{}\" is not a number; taken as 0", CommittedPosition::STAMP_KEY);
        }
    }

    if (!store.HasKey(SAVE_DATA_ON_DLC_KEY) || initializeGameData) {
        LoadDataOnDLC = SaveDataOnDLC{};
        // The device language counts only while no stored record is used; the scene's `chinese`
        // flag wins in both branches.
        if (chinese || DeviceIsChinese()) {
            LoadDataOnDLC.Language = "CH";
        }
    } else {
        LoadDataOnDLC = GetObject<SaveDataOnDLC>(SAVE_DATA_ON_DLC_KEY);
        // A stored language is never replaced because of the device language.
        if (chinese) {
            LoadDataOnDLC.Language = "CH";
        }
    }

    // A stored version 8 is below 9 and refreshes the pristine copy. A default record already
    // carries 9, so a plain first start skips this.
    if (LoadData.SaveDataVersion < SaveData::CURRENT_VERSION || initializeGameData) {
        UpdateVersion();
    }
    // This may replace the play position, so the map check has to follow it to judge the final map
    // id.
    CheckDatabases(playedBefore);
    DropMissingMap();
    SaveCurrentData();
    return false;
}

void DataManager::DropMissingMap() {
    // Without the default map the asset folder holds no maps at all, and nothing can be judged.
    const auto exists = [](int id) {
        return vz::Resources::Locate("Levels/" + std::to_string(id), {".tmx"}).has_value();
    };
    const int fallback = SaveData{}.LastMapId;
    // A stored map 240 without Levels/240.tmx becomes 109, provided Levels/109.tmx exists. Only
    // the id changes; the grid cell and the other members stay.
    if (LoadData.LastMapId != fallback && !exists(LoadData.LastMapId) && exists(fallback)) {
        vz::Log::Warn("preference record \"SaveData\": map {} does not exist; resuming on map {}",
                      LoadData.LastMapId, fallback);
        LoadData.LastMapId = fallback;
    }
}

void DataManager::CheckDatabases(bool playedBefore) {
    // The pristine copy holds no player data: a fresh copy is all it needs, and a new story replaces it.
    ShippedScenario::RefreshIfChanged();
    DatabaseCheck::RepairIfDamaged(ConstUtil::Game::ORIGIN_DB_NAME, DatabaseCheck::OriginTables());
    std::error_code ec;
    if (!std::filesystem::exists(vz::Paths::DataDir() / ConstUtil::Game::DB_NAME, ec)) {
        // Made now, so that a later start can tell a vanished database from a first start.
        SqliteDatabase fresh(ConstUtil::Game::DB_NAME);
        // A position equal to the defaults has nothing to lose, so it raises no notice.
        // UpdateVersion has already raised an older version number, which therefore does not count
        // as a difference.
        if (playedBefore && fresh.CanExQuery && LoadData != SaveData{}) {
            vz::Log::Error("{} was missing beside a stored play position; the game starts over",
                           ConstUtil::Game::DB_NAME);
            LoadData = SaveData{};
            PlayerNotices::Post(PlayerNotices::eKind::DatabaseMissing);
        }
        return;
    }
    if (!DatabaseCheck::RepairIfDamaged(ConstUtil::Game::DB_NAME, DatabaseCheck::WorkingTables()).empty()) {
        // The fresh copy holds no game yet; a play position into the old one would resume an empty world.
        LoadData = SaveData{};
        PlayerNotices::Post(PlayerNotices::eKind::DatabaseRepaired);
        return;
    }
    // Skipped after a forced reset, where the position kept with the working tables could
    // otherwise displace the new default one.
    if (playedBefore) {
        CommittedPosition::Reconcile();
    }
}

void DataManager::UpdateVersion() {
    // Only the pristine copy is replaced; the working database keeps every slot and flag.
    SqliteDatabase origin(ConstUtil::Game::ORIGIN_DB_NAME, true);
    LoadData.SaveDataVersion = SaveData::CURRENT_VERSION;
}

void DataManager::SaveCurrentData() {
    // One write of the file for both records.
    vz::PreferenceStore::Instance().SetStrings(
        {{SAVE_DATA_KEY, LoadData.ToJson().dump()},
         {SAVE_DATA_ON_DLC_KEY, LoadDataOnDLC.ToJson().dump()},
         {CommittedPosition::STAMP_KEY, std::to_string(PositionStamp)}});
}

void DataManager::PeekStoredLanguage(const std::filesystem::path& prefsFile) {
    LoadDataOnDLC = SaveDataOnDLC{};
    const auto stored = vz::PreferenceStore::Peek(prefsFile, SAVE_DATA_ON_DLC_KEY);
    // With exceptions off, broken text parses to a discarded value, which is not an object.
    // Missing, broken and non-object records thus all fall through to the device language.
    const nlohmann::json doc = stored ? nlohmann::json::parse(*stored, nullptr, false) : nlohmann::json();
    if (doc.is_object()) {
        LoadDataOnDLC = SaveDataOnDLC::FromJson(doc);
    } else if (DeviceIsChinese()) {
        LoadDataOnDLC.Language = "CH";
    }
}

void DataManager::ResetProcessState() {
    // Only memory is cleared; the stored preferences remain, and the next StartUp reads them
    // again.
    created = false;
    LoadData = SaveData{};
    LoadDataOnDLC = SaveDataOnDLC{};
    PositionStamp = 0;
    PlayerNotices::Reset();
}

bool DataManager::DeviceIsChinese() {
    return vz::DeviceInfo::IsChineseLanguage();
}
