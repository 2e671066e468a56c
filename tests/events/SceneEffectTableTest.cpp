// The numbers of the second scene-effect command's and the title call's tables: how long each effect holds the event, and the
// two vignettes. One row per effect, so a changed wait or strength fails naming its effect.
#include "engine/render/ImageEffect.h"
#include "events/EventTestWorld.h"

using eventtest::EventRow;

namespace {

class SceneEffectTable : public eventtest::EventTestWorld {
protected:
    /// The event continues to an elevator command after the effect; it has run when the state is 3.
    bool ContinuedPastEffect() const { return Elevator() == 3; }
    void Start(int code, const std::string& command) {
        events->SetElevatorState(0);
        BuildMap(EventRow(-109, 109, 0, code, command) + EventRow(-109, 109, 1, 31, "3"));
        events->ExecuteNewEventNode(-109);
    }
    void StartEffect(int effect) { Start(21, std::to_string(effect)); }
};

TEST_F(SceneEffectTable, EachEffectHoldsTheEventForItsWaits) {
    struct Row {
        int effect;
        double seconds; // the sum of the effect's waits
    };
    const Row rows[] = {
        {0, 1},    {1, 0},  {3, 1.5},  {4, 1.5}, {5, 1.5}, {6, 1.5},   {7, 4},    {8, 0},  {9, 15.5},
        {10, 4},   {11, 0}, {12, 0},   {13, 0},  {14, 0},  {15, 0},    {16, 0},   {17, 0}, {18, 0},
        {19, 3},   {20, 0}, {22, 0},   {23, 5},  {24, 2},  {25, 7},    {27, 0},   {28, 4}, {29, 0},
        {30, 0},   {31, 0}, {32, 0},   {33, 0},  {34, 8.25}, {35, 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("effect " + std::to_string(row.effect));
        StartEffect(row.effect);
        if (row.seconds > 0) {
            Run(row.seconds - 0.05);
            EXPECT_FALSE(ContinuedPastEffect()) << "continued before its waits were over";
            Run(0.1);
        } else {
            Run(0.02); // at most a frame
        }
        EXPECT_TRUE(ContinuedPastEffect()) << "still held after its waits";
        Run(2); // anything the effect does after continuing is over before the next row
    }
}

TEST_F(SceneEffectTable, EachTitleCallModeHoldsTheEventForItsWaits) {
    struct Row {
        int mode;
        double seconds;
    };
    // Outside an interlude; 0, 6, 7 and 11 hand the event to the menu, the credits or the title.
    for (const Row row : {Row{1, 0}, Row{2, 3}, Row{3, 2}, Row{4, 0}, Row{5, 0}, Row{8, 0}, Row{9, 3},
                          Row{10, 3}, Row{12, 3}}) {
        SCOPED_TRACE("title call mode " + std::to_string(row.mode));
        Start(16, std::to_string(row.mode) + ":2");
        if (row.seconds > 0) {
            Run(row.seconds - 0.05);
            EXPECT_FALSE(ContinuedPastEffect()) << "continued before its waits were over";
            Run(0.1);
        } else {
            Run(0.02);
        }
        EXPECT_TRUE(ContinuedPastEffect()) << "still held after its waits";
        Run(7);
    }
}

TEST_F(SceneEffectTable, VignettesHaveTheirStrengths) {
    vz::GameObject* camera = vz::GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    struct Row {
        int effect;
        bool on;
        float intensity;
        float blur;
    };
    for (const Row row : {Row{11, true, 0.7f, 0.8f}, Row{12, false, 0, 0}, Row{27, true, 0.42f, 0.48f}}) {
        SCOPED_TRACE("effect " + std::to_string(row.effect));
        StartEffect(row.effect);
        Run(0.02);
        const auto* effect = camera->GetComponent<vz::ImageEffect>();
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->enabled(), row.on);
        if (row.on) {
            EXPECT_FLOAT_EQ(effect->intensity, row.intensity);
            EXPECT_FLOAT_EQ(effect->blur, row.blur);
        }
    }
}

} // namespace
