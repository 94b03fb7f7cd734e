#include "world/weather_hook.h"

namespace tarvo {

WeatherLink WeatherModelLink;

std::vector<HookEntry> HookEntries(const WeatherLink &t) {
    // clang-format off
    return {
        TARVO_HOOK(SampleAtVehicle),
        TARVO_HOOK(LoadIfInUse),
    };
    // clang-format on
}

} // namespace tarvo
