// The Events tab: one three-box row per event whose Checked is the event's flag byte, and the
// "All events" row that sets one action for every event.
#include "engine/events.h"
#include "ui/controls/check_row.h"
#include "ui/controls/text_label.h"
#include "ui/settings/options_rows.h"
#include "ui/settings/options_window.h"

namespace tarvo {
namespace {

// Ties the three-box rows of the Events tab to the EventFlags bytes in both directions. A click in
// an event's row writes its boxes into that event's byte at once, and UpdateEvents copies the
// bytes back into the boxes, so the array holds the state and the rows mirror it. The "All events"
// row touches no byte itself but hands one action at a time to SetAllEvents. Controls are found
// again by tab and name, so building and refreshing must use the same names.
constexpr int32_t AllBoxes = 16; // every box shown, box 1 may take the cross

// The position in this table is the event's number less one: "LiftOff" in row 0 is EventKind 1,
// "StageEnginesOn" in row 1 is 2. A row put in the middle shifts the caption and flag of those
// after it unless EventKind shifts too. A list shorter than kEventCount still compiles and leaves
// empty rows at the end.
const EventRow Events[kEventCount] = {
    {"LiftOff", "The spaceship has lifted off the ground"},
    {"StageEnginesOn", "A stage has started the engines"},
    {"StageEnginesOff", "A stage has stopped the engines"},
    {"HoverEnginesOn", "The hover stage has started the engines"},
    {"HoverEnginesOff", "The hover stage has stopped the engines"},
    {"LastStageEnginesOff", "The last stage has stopped the engines"},
    {"SatelliteDeployed", "The satellite is deployed after burn out"},
    {"MoonTransfer", "The hover stage is deployed after burn out"},
    {"StageAbort", "The sequence is aborted after a stage burn out"},
    {"EarthSoundSpeed", "The Earth sound speed is reached"},
    {"EarthOrbitalSpeed", "The Earth orbital speed is reached"},
    {"EarthEscapeSpeed", "The Earth escape speed is reached"},
    {"MoonOrbitalSpeed", "The Moon orbital speed is reached"},
    {"MoonEscapeSpeed", "The Moon escape speed is reached"},
    {"MarsOrbitalSpeed", "The Mars orbital speed is reached"},
    {"MarsEscapeSpeed", "The Mars escape speed is reached"},
    {"Apogee", "The maximum altitude from the Earth is reached"},
    {"Perigee", "The minimum altitude from the Earth is reached"},
    {"Aposelene", "The maximum altitude from the Moon is reached"},
    {"Periselene", "The minimum altitude from the Moon is reached"},
    {"Apoapsis", "The maximum altitude from a planet or the Sun is reached"},
    {"Periapsis", "The minimum altitude from a planet or the Sun is reached"},
    {"ExitAtmosphere", "The spacecraft has exited the Earth atmosphere (100km of altitude)"},
    {"EnterAtmosphere", "The spacecraft has entered the Earth atmosphere (100km of altitude)"},
    {"ExitIonosphere", "The spacecraft has exited the Earth ionosphere (500km of altitude)"},
    {"EnterIonosphere", "The spacecraft has entered the Earth ionosphere (500km of altitude)"},
    {"EquidistantPoint", "The equidistant point between the Earth and the Moon is reached"},
    {"L1LagrangePoint", "The L-1 Lagrange point between the Earth and the Moon is reached"},
    {"MoonDistance", "The Moon orbital distance from the Earth is reached"},
    {"PlanetDistance", "The planet orbital distance from the Sun is reached"},
    {"PlanetApproach",
     "The spacecraft has entered the gravity influence zone of the the nearest planet"},
    {"PlanetProximity", "The spacecraft altitude from the nearest planet is less than one radius"},
    {"PlanetFaraway", "The spacecraft has exited the gravity influence zone of the nearest planet"},
    {"BrakingAltitude", "The spacecraft has reached the braking altitude"},
    {"StationAvailable", "A ground station or target has become available"},
    {"StationUnAvailable", "A ground station or target has become unavailable"},
    {"SatelliteProximity", "A satellite has entered the proximity zone"},
    {"SatelliteFaraway", "A satellite has exited the proximity zone"},
    {"AsteroidProximity", "An asteroid, a comet or a moon has entered the proximity zone"},
    {"AsteroidFaraway", "An asteroid, a comet or a moon has exited the proximity zone"},
    {"EnterAirspace", "The spacecraft has entered a reserved airspace, the land or water "
                      "boundaries of a country or a populated area"},
    {"ExitAirspace", "The spacecraft has exited a reserved airspace, the land or water "
                     "boundaries of a country or a populated area"},
    {"LinkError", "A link error with the external device control has occurred"},
};

// Takes the zero-based table row and passes over slot 0, so row 0 gives EventFlags[1] and the last
// row EventFlags[kEventCount]. The reference serves both the clicks that write and the refresh
// that reads.
uint8_t &FlagOf(size_t row) {
    return EventFlags[row + 1];
}

} // namespace

std::span<const EventRow> EventRows() {
    return Events;
}

void OptionsWindow::BuildEventsTab() {
    PictureBox *page = Page("Events");
    for (const char *name : {"LabelEvents1", "LabelEvents2"}) {
        auto *t = new Text(page, name);
        t->SetCaption("Pause Save Log");
        t->SetAlignment(1);
        t->SetToolTip(
            "Pause the simulation, save a snapshot or add a log entry when an event is triggered");
    }
    Check3 *all = AddCheck3(page, "EventsAll", "All events", "Select or unselect all the events");
    all->SetActive(AllBoxes);
    // Box 1 stands for two bits, EventPause and EventRec, so both are passed on; with one left
    // out, events could keep a bit the box no longer shows. Each case ends in a call whose last
    // argument is true, so that happens once per click.
    all->Click = [all](int16_t &item) {
        const int32_t c = all->Checked();
        switch (item) {
        case 1:
            SetAllEvents(c & EventPause, EventPause, false);
            SetAllEvents(c & EventRec, EventRec, true);
            break;
        case 2:
            SetAllEvents(c & EventSave, EventSave, true);
            break;
        case 3:
            SetAllEvents(c & EventLog, EventLog, true);
            break;
        default:
            break;
        }
    };
    for (size_t k = 0; k < std::size(Events); ++k) {
        Check3 *row = AddCheck3(page, Events[k].name, EventCaption(static_cast<EventKind>(k + 1)),
                                Events[k].tip);
        row->SetActive(AllBoxes);
        // The row and k are captured by value, since both change with the next turn of the loop.
        // The mask keeps the four low bits: a value of 21 would be stored as 5.
        row->Click = [row, k](int16_t &) { FlagOf(k) = static_cast<uint8_t>(row->Checked() & 15); };
    }
}

// Shows the flag bytes in their rows, passing over a row whose control is not found. The "All
// events" row is left as it stands.
void OptionsWindow::UpdateEvents(bool force) {
    if (SkipsUpdate(force))
        return;
    for (size_t k = 0; k < std::size(Events); ++k)
        if (Check3 *row = Control<Check3>("Events", Events[k].name))
            row->SetChecked(FlagOf(k));
}

// Replaces the caption BuildEventsTab gave both labels; the two name lists must stay alike, as a
// label not found is passed over.
void OptionsWindow::SetEventLabels(const std::string &caption) {
    for (const char *name : {"LabelEvents1", "LabelEvents2"})
        if (Text *t = Control<Text>("Events", name))
            t->SetCaption(caption);
}

} // namespace tarvo
