/*
 * Changes the option words for tools, labels, data rows and map layers, then brings loaded data,
 * detection switches, display lists and option pages into line with them. ApplyBits computes the
 * new word for the setters that take bits and a mode. Later steps read the stored word again
 * instead of the argument, because a load that yields nothing can clear the bit just set. The
 * airspaces are shared by the Airways tool, the map layer and the detection switch, so code that
 * frees them must first see whether another of these still needs them.
 */
#include "frame/render_options.h"

#include "engine/catalogue_refs.h"
#include "engine/model_setters.h"
#include "frame/aux_views.h"
#include "frame/redraw.h"
#include "render/body_textures.h"
#include "render/render_hooks.h"
#include "startup/settings_keys.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"
#include "world/bodies.h"
#include "world/environment.h"
#include "world/ephemeris.h"
#include "world/weather_grid.h"

#include <array>
#include <functional>
#include <string>

namespace tarvo {

bool ToolsDownloading = false;

namespace {

// Runs a hook only when it is set, so a setter still completes when a panel or loader is not
// bound. A result of the hook is dropped; code that needs one tests the hook itself, as Ask and
// TerrainStep do.
template <class F, class... A> void Call(const F &f, A &&...args) {
    if (f)
        f(std::forward<A>(args)...);
}

// The detection and alert switches hold 255 for on, while other code here tests them against 0.
uint8_t Truth(bool on) {
    return on ? 255 : 0;
}

// While the simulation runs nothing is drawn from here. The -2 asks for a plain redraw with no
// view picked.
void RedrawWhenStopped() {
    if (RunState == 0)
        RedrawViews(-2);
}

void ToolsPage() {
    Call(RenderHooks.UpdateOptionsTools);
}
void SimulationPage() {
    Call(RenderHooks.UpdateOptionsSimulation);
}

// An unset hook counts as a refusal, so no download starts without an answer.
bool Ask(const std::string &question) {
    return RenderHooks.AskDownload && RenderHooks.AskDownload(question);
}

// Loads a catalogue the bit needs; when none is loaded after that, asks for the download. The
// guard covers the question too, since input delivered while it is open may call SetTools.
// Returns false and clears the bit when the catalogue is still empty.
bool EnsureCatalogue(int32_t bit, const std::function<int32_t()> &count,
                     const std::function<void()> &load, const std::function<void()> &download,
                     const char *question) {
    // The count is passed as a function because load and download change it: it is read afresh
    // before the load, after it and after the download.
    if (count() == 0)
        Call(load);
    if (count() == 0) {
        ToolsDownloading = true;
        if (Ask(question))
            Call(download);
        ToolsDownloading = false;
    }
    if (count() != 0)
        return true;
    // Clearing the bit keeps a tool from staying on with nothing to draw, and the page refresh
    // takes the tick back as well.
    RenderTools &= ~bit;
    ToolsPage();
    return false;
}

// Compares the tool bit, already updated by the caller, with TerrainMode. With the bit on, a mode
// below 2 loads the terrain and becomes 2. With the bit off, only mode 2 is undone; mode 1 stays
// as it is.
void TerrainStep() {
    const bool on = RenderTools & ToolFlags::Terrain;
    bool changed = false;
    if (on && TerrainMode < 2) {
        if (RenderHooks.LoadTerrain && RenderHooks.LoadTerrain()) {
            TerrainMode = 2;
            changed = true;
        } else {
            // A failed load leaves TerrainMode alone and takes the bit back, so the function ends
            // at the test of changed without resetting any lists.
            RenderTools &= ~ToolFlags::Terrain;
            ToolsPage();
        }
    } else if (!on && TerrainMode == 2) {
        TerrainMode = 0;
        Call(RenderHooks.FreeTerrain);
        changed = true;
    }
    if (!changed)
        return;
    SimulationPage();
    // Display lists belong to a GL context, so there is nothing to reset before the main view has
    // one.
    if (MainView.GLContext)
        Call(RenderHooks.ResetSceneLists);
    // The reset is limited to time 0, so switching terrain later does not throw away a simulation
    // that has advanced.
    if (SimTime == 0)
        Call(RenderHooks.ResetSimulation, std::array<int16_t, 9>{-1, -1, -1, -1, -1, -1, -1, 0, 0});
}

void AirwaysStep() {
    if (RenderTools & ToolFlags::Airways) {
        AirspaceDetection = 255;
        if (AirspaceCount == 0) {
            Call(RenderHooks.LoadAirspaces);
            if (AirspaceCount > 0) {
                Call(RenderHooks.RepaintGraphPanel);
            } else {
                RenderTools &= ~ToolFlags::Airways;
                ToolsPage();
            }
        }
    } else {
        AirspaceDetection = 0;
        if (AirspaceCount > 0) {
            Call(RenderHooks.FreeAirspaces);
            Call(RenderHooks.RepaintGraphPanel);
        }
    }
    SimulationPage();
}

// Here bits says which tools were touched, not which are on; the new state is in RenderTools. Each
// block therefore handles both switching on and switching off.
void ToolSideEffects(int32_t bits) {
    if (bits & ToolFlags::PlanetTextures)
        Call(RenderHooks.ReloadBodyTextures);
    if (bits & ToolFlags::Terrain)
        TerrainStep();
    if (bits & ToolFlags::Satellites) {
        if (RenderTools & ToolFlags::Satellites)
            EnsureCatalogue(
                ToolFlags::Satellites, [] { return SatelliteCount; }, RenderHooks.LoadSatellites,
                RenderHooks.DownloadSatellites,
                "No satellite database found. Download it from server?");
        // Read again after EnsureCatalogue, which may have cleared the bit: with no catalogue the
        // alert becomes 0, not 255.
        SatelliteAlert = Truth(RenderTools & ToolFlags::Satellites);
        SimulationPage();
    }
    if ((bits & ToolFlags::Asteroids) && (RenderTools & ToolFlags::Asteroids))
        EnsureCatalogue(
            ToolFlags::Asteroids, [] { return AsteroidCount; }, RenderHooks.LoadAsteroids,
            RenderHooks.DownloadAsteroids, "No asteroid database found. Download it from server?");
    if (bits & ToolFlags::Atmosphere) {
        if (RenderTools & ToolFlags::Atmosphere)
            EnsureCatalogue(
                ToolFlags::Atmosphere, [] { return GridRecordCount; }, RenderHooks.LoadWeatherGrid,
                RenderHooks.DownloadWeatherGrid,
                "No atmospheric model found. Download it from server?");
        // The grid is dropped only when neither the tool nor the simulation's atmosphere model
        // needs it. With AtmosphereMode at 3, for example, switching the tool off keeps the
        // records.
        if (AtmosphereMode == 0 && !(RenderTools & ToolFlags::Atmosphere) && GridRecordCount > 0)
            ClearAtmosphericModel();
    }
    constexpr int32_t smallBodies = ToolFlags::Asteroids | ToolFlags::Comets | ToolFlags::Moons;
    if (bits & smallBodies) {
        // One alert serves three tools, so the whole mask is tested. Switching off Asteroids while
        // Comets is on leaves it at 255.
        AsteroidAlert = Truth(RenderTools & smallBodies);
        SimulationPage();
    }
    if (bits & ToolFlags::Stations) {
        StationVisibility = Truth(RenderTools & ToolFlags::Stations);
        SimulationPage();
    }
    if ((bits & ToolFlags::Airways) && (Layers & MapFlags::Airspaces))
        AirwaysStep();
}

constexpr int32_t kAreaLayers =
    MapFlags::PopulatedAreas | MapFlags::LandLimits | MapFlags::SeaLimits;

void DropAtmosphereLists() {
    DeleteLists(Earth.LayerList);
    DeleteLists(Earth.LayerFlatList);
}

} // namespace

// With word 6 and bits 3, mode 1 gives 5, mode 0 gives 4 and any other mode gives 7. Bits 0
// returns the word unchanged in every mode.
int32_t ApplyBits(int32_t word, int32_t bits, int32_t mode) {
    if (mode == 1)
        return word ^ bits;
    if (mode == 0)
        return word & ~bits;
    return word | bits;
}

void SetTools(int32_t bits, int32_t mode) {
    if (ToolsDownloading && (bits & (ToolFlags::Satellites | ToolFlags::Asteroids)))
        return;
    const bool preset = bits == 0;
    if (preset) {
        if (mode == -1) {
            RenderTools = DefaultRenderTools;
            RenderToolsExt = DefaultRenderToolsExt;
            RenderToolsLabels = DefaultRenderToolsLabels;
        } else {
            // The mask keeps these four tools as they were; one that was off is not switched on.
            RenderTools &= ToolFlags::Terrain | ToolFlags::HiddenLines | ToolFlags::SmoothLines |
                           ToolFlags::PlanetTextures;
            RenderToolsExt &= ~(ToolFlagsExt::CompassGrid | ToolFlagsExt::AtmosphereGlow |
                                ToolFlagsExt::TrajectoryPlanets | ToolFlagsExt::AltimeterCircles);
            RenderToolsLabels = 0;
        }
    } else {
        RenderTools = ApplyBits(RenderTools, bits, mode);
        ToolSideEffects(bits);
    }

    // These windows are drawn whether or not the simulation runs; the block below is for the
    // stopped state only.
    DrawModelWindows();
    DrawGraph3DWindows();
    if (RunState == 0) {
        UpdateEnvironment();
        RedrawViews(-2);
        Call(RenderHooks.RefreshDataPanel);
    }

    // An explicit set or clear does not refresh the pages here; a toggle or a preset does.
    if (mode == 1 || preset) {
        if (RenderTools & ToolFlags::ScreenPageMask)
            Call(RenderHooks.UpdateOptionsScreen, false);
        if ((RenderTools & ToolFlags::ToolsPageMask) || preset)
            ToolsPage();
    }
}

void SetToolsExt(int32_t bits, int32_t mode) {
    if (bits == 0)
        return;
    RenderToolsExt = ApplyBits(RenderToolsExt, bits, mode);
    // Boundaries govern area detection only while at least one area layer is on; otherwise
    // AreaDetection keeps its value.
    if ((bits & ToolFlagsExt::Boundaries) && (Layers & kAreaLayers)) {
        AreaDetection = Truth(RenderToolsExt & ToolFlagsExt::Boundaries);
        SimulationPage();
    }
    RedrawWhenStopped();
    if (mode == 1)
        ToolsPage();
}

void SetToolLabels(int32_t bits, int32_t mode) {
    bool toggle = mode == 1;
    if (bits == 0) {
        RenderToolsLabels = mode == -1 ? LabelFlags::All : 0;
        // A preset may change many labels at once, so it refreshes the page as a toggle does.
        toggle = true;
    } else {
        RenderToolsLabels = ApplyBits(RenderToolsLabels, bits, mode);
    }
    RedrawWhenStopped();
    if (toggle)
        ToolsPage();
}

void SetDataRows(int32_t rows, int32_t rowsExt, int32_t mode) {
    // Only both words at 0 ask for a preset. With one of them 0, ApplyBits leaves that word as it
    // is and changes the other.
    if (rows == 0 && rowsExt == 0) {
        if (mode == 0) {
            DataTools = DataRowFlags::RowStage | DataRowFlags::RowTime;
            DataToolsExt = 0;
        } else if (mode == 1) {
            DataTools = DefaultDataTools;
            DataToolsExt = DefaultDataToolsExt;
        } else {
            // Sets the low 21 bits of DataTools and the low 19 of DataToolsExt.
            DataTools = 0x1FFFFF;
            DataToolsExt = 0x7FFFF;
        }
    } else {
        DataTools = ApplyBits(DataTools, rows, mode);
        DataToolsExt = ApplyBits(DataToolsExt, rowsExt, mode);
    }
    if (DataMode == 2)
        Call(RenderHooks.ResizeDataPanel);
}

void SetFieldFlags(int32_t flags) {
    if (flags != -1)
        GravityField = flags;
    // Runs for -1 too, so a caller can force the lists to be rebuilt without changing the word.
    DropAtmosphereLists();
    if (GravityField & (FieldFlags::MagneticLines | FieldFlags::MagneticPlanes))
        DeleteLists(Earth.FieldList);
    RedrawWhenStopped();
}

void SetLayerFlags(int32_t bits, int32_t mode, bool apply) {
    if (bits != 0)
        AtmosphereStyle = ApplyBits(AtmosphereStyle, bits, mode);
    // Without apply only the word changes, so several calls can be made and the lists dropped
    // once, by the last.
    if (!apply)
        return;
    DropAtmosphereLists();
    RedrawWhenStopped();
}

void SetMapFlags(int32_t bits, bool on, bool apply) {
    Layers = on ? Layers | bits : Layers & ~bits;
    if (!apply)
        return;
    if (bits & MapFlags::AirwaysAltitude)
        Call(RenderHooks.DropAirspaceLists);
    if (bits & MapFlags::LinesDefinition)
        Call(RenderHooks.ReloadBoundaries);

    // Three cases: layer off switches detection off, layer and tool both on switch it on, and
    // layer on with the tool off leaves it unchanged.
    if ((RenderTools & ToolFlags::Airways) || !(Layers & MapFlags::Airspaces)) {
        if (Layers & MapFlags::Airspaces) {
            AirspaceDetection = 255;
            SimulationPage();
            if (AirspaceCount == 0) {
                Call(RenderHooks.LoadAirspaces);
                if (AirspaceCount > 0)
                    Call(RenderHooks.RepaintGraphPanel);
            }
        } else {
            AirspaceDetection = 0;
            SimulationPage();
            // Only the display lists go; the airspaces stay loaded, so turning the layer on again
            // needs no new load.
            Call(RenderHooks.DropAirspaceLists);
        }
    }
    const bool boundaries = RenderToolsExt & ToolFlagsExt::Boundaries;
    // The same three cases as for the airspaces, with the Boundaries tool and any one of the area
    // layers.
    if (boundaries || !(Layers & kAreaLayers)) {
        AreaDetection = Truth(boundaries && (Layers & kAreaLayers));
        SimulationPage();
    }
    RedrawWhenStopped();
}

// The Airways tool draws the airspaces while their map layer is on: they stay loaded.
static bool AirspacesShown() {
    return (RenderTools & ToolFlags::Airways) && (Layers & MapFlags::Airspaces);
}

void SetAirspaceDisplay(bool on, bool redraw) {
    if ((AirspaceDetection != 0) == on)
        return;
    AirspaceDetection = Truth(on);
    if (on && AirspaceCount == 0) {
        Call(RenderHooks.LoadAirspaces);
        if (AirspaceCount == 0) {
            AirspaceDetection = 0;
            SimulationPage();
            return;
        }
    } else if (!on && AirspaceCount > 0 && !AirspacesShown()) {
        Call(RenderHooks.FreeAirspaces);
    }
    if (redraw)
        Call(RenderHooks.RepaintGraphPanel);
}

void SetAllSimulation(bool on, bool refresh) {
    SetSimulationFlags(on ? 0x1FFFFF : 0);
    if (on) {
        // Gravity is raised only from a lower mode. The ephemerides are updated before mode 4 is
        // set, and the environment after it, so that it is worked out under the new mode.
        if (GravityMode < 4) {
            UpdateEphemerides(true);
            GravityMode = 4;
            UpdateEnvironment();
        }
        if (TerrainMode < 2)
            SetTerrainMode(2, refresh);
        // An atmosphere model already chosen is kept; model 3 is only the choice when there was
        // none.
        if (AtmosphereMode == 0)
            SetAtmosphereModel(3, false, refresh);
        if (AirspaceCount == 0)
            Call(RenderHooks.LoadAirspaces);
    } else {
        GravityMode = 0;
        if (TerrainMode != 0)
            SetTerrainMode(0, refresh);
        if (AtmosphereMode != 0)
            SetAtmosphereModel(0, false, refresh);
        // Switching everything off must not take the airspaces from an Airways tool that is still
        // drawing them.
        if (AirspaceCount > 0 && !AirspacesShown())
            Call(RenderHooks.FreeAirspaces);
    }
    if (refresh)
        SimulationPage();
}

bool IsAnySimulation() {
    return GetSimulationFlags() != 0 || AtmosphereMode != 0 || TerrainMode != 0 || GravityMode != 0;
}

} // namespace tarvo
