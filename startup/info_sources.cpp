/*
 * Loads Info.ini into InfoText and then looks up the page prefix of each object kind in it, so the
 * text must be in place before GetInfo is called.
 */
#include "startup/info_sources.h"

#include "common/files.h"
#include "common/settings_text.h"
#include "startup/startup.h"

namespace tarvo {

std::array<std::string, 14> InfoPages;

const char *const InfoPageKeys[12] = {"Planets",   "Moons",      "Comets",   "Asteroids",
                                      "Stars",     "Satellites", "Stations", "Locations",
                                      "Airspaces", "Airports",   "Seaports", "Cities"};

void LoadInfo() {
    InfoText = ReadAllText(DataFolder + "Info.ini");
    InfoPages.fill("");
    // Slot k takes key k - 1: InfoPages[1] belongs to "Planets" and InfoPages[12] to "Cities".
    for (int k = 1; k <= 12; ++k)
        InfoPages[k] = GetInfo(InfoPageKeys[k - 1]);
}

} // namespace tarvo
