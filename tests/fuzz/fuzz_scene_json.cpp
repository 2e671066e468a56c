// Scene, prefab and animation-controller JSON: any document is built (its components read their fields
// and wake up for one frame) or refused with a log line, never a crash.
#include "FuzzGame.h"

#include "engine/anim/AnimatorController.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Game();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto doc = nlohmann::json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded()) {
        return 0;
    }
    fuzz::FuzzGame& game = fuzz::Game();
    try {
        vz::AnimatorController::Parse(doc, "fuzz.json");
    } catch (const vz::SceneDataError&) {
    }
    vz::SceneLoader loader(game.engine.world());
    loader.InstantiatePrefab(doc, "fuzz.json", nullptr);
    loader.PopulateScene(doc, "fuzz.json", game.engine.world().ReplaceActiveScene("Fuzz"));
    game.engine.Step(1.0 / 60);
    game.Reset();
    return 0;
}
