#include "scenario/EventTypes.h"

#include <array>

namespace scenario {

namespace {

constexpr std::array<const char*, EVENT_TYPE_COUNT> NAMES = {"Talk",
                                                             "Proceed",
                                                             "Move",
                                                             "SceneEffect",
                                                             "MapMoveAndSceneEffect",
                                                             "ChangePlayerImage",
                                                             "MoveCamera",
                                                             "ReturnCamera",
                                                             "LeaveCamera",
                                                             "Rotate",
                                                             "BalloonAnim",
                                                             "DeleteChr",
                                                             "WaitTime",
                                                             "CreateNewChr",
                                                             "MoveNoWait",
                                                             "SoundClip",
                                                             "TitleCall",
                                                             "ProceedAndEnter",
                                                             "MoveKeepFacing",
                                                             "MoveKeepFacingNoWait",
                                                             "ImmediatelyMove",
                                                             "SceneEffect2",
                                                             "IdleForNextTouch",
                                                             "SeriesMove",
                                                             "RelativeMoveNoWait",
                                                             "RelativeMoveKeepFacingNoWait",
                                                             "RelativeRotate",
                                                             "MotionAnim",
                                                             "ExtraMove",
                                                             "LayerSet",
                                                             "ChangeMapImageSet",
                                                             "ControlElevator",
                                                             "ViewDateText",
                                                             "ChangeMapTitleText",
                                                             "Choice"};

} // namespace

std::optional<int> EventTypeCode(const std::string& name) {
    for (int i = 0; i < EVENT_TYPE_COUNT; ++i) {
        if (name == NAMES[static_cast<size_t>(i)]) {
            return i;
        }
    }
    return std::nullopt;
}

std::string EventTypeName(int code) {
    if (code < 0 || code >= EVENT_TYPE_COUNT) {
        return {};
    }
    return NAMES[static_cast<size_t>(code)];
}

} // namespace scenario
