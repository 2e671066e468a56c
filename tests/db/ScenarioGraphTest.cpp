// The story graph of the real scenario: the proceeds between sections, the entrances between maps.
#include "scenario/ScenarioGraph.h"
#include "scenario/MapFileCheck.h"
#include "scenario/ScenarioSource.h"

#include <gtest/gtest.h>

namespace {

TEST(ScenarioGraph, DrawsTheStorysProceedsEpisodesAndEntrances) {
    std::vector<std::string> errors;
    const scenario::Scenario story = scenario::LoadScenario(std::string(VZ_SOURCE_DIR) + "/scenario", errors);
    ASSERT_TRUE(errors.empty());
    const auto maps = scenario::CheckMapFiles(std::string(VZ_SOURCE_DIR) + "/assets/Levels", errors);
    const std::string dot = scenario::StoryGraph(story, maps.entrancesOfMap);
    for (const char* part : {
             "digraph story {",
             "s0 -> s1 [label=\"entry of 109\"];",          // the opening's proceed
             "s4 -> s5 [label=\"event 1007\"];",            // the lens: a map move into the next section
             "s10000 [label=\"EP1 (10000)\", style=bold];", // an episode start
             "s13000 [label=\"EP30 (13000)\", style=bold];",
             "m111 -> m113 [label=\"105\", color=darkgreen];", // the warehouse door to the street
         }) {
        EXPECT_NE(dot.find(part), std::string::npos) << part << "\n" << dot.substr(0, 2000);
    }
    EXPECT_EQ(dot.back(), '\n');
}

} // namespace
