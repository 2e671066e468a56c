// Map files: any text must give either a grid whose every cell reads back or a reason, never a crash.
#include "engine/core/Log.h"
#include "map/TMXLoader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vz::Log::SetLevel(vz::Log::Level::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TMXLoader loader;
    const bool built = loader.Load("Levels/fuzz", text, size % 2 == 1);
    const Layer2D& layer = loader.GetLayer();
    if (built != loader.FailureReason().empty()) {
        std::abort(); // a result must say why it failed, and only when it failed
    }
    for (int y = 0; y < layer.Height(); ++y) {
        for (int x = 0; x < layer.Width(); ++x) {
            (void)layer.Get(x, y);
        }
    }
    return 0;
}
