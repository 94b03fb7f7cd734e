// What the Data panel shows, before layout: the pair of bodies the values refer to and the
// derived values of one repaint. The painter computes the costly parts (orbit elements, the
// magnetic field, the camera's position) only when a shown row needs them; the text copy asks
// for everything.
#pragma once

#include "computation/wmm_query.h"

#include <cstdint>
#include <functional>
#include <string>

namespace tarvo {

struct BodyRecord;

// The field at a query; bound at start-up to the program's magnetic model. Empty, or an answer
// of 0, leaves the magnetic values at 0.
extern std::function<int32_t(WMMQuery *query)> DataMagneticElements;

// B, the body the values refer to, and T, the target body, from the main view's relative-to
// choice (below 5 the reference body).
struct DataPair {
    BodyRecord *b;
    BodyRecord *t;
};
DataPair DataPairFor(int32_t relativeTo, int32_t referenceBody);
DataPair ChooseDataPair();

// The rows' masks of DataTools that need the orbit elements, the magnetic query and of
// DataToolsExt the camera position.
constexpr int32_t DataOrbitRows = 0x700;
constexpr int32_t DataMagneticRow = 0x100000;
constexpr int32_t DataCameraRow = 0x40000;

struct DataNeeds {
    bool shared = true; // everything below the speed text and the elapsed time
    bool orbit = true, magnetic = true, camera = true;
};
// The needs of a layout (1 Compact, 2 Wide, 3 Large) and the row words.
DataNeeds DataNeedsFor(int32_t mode, int32_t tools, int32_t toolsExt);

struct DataValues {
    std::string speedText;
    double elapsed = 0;
    int32_t phase = 0, stages = 0;
    double frameRate = 0;
    // Orbit elements relative to B.
    double inclination = 0, node = 0, periapsisArg = 0, a = 0, meanAnomaly = 0, e = 0,
           meanMotion = 0, trueAnomaly = 0;
    double periapsis = 0, apoapsis = 0, period = 0;
    // Geodetic position over B; the camera's altitude over B.
    double latitude = 0, longitude = 0, altitude = 0, cameraAltitude = 0;
    bool automatic = false;
    double pitch = 0, deviation = 0, controlThrust = 0;
    double vo = 0, ve = 0, voFraction = 0, veFraction = 0, gravityRatio = 0;
    // Earth's field at the vehicle: degrees, degrees (down positive), nT.
    double declination = 0, magneticInclination = 0, intensity = 0;
    WMMQuery query{}; // as last handed to the model
    bool magneticAsked = false;
    double windDirection = 0;
    bool air = false, weather = false;
    double burnRate = 0, thrustForce = 0, throttle = 0, massUsed = 0, propellantLeft = 0;
    double energy = 0, deltaV2 = 0, accelTime = 0, decelTime = 0;
    double cameraYaw = 0, cameraElevation = 0, cameraRoll = 0; // radians
};

// Fills v for the pair; writes VerticalAngle (AxisZenithAngle) in the phases where the panel
// owns it.
void ComputeDataValues(DataValues &v, BodyRecord &b, BodyRecord &t, const DataNeeds &needs);

// The event text of the latest event: after its first double space up to the next one (whole:
// to the end).
std::string DataEventText(const std::string &eventName, bool whole);

} // namespace tarvo
