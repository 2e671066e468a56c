/*
 * Checks how locale names are parsed into language, script and region, and how device information
 * uses them. Overrides take the place of the system's answers until they are cleared; without them
 * the language comes from environment variables. Overrides and environment are shared by the whole
 * process, so the tests put both back.
 */
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/LocaleTag.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace vz {
namespace {

TEST(LocaleTag, ReadsSystemAndStandardNames) {
    struct Case {
        const char* name;
        const char* languageTag;
        const char* region;
        bool chinese;
    };
    // The codeset after '.' and the modifier after '@' are dropped. Chinese tags carry a script: a
    // given one is kept, as in zh-Hant-HK, otherwise the region decides, so TW gives Hant, and SG
    // or no region gives Hans. Other languages keep the bare language, and a region may be
    // numeric, as in es-419.
    const Case cases[] = {
        {"zh_CN.UTF-8", "zh-Hans", "CN", true},
        {"zh_TW", "zh-Hant", "TW", true},
        {"zh-Hant-HK", "zh-Hant", "HK", true},
        {"zh_SG.GB2312", "zh-Hans", "SG", true},
        {"zh", "zh-Hans", "", true},
        {"ZH-hans", "zh-Hans", "", true},
        {"ja_JP", "ja", "JP", false},
        {"ja", "ja", "", false},
        {"en_US.UTF-8", "en", "US", false},
        {"de_DE@euro", "de", "DE", false},
        {"es-419", "es", "419", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto tag = ParseLocaleTag(c.name);
        ASSERT_TRUE(tag);
        EXPECT_EQ(tag->LanguageTag(), c.languageTag);
        EXPECT_EQ(tag->region, c.region);
        EXPECT_EQ(tag->IsChinese(), c.chinese);
    }
    // "C" and "POSIX" name no language, with or without a codeset, and digits or a single letter
    // are not a language code.
    for (const char* none : {"", "C", "POSIX", "C.UTF-8", "1234", "x"}) {
        SCOPED_TRACE(none);
        EXPECT_EQ(ParseLocaleTag(none), std::nullopt);
    }
}

TEST(DeviceInfo, OverridesReplaceTheSystemAnswers) {
    ASSERT_TRUE(DeviceInfo::SetLanguageOverride("zh_TW"));
    EXPECT_EQ(DeviceInfo::Language(), "zh-Hant");
    // The language override brings its region along, until a region override takes precedence
    // below.
    EXPECT_EQ(DeviceInfo::Region(), "TW");
    EXPECT_TRUE(DeviceInfo::IsChineseLanguage());

    DeviceInfo::SetRegionOverride("CN");
    EXPECT_EQ(DeviceInfo::Region(), "CN");

    // An unreadable name is refused and leaves the earlier override in force.
    EXPECT_FALSE(DeviceInfo::SetLanguageOverride("??"));
    EXPECT_EQ(DeviceInfo::Language(), "zh-Hant");

    DeviceInfo::SetDeviceModelOverride("Test Phone");
    DeviceInfo::SetOperatingSystemOverride("TestOS 1");
    EXPECT_EQ(DeviceInfo::DeviceModel(), "Test Phone");
    EXPECT_EQ(DeviceInfo::OperatingSystem(), "TestOS 1");

    DeviceInfo::ClearOverrides();
    EXPECT_NE(DeviceInfo::DeviceModel(), "Test Phone");
    EXPECT_FALSE(DeviceInfo::OperatingSystem().empty());
}

TEST(DeviceInfo, SystemLanguageComesFromTheEnvironment) {
    const char* variables[] = {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"};
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    for (const char* v : variables) {
        const char* value = std::getenv(v);
        // The value is copied because later setenv and unsetenv calls may invalidate the pointer.
        // nullopt keeps an unset variable apart from an empty one.
        saved.emplace_back(v, value ? std::optional<std::string>(value) : std::nullopt);
        ::unsetenv(v);
    }
    // An override left in place would hide the environment from the checks below.
    DeviceInfo::ClearOverrides();

    ::setenv("LANG", "zh_CN.UTF-8", 1);
    EXPECT_TRUE(DeviceInfo::IsChineseLanguage());
    EXPECT_EQ(DeviceInfo::Region(), "CN");
    ::setenv("LANG", "ja_JP.UTF-8", 1);
    // The answer follows the new LANG without another clear, so the system language is not kept
    // from the first call.
    EXPECT_FALSE(DeviceInfo::IsChineseLanguage());
    EXPECT_EQ(DeviceInfo::Language(), "ja");

    for (const auto& [name, value] : saved) {
        if (value) {
            ::setenv(name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }
}

} // namespace
} // namespace vz
