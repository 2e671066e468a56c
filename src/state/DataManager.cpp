#include "state/DataManager.h"

#include "db/SqliteDatabase.h"
#include "engine/core/StateDump.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "state/ConstUtil.h"
#include "state/CurrentState.h"

void DataManager::Awake() {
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
    if (!store.HasKey(SAVE_DATA_KEY) || initializeGameData) {
        LoadData = SaveData{};
    } else {
        LoadData = GetObject<SaveData>(SAVE_DATA_KEY);
    }

    if (!store.HasKey(SAVE_DATA_ON_DLC_KEY) || initializeGameData) {
        LoadDataOnDLC = SaveDataOnDLC{};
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

    if (LoadData.SaveDataVersion < SaveData::CURRENT_VERSION || initializeGameData) {
        UpdateVersion();
    }
    SaveCurrentData();
    return false;
}

void DataManager::UpdateVersion() {
    // Only the pristine copy is replaced; the working database keeps every slot and flag.
    SqliteDatabase origin(ConstUtil::Game::ORIGIN_DB_NAME, true);
    LoadData.SaveDataVersion = SaveData::CURRENT_VERSION;
}

void DataManager::SaveCurrentData() {
    SetObject(SAVE_DATA_KEY, LoadData);
    SetObject(SAVE_DATA_ON_DLC_KEY, LoadDataOnDLC);
}

void DataManager::ResetProcessState() {
    created = false;
    LoadData = SaveData{};
    LoadDataOnDLC = SaveDataOnDLC{};
}

bool DataManager::DeviceIsChinese() {
    return vz::DeviceInfo::IsChineseLanguage();
}
