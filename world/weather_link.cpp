#include "world/weather_link.h"

#include "common/errors.h"
#include "state/simulation.h"
#include "world/bodies.h"
#include "world/weather_grib.h"
#include "world/weather_grid.h"
#include "world/weather_host.h"
#include "world/weather_sampling.h"

namespace tarvo {

void ConnectWeatherModel() {
    WeatherModelLink.SampleAtVehicle = SampleWeatherModelAtVehicle;
    WeatherModelLink.LoadIfInUse = LoadWeatherModelIfInUse;
}

WeatherSampleResult SampleWeatherModelAtVehicle(int mode, double latitude, double longitude,
                                                double altitude, WeatherAtVehicle &sample) {
    if (GridRecordCount < 1)
        return WeatherSampleResult::NoGrid;
    try {
        if (!SampleWeatherAtVehicle(mode, latitude, longitude, altitude,
                                    RowAirTable(Earth.AtmosphereTable), sample))
            return WeatherSampleResult::TableNoWind;
    } catch (const Error &) {
        return WeatherSampleResult::NoGrid;
    }
    return WeatherSampleResult::Sampled;
}

void LoadWeatherModelIfInUse() {
    const int32_t tools = WeatherHost.RenderTools ? WeatherHost.RenderTools() : 0;
    if (AtmosphereMode != 0 || (tools & 0x2000))
        LoadAtmosphericModel(false, true);
}

} // namespace tarvo
