/*
 * Enters the kit's UI component types in the engine's registry under string names and adds
 * PlaytimeDump to the state dump as "playtime". PTKLifecycle is not in the list, because
 * PlayTimeKit::init adds it directly by its type.
 */
#include "playtime/PlaytimeComponents.h"

#include "engine/core/StateDump.h"
#include "engine/scene/ComponentRegistry.h"
#include "playtime/AlertDialog.h"
#include "playtime/LimitTipDialog.h"
#include "playtime/PTKRoot.h"
#include "playtime/PlaytimeDump.h"
#include "playtime/RealNameDialog.h"
#include "playtime/SorvelRec.h"
#include "playtime/TestPTK.h"
#include "playtime/ToastView.h"

void RegisterPlaytimeComponents() {
    vz::ComponentRegistry::Register<PTKRoot>("PTKRoot");
    vz::ComponentRegistry::Register<LimitTipDialog>("LimitTipDialog");
    vz::ComponentRegistry::Register<RealNameDialog>("RealNameDialog");
    vz::ComponentRegistry::Register<AlertDialog>("AlertDialog");
    vz::ComponentRegistry::Register<ToastView>("ToastView");
    vz::ComponentRegistry::Register<SorvelRec>("SorvelRec");
    vz::ComponentRegistry::Register<TestPTK>("TestPTK");
    vz::StateDump::Register("playtime", PlaytimeDump);
}
