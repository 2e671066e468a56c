#pragma once
// Which command codes, and which effect numbers of the two scene-effect commands, have run in this
// process: a scripted playthrough dumps it to show that the story exercises every command.
#include <map>
#include <set>
#include <string_view>

namespace EventCoverage {

/// Records that a node of command `code` with the parameter string `command` has run.
void Ran(int code, std::string_view command);

const std::set<int>& Commands();
/// Effect numbers that ran, of the scene effect (code 3) and of the second scene effect (code 21).
const std::set<int>& SceneEffects(int code);

} // namespace EventCoverage
