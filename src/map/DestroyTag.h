#pragma once

// The tag of every object that belongs to the shown map: the map clean-up removes them all with it.
inline constexpr const char* DESTROY_TAG = "destroy";
