// Scenario data that would make an event start itself again and again within one frame: the game
// stops it with one log line and goes on, in the real main scene.
#include "MainSceneTestEnv.h"

#include "db/SqliteDatabase.h"
#include "engine/core/Log.h"
#include "events/EventLoader.h"
#include "events/EventManager.h"
#include "state/ConstUtil.h"

#include <algorithm>

using namespace mainscene;

namespace {

TEST_F(MainSceneTest, AnEntryEventThatRestartsItselfWithinAFrameIsStoppedWithOneLine) {
    // Effect 5 is no map move at all; effect 4 moves onto the same map with no curtain.
    for (const char* move : {"5:109:4:4:0:-1", "4:109:4:4:0:-1"}) {
        SCOPED_TRACE(move);
        StartMain();
        Run(0.2);
        {
            SqliteDatabase db(ConstUtil::Game::DB_NAME);
            db.ExecuteNonQuery("DELETE FROM CurrentEvent WHERE eventId == -109;");
            db.ExecuteNonQuery("INSERT INTO CurrentEvent VALUES (null, -109, 109, 0, 4, ?, '');", {move});
        }
        EventManager* events = EventManager::Instance();
        events->DeleteEventNodeClass(-109);
        EventLoader::UpdateDBEvent(*events);
        vz::Log::Capture log;
        events->ExecuteNewEventNode(-109);
        Run(3);
        const auto lines = log.Lines();
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& l) { return l.find("restarted itself") != std::string::npos; }),
                  1);
        EXPECT_LT(lines.size(), 20u);
        EXPECT_EQ(events->state, EventManager::eStatus::Idle); // the player may walk on
        engine.world().Clear();
    }
}

} // namespace
