/*
 * Checks at start that the object has a Button and the operation name is known, then adds a
 * listener that forwards presses to StartManager::Call. A failed check logs an error and adds no
 * listener.
 */
#include "title/TitleButton.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "title/StartManager.h"

void TitleButton::Start() {
    auto* button = gameObject().GetComponent<vz::Button>();
    if (button == nullptr || !StartManager::IsOperation(operation)) {
        vz::Log::Error("{}: TitleButton needs a Button and a title operation, not \"{}\"",
                       gameObject().Path(), operation);
        return;
    }
    // Name and argument are copied, so later changes to the fields have no effect. The manager is
    // looked up at each press.
    button->AddListener([op = operation, arg = argument] {
        if (StartManager* title = StartManager::Instance()) {
            title->Call(op, arg);
        }
    });
}
