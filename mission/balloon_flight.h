// The balloon flight prediction: a free balloon from the Setup window's launch site and time,
// rising at a fixed rate (or one of its free lift) to its burst altitude, floating there until
// the end of the mission time when one is given, then falling under its parachute, carried by
// the winds of the loaded weather model. The result replaces the loaded track (one point a
// minute, integrated in 6-second steps) with the placemarks "Launch", "Burst" and "Impact".
#pragma once

#include <string>

namespace tarvo {

// The readers of the Trajectory editor's balloon fields. The burst altitude (m) is at most
// 100 km and 32 km for an empty text; otherwise a text that gives 0 or below means a parachute
// descent from the launch point (descent true, the launch altitude returned).
double BalloonBurstAltitude(const std::string &text, double launchAltitude, bool &descent);
// The ascent rate (m/s) of a speed, or of a free lift when the text carries a mass unit;
// 5 m/s for 0 or below, within 0.5 .. 50.
double BalloonAscentRate(const std::string &text);
// The descent rate at sea level (m/s): 5 for 0 or below, within 0.5 .. 70.
double BalloonDescentRate(const std::string &text);
// The end of the float (J2000 s) of the Mission text, 0 for none, at most one year after launch.
double BalloonFloatEnd(const std::string &mission, double launchTime);

// The status note of a prediction cut off because the balloon never came down.
inline constexpr const char *kBalloonAloftNote =
    "Balloon still aloft a year after launch or float: prediction stopped";

// The status notes of a prediction at work and of one stopped by the user.
inline constexpr const char *kBalloonWorkingNote = "Predicting balloon flight, please wait \u2026";
inline constexpr const char *kBalloonStoppedNote = "Balloon flight prediction stopped";

// The status note of a prediction without a weather model for the launch time.
inline constexpr const char *kBalloonNoWeatherNote =
    "The balloon prediction needs a weather model for the launch time: none could be loaded";

// The prediction (MainServices.PredictBalloonFlight, the Trajectory editor's mode 0): nothing
// while the simulation runs or when no weather model can be had; otherwise the track, its files
// beside the preset (not in test mode), the Setup date, time and site, and a reset.
void PredictBalloonFlight();

} // namespace tarvo
