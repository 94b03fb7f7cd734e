#include "app/bind_areas.h"

#include "motors/burn_propellant.h"
#include "motors/burn_update.h"
#include "motors/design_hooks.h"
#include "startup/preset_hooks.h"
#include "ui/main/main_window.h"
#include "ui/main/services.h"
#include "ui/propulsion/burn_editor.h"

namespace tarvo {

void BindBurn(MainWindow &main) {
    BindBurnHooks();
    MainServices.BurnUpdate = BurnUpdate;
    // The data file reload and the units setting rebuild the Stress menu's captions.
    MainServices.UpdateMaterials = [] {
        if (BurnEditor *w = Burn())
            w->UpdateMaterials();
    };
    PresetHooks.BurnUpdate = [] { BurnUpdate(-2, 0, true, false); };
    // The propellant editor's results, handed over while the burn editor shows that propellant.
    DesignHooks.UpdateFuel = [](double temperature, double density, double molarMass, double k) {
        BurnUpdateFuel(temperature, density, molarMass, k, true);
    };
    BindWindow({"Burn", "mnPanelsBurn", [&main] { return new BurnEditor(&main); },
                [](PanelForm &w) { w.UnloadForm(); }});
}

} // namespace tarvo
