#include "engine/platform/BrowserStorage.h"

#include <emscripten/emscripten.h>

namespace {
// The page (site/storage.js) mounted the folder and tells whether IndexedDB works; a failed copy
// (a full quota) is told to the player once, by the page.
// clang-format off
EM_JS(void, vz_persist_data, (), {
    if (typeof Module.vzPersist === 'function') Module.vzPersist();
});
// clang-format on
} // namespace

namespace vz::BrowserStorage {

void Persist() {
    vz_persist_data();
}

} // namespace vz::BrowserStorage
