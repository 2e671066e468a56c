#pragma once
// Valid ID numbers (check digit included) of a player under age and of an adult.

namespace ptktest {

constexpr const char* TEEN_ID = "110105201206011236"; // born 1 June 2012
constexpr const char* ADULT_ID = "110105199003074560";

} // namespace ptktest
