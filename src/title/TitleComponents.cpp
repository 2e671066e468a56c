#include "title/TitleComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "title/CreditPanel.h"

void RegisterTitleComponents() {
    vz::ComponentRegistry::Register<CreditPanel>("CreditPanel");
}
