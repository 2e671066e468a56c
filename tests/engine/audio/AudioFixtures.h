#pragma once
// The short tones the audio tests play.
#include <string>

namespace vz::test {

inline const std::string AUDIO_FIXTURES = std::string(VZ_SOURCE_DIR) + "/tests/engine/audio/fixtures/";

} // namespace vz::test
