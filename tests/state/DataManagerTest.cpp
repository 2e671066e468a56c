#include "state/DataManager.h"
#include "db/DbTestEnv.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceInfo.h"
#include "state/ConstUtil.h"

#include <numeric>

using namespace dbtest;

namespace {

class DataManagerTest : public DbTestEnv {
protected:
    void SetUp() override {
        DbTestEnv::SetUp();
        vz::DeviceInfo::SetLanguageOverride("ja_JP");
        // The shipped pristine copy, and an older copy already in the data folder.
        MakeOriginAsset("CREATE TABLE Shipped (v INTEGER);");
        Sql(DataDb("OriginVirizavo.db"), "CREATE TABLE Stale (v INTEGER);");
        MakeWorkingAsset();
        Sql(DataDb("Virizavo.db"),
            std::string(DbSchema::WORKING_TABLES) + "CREATE TABLE Progress (v INTEGER);");
    }
    void TearDown() override {
        vz::DeviceInfo::ClearOverrides();
        DbTestEnv::TearDown();
    }
    nlohmann::json Stored(const std::string& key) { return nlohmann::json::parse(store->GetString(key)); }
    bool OriginRefreshed() {
        return Count(DataDb("OriginVirizavo.db"), "sqlite_master", "name = 'Shipped'") == 1;
    }
    bool WorkingTouched() { return Count(DataDb("Virizavo.db"), "sqlite_master", "name = 'Progress'") == 0; }
};

TEST_F(DataManagerTest, FirstStartWritesDefaultRecordsInStoredOrder) {
    EXPECT_FALSE(DataManager::StartUp(false, false));
    EXPECT_EQ(
        store->GetString("SaveData"),
        R"({"SaveDataVersion":9,"LastGameSection":0,"LastGameChapter":1,"LastMapTitle":"","LastMapId":109,)"
        R"("LastGridPositionX":5,"LastGridPositionY":5,"LastRotate":0,"LastShape":0,"LastMusic":-1,)"
        R"("IsInterlude":false,"LastElevatorState":0,"PlayerWalkSpeed":0.1})");
    nlohmann::json dlc = Stored("SaveDataOnDLC");
    EXPECT_EQ(dlc["Language"], "JP");
    ASSERT_EQ(dlc["DLC1"].size(), 50u);
    EXPECT_EQ(dlc["DLC1"][1], 1);
    auto episodes = dlc["DLC1"].get<std::vector<int>>();
    EXPECT_EQ(std::accumulate(episodes.begin(), episodes.end(), 0), 1);
    EXPECT_EQ(store->GetString("SaveDataOnDLC").rfind(R"({"SaveDataVersion":1,"DLC1":[0,1,0,)", 0), 0u);
    EXPECT_FALSE(OriginRefreshed()); // a new record is current already
}

TEST_F(DataManagerTest, LanguageOfANewRecordFollowsTheDeviceOrTheChineseFlag) {
    struct Case {
        const char* device;
        bool chinese;
        const char* language;
    };
    for (const Case c : {Case{"ja_JP", false, "JP"}, Case{"en_US", false, "JP"}, Case{"zh_TW", false, "CH"},
                         Case{"zh_CN", false, "CH"}, Case{"ja_JP", true, "CH"}}) {
        store->DeleteAll();
        DataManager::ResetProcessState();
        ASSERT_TRUE(vz::DeviceInfo::SetLanguageOverride(c.device));
        DataManager::StartUp(false, c.chinese);
        EXPECT_EQ(DataManager::LoadDataOnDLC.Language, c.language) << c.device;
    }
}

TEST_F(DataManagerTest, StoredLanguageSurvivesADeviceSwitchButNotTheChineseFlag) {
    DataManager::StartUp(false, false);
    DataManager::ResetProcessState();
    vz::DeviceInfo::SetLanguageOverride("zh_CN");
    DataManager::StartUp(false, false);
    EXPECT_EQ(DataManager::LoadDataOnDLC.Language, "JP");
    DataManager::ResetProcessState();
    DataManager::StartUp(false, true);
    EXPECT_EQ(Stored("SaveDataOnDLC")["Language"], "CH");
}

TEST_F(DataManagerTest, VersionEightUpgradeRefreshesOnlyThePristineCopy) {
    SaveData old;
    old.SaveDataVersion = 8;
    old.LastGameSection = 14;
    old.LastMapId = 203;
    old.LastMapTitle = "灯台";
    store->SetString("SaveData", old.ToJson().dump());

    DataManager::StartUp(false, false);
    EXPECT_TRUE(OriginRefreshed());
    EXPECT_FALSE(WorkingTouched());
    SaveData expected = old;
    expected.SaveDataVersion = 9;
    EXPECT_EQ(SaveData::FromJson(Stored("SaveData")), expected);
}

TEST_F(DataManagerTest, CurrentVersionTouchesNoDatabase) {
    SaveData current;
    current.LastGameSection = 3;
    store->SetString("SaveData", current.ToJson().dump());
    DataManager::StartUp(false, false);
    EXPECT_FALSE(OriginRefreshed());
    EXPECT_FALSE(fs::exists(DataDb("Virizavo.db.copying")));
    EXPECT_EQ(DataManager::LoadData.LastGameSection, 3);
}

TEST_F(DataManagerTest, InitializeGameDataResetsRecordsAndRefreshesEveryTime) {
    SaveData played;
    played.LastGameSection = 20;
    store->SetString("SaveData", played.ToJson().dump());
    DataManager::StartUp(true, false);
    EXPECT_EQ(DataManager::LoadData, SaveData{});
    EXPECT_TRUE(OriginRefreshed());

    Sql(DataDb("OriginVirizavo.db"), "DROP TABLE Shipped;");
    DataManager::ResetProcessState();
    DataManager::StartUp(true, false);
    EXPECT_TRUE(OriginRefreshed());
    EXPECT_FALSE(WorkingTouched());
}

TEST_F(DataManagerTest, SecondPersistentObjectLeavesTheFirstUntouched) {
    DataManager::StartUp(false, false);
    DataManager::LoadData.LastMapId = 301; // changed in play, not yet written
    std::string storedBefore = store->GetString("SaveData");

    EXPECT_TRUE(DataManager::StartUp(true, true));
    EXPECT_EQ(DataManager::LoadData.LastMapId, 301);
    EXPECT_EQ(DataManager::LoadDataOnDLC.Language, "JP");
    EXPECT_EQ(store->GetString("SaveData"), storedBefore);
}

TEST_F(DataManagerTest, BrokenStoredTextFallsBackToADefaultRecord) {
    store->SetString("SaveData", "{\"LastMapId\": 2");
    store->SetString("SaveDataOnDLC", "[1, 2]");
    vz::Log::Capture capture;
    DataManager::StartUp(false, false);
    EXPECT_TRUE(capture.Contains({"SaveData", "not a JSON object"}));
    EXPECT_EQ(DataManager::LoadData, SaveData{});
    EXPECT_EQ(DataManager::LoadDataOnDLC.Language, "JP");
    EXPECT_EQ(Stored("SaveData")["LastMapId"], 109);
}

TEST_F(DataManagerTest, ReadingKeepsDefaultsForMissingOrMistypedMembersAndIgnoresUnknownOnes) {
    auto d = SaveData::FromJson(nlohmann::json::parse(
        R"({"LastMapId": 5, "LastMusic": "loud", "Extra": 1, "PlayerWalkSpeed": 0.25, "IsInterlude": true})"));
    EXPECT_EQ(d.LastMapId, 5);
    EXPECT_EQ(d.LastMusic, -1);
    EXPECT_FLOAT_EQ(d.PlayerWalkSpeed, 0.25f);
    EXPECT_TRUE(d.IsInterlude);
    EXPECT_EQ(d.LastGridPositionX, 5);

    auto e = SaveDataOnDLC::FromJson(nlohmann::json::parse(R"({"DLC1": [0, 2, 1], "Language": "CH"})"));
    EXPECT_EQ(e.DLC1[1], 2);
    EXPECT_EQ(e.DLC1[2], 1);
    EXPECT_EQ(e.Language, "CH");

    SaveDataOnDLC full;
    full.DLC1[30] = 2;
    full.ChackEncyclopedia = true;
    EXPECT_EQ(SaveDataOnDLC::FromJson(nlohmann::json::parse(full.ToJson().dump())), full);
}

TEST_F(DataManagerTest, ProductConfigurationFillsTheProductConstants) {
    std::ofstream(root / "product.json")
        << R"({"appTitle": "Virizavo Test", "productMail": "mailto:a@example.com"})";
    auto config = ConstUtil::Game::LoadProductConfig(root / "product.json");
    EXPECT_EQ(config.appTitle, "Virizavo Test");
    EXPECT_EQ(config.productMail, "mailto:a@example.com");

    auto shipped = ConstUtil::Game::LoadProductConfig(fs::path(VZ_SOURCE_DIR) / "assets/config/product.json");
    EXPECT_EQ(shipped.appTitle, "Virizavo");
    EXPECT_EQ(shipped.productMail.rfind("mailto:", 0), 0u);
    EXPECT_FALSE(shipped.appArdMarketUrl.empty());
}

} // namespace
