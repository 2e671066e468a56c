/*
 * Points the data folder at a temporary directory, records two events, then reads analytics.jsonl
 * back and parses each line on its own. The data folder is shared by the whole process, so it is
 * handed an empty path before the directory goes away.
 */
#include "engine/platform/Analytics.h"

#include "engine/platform/Paths.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cctype>

namespace vz {
namespace {

TEST(Analytics, AppendsOneJsonLinePerEvent) {
    test::TempDir dir;
    Paths::SetDataDir(dir.path());
    ASSERT_TRUE(Analytics::Record("TitleCall", {{"Chapter", 3}}));
    ASSERT_TRUE(Analytics::Record("ReturnTitle", {{"EPNo", 12}, {"note", "二"}}));

    std::istringstream lines(test::ReadText(dir / "analytics.jsonl"));
    std::vector<nlohmann::json> events;
    for (std::string line; std::getline(lines, line);) {
        events.push_back(nlohmann::json::parse(line));
    }
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["event"], "TitleCall");
    EXPECT_EQ(events[0]["values"], nlohmann::json({{"Chapter", 3}}));
    EXPECT_EQ(events[1]["values"], nlohmann::json({{"EPNo", 12}, {"note", "二"}}));
    // ISO-8601 in UTC: "2024-05-01T12:34:56Z".
    const std::string time = events[1]["time"];
    const std::string shape = "dddd-dd-ddTdd:dd:ddZ";
    bool iso = time.size() == shape.size();
    for (std::size_t i = 0; iso && i < shape.size(); ++i) {
        // A 'd' matches one digit and any other character matches itself. The cast matters because
        // isdigit is undefined for negative char values.
        iso = shape[i] == 'd' ? std::isdigit(static_cast<unsigned char>(time[i])) != 0 : time[i] == shape[i];
    }
    EXPECT_TRUE(iso) << time;
    Paths::SetDataDir({});
}

} // namespace
} // namespace vz
