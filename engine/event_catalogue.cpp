/*
 * Compares the state of the current step with remembered bytes, zones and armed flags, and raises
 * a text event when something has changed. The area checks watch stations, airspaces, borders,
 * satellites and small bodies; the flight checks watch apsides, air layers, speeds and changes of
 * the reference body; the last group reports engines, ascent end and ground contact. A watch byte
 * is 255 while inside or seen and 0 otherwise, so an event marks the change and not the state.
 * Some checks also act on the flight: an orbital speed can stop the engine, and a touchdown ends
 * the run.
 */
#include "engine/event_catalogue.h"

#include "common/display_settings.h"
#include "common/number_format.h"
#include "common/quantity_format.h"
#include "common/timespan_format.h"
#include "engine/catalogue_refs.h"
#include "engine/events.h"
#include "engine/frontend.h"
#include "engine/run_loop.h"
#include "engine/snapshots.h"
#include "state/environment.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "world/bodies.h"
#include "world/geodesy.h"
#include "world/kepler.h"
#include "world/ranges.h"

#include <algorithm>
#include <cmath>

namespace tarvo {

namespace {

constexpr double kBandTop = 30001.464; // m: top of the airspace and area band
constexpr double kAtmosphereTop = 100000;
constexpr double kIonosphereTop = 500000;

bool On(uint8_t flag) {
    return flag != 0;
}

uint8_t Flag(EventKind kind) {
    return EventFlag(kind);
}

void Raise(EventKind kind, const std::string &text, const std::string &detail = "") {
    AddEvent(text, detail, Flag(kind), 6);
}

std::string Speed(double v) {
    return FormatSpeed(v, NumberFormat);
}

std::string Length(double v) {
    return FormatLength(v, NumberFormat, false);
}

// Grows the list but does not shrink it. Old bytes stay, so known objects raise no second event,
// and new ones start at 0, outside. A negative count is stopped here, before it could become a
// huge size.
void Fit(std::vector<uint8_t> &bytes, int32_t count) {
    if (count > 0 && bytes.size() < size_t(count))
        bytes.resize(size_t(count), 0);
}

// ---- A. Detection.

void StationCheck() {
    // Zeroed before the return, so the count reads 0 with the detection off or the vehicle within
    // the equatorial radius. The seen bytes are left alone there, and no unavailable event is
    // raised.
    StationsInView = 0;
    if (!On(StationVisibility) || !(Earth.Distance > Earth.EquatorialRadius))
        return;
    // Shared by the station events of one call. If it ends above zero, CurrentSnapshot moves on by
    // one, however many places changed.
    int32_t counter = 0;
    // The choices stored below are negative, so the last one is dropped and made anew. A positive
    // target stays until a visible place replaces it.
    if (MissionTarget < 0)
        MissionTarget = 0;
    bool targetFound = false;
    double nearest = 0;
    const std::string altitude = Length(BodyAltitude(0));
    auto check = [&](const PlaceRecord &place, uint8_t &byte, int32_t target) {
        double range = 0, elevation = 0, x = 0, y = 0, z = 0;
        const bool seen = GeodeticToBodyXYZ(place, range, elevation, x, y, z, 0);
        const std::string detail = altitude + " " + Length(range);
        if (seen) {
            ++StationsInView;
            if (byte != 255) {
                byte = 255;
                AddEvent(place.Name + " available", detail, Flag(EventKind::StationAvailable), 6,
                         counter);
            }
            // With a target list the first visible entry wins; without one the nearest station
            // does. Ranges of 900, 700 and 800 km met in that order leave 900 with a list and 700
            // without.
            const bool better = TargetCount > 0 ? !targetFound : !targetFound || range < nearest;
            if (better) {
                MissionTarget = target;
                nearest = range;
                targetFound = true;
            }
        } else if (byte != 0) {
            byte = 0;
            AddEvent(place.Name + " unavailable", detail, Flag(EventKind::StationUnAvailable), 6,
                     counter);
        }
    };
    if (TargetCount > 0) {
        Fit(StationSeen, StationCount);
        Fit(LocationAvailable, LocationCount);
        // Entries count from 1 and the choice is stored as -k, so 0 is left to mean no target.
        for (int32_t k = 1; k <= TargetCount && size_t(k) < TargetList.size(); ++k) {
            const TargetEntry &t = TargetList[size_t(k)];
            // Kind 7 indexes the stations and kind 8 the locations, each with its own seen bytes.
            // A location is checked only when its group is one of the two Earth codes.
            if (t.Kind == 7 && t.Index >= 0 && t.Index < StationCount &&
                size_t(t.Index) < Stations.size())
                check(Stations[size_t(t.Index)], StationSeen[size_t(t.Index)], -k);
            else if (t.Kind == 8 && t.Index >= 0 && t.Index < LocationCount &&
                     size_t(t.Index) < Locations.size() &&
                     (Locations[size_t(t.Index)].Group == CodeEarth ||
                      Locations[size_t(t.Index)].Group == CodeEarthAlias))
                check(Locations[size_t(t.Index)], LocationAvailable[size_t(t.Index)], -k);
        }
    } else {
        const int32_t count = std::min<int32_t>(StationCount, int32_t(Stations.size()));
        Fit(StationSeen, count);
        int32_t first = 0, last = count - 1;
        // A network runs from its First to just before the First of the next: 10 and 25 give
        // stations 10 to 24. The last network runs to the end of the list, and a group that is not
        // above zero or not in the table means all stations.
        if (StationsGroup > 0 && size_t(StationsGroup) < StationNetworks.size()) {
            first = StationNetworks[size_t(StationsGroup)].First;
            if (size_t(StationsGroup) + 1 < StationNetworks.size())
                last = StationNetworks[size_t(StationsGroup) + 1].First - 1;
        }
        // Station 0 is stored as -1 and station 4 as -5. With a target list -1 means its first
        // entry instead, so a reader of MissionTarget must look at TargetCount too. Going
        // backwards, the higher index keeps the target when two ranges are equal.
        for (int32_t i = std::min(last, count - 1); i >= std::max(first, 0); --i)
            check(Stations[size_t(i)], StationSeen[size_t(i)], -1 - i);
    }
    if (counter > 0)
        ++CurrentSnapshot;
}

// The coordinates are computed whether or not the result is true. A vehicle standing on the ground
// counts as outside the band.
bool InBand(double &latitude, double &longitude, double &altitude) {
    CartesianToGeodetic(Earth, latitude, longitude, altitude, 0, 0, 0, true);
    return !On(OnGround) && altitude >= 0 && altitude <= kBandTop;
}

void AirspaceCheck(double latitude, double longitude, double altitude, bool inBand) {
    // Outside the band the bytes and the count keep their last values, unlike in AreaCheck, which
    // goes on with zeros.
    if (!On(AirspaceDetection) || !inBand)
        return;
    AirspaceInsideCount = 0;
    const int32_t count = std::min<int32_t>(AirspaceCount, int32_t(Airspaces.size()));
    Fit(AirspaceInside, count);
    for (int32_t i = 0; i < count; ++i) {
        const ZoneRecord &zone = Airspaces[size_t(i)];
        uint8_t &byte = AirspaceInside[size_t(i)];
        if (PointInZone3D(zone, latitude, longitude, altitude)) {
            ++AirspaceInsideCount;
            if (byte != 255) {
                byte = 255;
                Raise(EventKind::EnterAirspace, "Enter " + zone.Name);
            }
        } else if (byte != 0) {
            byte = 0;
            Raise(EventKind::ExitAirspace, "Exit " + zone.Name);
        }
    }
}

// Where outlines overlap, list order decides. The result is an index from 0, or -1 for none.
int32_t FirstZoneContaining(const std::vector<ZoneRecord> &zones, int32_t count, double latitude,
                            double longitude) {
    const int32_t n = std::min<int32_t>(count, int32_t(zones.size()));
    for (int32_t i = 0; i < n; ++i)
        if (PointInZone(zones[size_t(i)], latitude, longitude))
            return i;
    return -1;
}

// Decodes the one number that stands for land or sea: land index 0 is 1, sea index 0 is -1 and sea
// index 3 is -4, which ~ turns back into 3. Zero, or an index beyond the lists, gives an empty
// name.
std::string TerritoryName(int32_t territory) {
    if (territory > 0 && size_t(territory - 1) < LandLimits.size())
        return LandLimits[size_t(territory - 1)].Name + " territory";
    const int32_t sea = ~territory;
    if (territory < 0 && size_t(sea) < SeaLimits.size())
        return SeaLimits[size_t(sea)].Name + " waters";
    return "";
}

void AreaCheck(double latitude, double longitude, bool inBand) {
    if (!On(AreaDetection))
        return;
    // Zero means nowhere. These values stay zero out of the band, so climbing through its top
    // raises the exits below.
    int32_t territory = 0, populated = 0;
    if (inBand) {
        // Land goes first and the sea outlines are searched only when no land matches, so land
        // wins where the two overlap.
        const int32_t land = FirstZoneContaining(LandLimits, LandLimitCount, latitude, longitude);
        if (land >= 0) {
            territory = land + 1;
        } else {
            const int32_t sea = FirstZoneContaining(SeaLimits, SeaLimitCount, latitude, longitude);
            if (sea >= 0)
                territory = ~sea;
        }
        // Adding 1 turns the -1 of no match into 0 and index 0 into 1.
        populated =
            FirstZoneContaining(PopulatedAreas, PopulatedAreaCount, latitude, longitude) + 1;
    }
    // The boundary data cuts a country into several outlines at the 0 and 180 degree meridians:
    // passing from one outline into another of the same name is no border crossing.
    if (territory != CurrentTerritory) {
        const std::string was = TerritoryName(CurrentTerritory), now = TerritoryName(territory);
        if (was != now) {
            if (CurrentTerritory != 0)
                Raise(EventKind::ExitAirspace, "Exit " + was);
            if (territory != 0)
                Raise(EventKind::EnterAirspace, "Enter " + now);
        }
    }
    // Only the change between none and some counts: going from area 3 straight into area 7 raises
    // nothing.
    if ((InPopulatedArea == 0) != (populated == 0)) {
        if (InPopulatedArea != 0)
            Raise(EventKind::ExitAirspace, "Exit populated area");
        else
            Raise(EventKind::EnterAirspace, "Enter populated area");
    }
    // Stored after the comparisons, and also when no event was raised, so the next call starts
    // from the outline the vehicle is really in.
    CurrentTerritory = territory;
    InPopulatedArea = populated;
}

// One proximity list: the byte of each object, its events and the near count.
template <class Position>
void ProximityList(int32_t count, std::vector<uint8_t> &bytes, double distance, int32_t &near,
                   EventKind nearKind, EventKind farKind, bool backwards, Position position) {
    Fit(bytes, count);
    for (int32_t k = 0; k < count; ++k) {
        // Three objects are visited as 2, 1, 0 when backwards is set. This changes the order of
        // the events but not the count.
        const int32_t i = backwards ? count - 1 - k : k;
        std::string name;
        double x = 0, y = 0, z = 0;
        position(i, name, x, y, z);
        const double d = std::sqrt(x * x + y * y + z * z);
        uint8_t &byte = bytes[size_t(i)];
        // An object exactly at the limit counts as near.
        if (d > distance) {
            if (byte != 0) {
                byte = 0;
                Raise(farKind, name + " faraway");
            }
        } else {
            // Added to and not set, because several lists may share one count; the caller zeroes
            // it first.
            ++near;
            if (byte != 255) {
                byte = 255;
                Raise(nearKind, name + " proximity");
            }
        }
    }
}

// What one check with something near adds to an exposure sum: the step length with HiDefDetection
// on, a flat 1 without it. The end of the flight sets these sums against SimTime.
double ExposureStep() {
    return On(HiDefDetection) ? TimeStep : 1;
}

void SatelliteCheck() {
    if (!On(SatelliteAlert))
        return;
    SatelliteNearCount = 0;
    const double t = LaunchTime + SimTime;
    const int32_t count = std::min<int32_t>(SatelliteCount, int32_t(Satellites.size()));
    ProximityList(count, SatelliteNear, SatelliteDistance, SatelliteNearCount,
                  EventKind::SatelliteProximity, EventKind::SatelliteFaraway, false,
                  [t](int32_t i, std::string &name, double &x, double &y, double &z) {
                      double r = 0;
                      SatellitePosition(Earth, Satellites[size_t(i)], t, x, y, z, r);
                      name = Satellites[size_t(i)].Name;
                  });
    // Three satellites near at once add the same exposure as one.
    if (SatelliteNearCount > 0)
        SatelliteExposure += ExposureStep();
}

void SmallBodyCheck() {
    if (!On(AsteroidAlert))
        return;
    AsteroidNearCount = 0;
    const double t = LaunchTime + SimTime;
    // Builds the position function for one list. It refers to the list without copying it, which
    // works because the lists outlive the call.
    auto of = [t](const std::vector<SmallBodyRecord> &list) {
        return [t, &list](int32_t i, std::string &name, double &x, double &y, double &z) {
            double r = 0;
            KeplerPositionAtTime(list[size_t(i)], t, x, y, z, r);
            name = list[size_t(i)].Name;
        };
    };
    // Asteroids, comets and moons share the distance limit, the near count and the event kinds,
    // but each list has its own bytes, since their indices overlap.
    ProximityList(std::min<int32_t>(AsteroidCount, int32_t(Asteroids.size())), AsteroidNear,
                  AsteroidDistance, AsteroidNearCount, EventKind::AsteroidProximity,
                  EventKind::AsteroidFaraway, false, of(Asteroids));
    ProximityList(std::min<int32_t>(CometCount, int32_t(Comets.size())), CometNear,
                  AsteroidDistance, AsteroidNearCount, EventKind::AsteroidProximity,
                  EventKind::AsteroidFaraway, false, of(Comets));
    ProximityList(std::min<int32_t>(MoonCount, int32_t(Moons.size())), MoonNear, AsteroidDistance,
                  AsteroidNearCount, EventKind::AsteroidProximity, EventKind::AsteroidFaraway, true,
                  of(Moons));
    if (AsteroidNearCount > 0)
        AsteroidExposure += ExposureStep();
}

// ---- C. Statistics events.

bool ApsisAllowed(const BodyRecord &b) {
    // In the first step, or within 1 m of the ground height, a change of sign in the radial speed
    // does not mark an apsis.
    return SimTime > TimeStep && b.Altitude - GroundHeight > 1;
}

// Whether the radial speed of a body changed its sign over the step.
bool RadialTurn(const BodyRecord &b) {
    // Zero counts as non-negative, as in Apsis: -2 to 0 is a turn, 3 to 0 is not. The two must
    // agree, or EarthChecksDue would miss an apsis.
    return (b.RadialSpeed < 0) != (b.PreviousRadialSpeed < 0);
}

// Apsides of a body: apoapsis when its radial speed turns negative, periapsis when it turns
// non-negative. Returns 1 for an apoapsis, 2 for a periapsis, 0 for none.
int32_t Apsis(const BodyRecord &b, EventKind apo, EventKind peri) {
    if (!ApsisAllowed(b))
        return 0;
    if (b.RadialSpeed < 0 && b.PreviousRadialSpeed >= 0) {
        RaiseApoapsisEvent(b, Flag(apo));
        return 1;
    }
    if (b.RadialSpeed >= 0 && b.PreviousRadialSpeed < 0) {
        RaisePeriapsisEvent(b, Flag(peri));
        return 2;
    }
    return 0;
}

// Whether any of the Earth's checks below can raise its event this step. These run every step and
// almost every step none can: telling it takes no call (the checks make texts and may take a
// snapshot), and a step where one can runs them all in their order.
bool EarthChecksDue() {
    // Each term below mirrors a condition in EarthChecks. A check added or widened there needs its
    // term here, or its event is not raised on a step where nothing else is due.
    const double h = Earth.Altitude;
    // The sound speed term is a little wider than the check: at 340 m/s it is due from a hair
    // under 340, and the exact quotient in EarthChecks decides. Rounding in the product therefore
    // cannot hide the step.
    return (RadialTurn(Earth) && ApsisAllowed(Earth)) ||
           (InAtmosphere == 255 ? h > kAtmosphereTop : h < kAtmosphereTop) ||
           (InIonosphere == 255 ? h > kIonosphereTop : h < kIonosphereTop) ||
           (SoundSpeedArmed != 0 && SpeedOfSound > 0 &&
            !(Earth.SurfSpeed < SpeedOfSound * (1 - 1e-9))) ||
           (EquidistantArmed != 0 && (Earth.Distance > Moon.Distance) != (MoonEscapeArmed == 0));
}

[[gnu::noinline]] void EarthChecks() {
    // Apsis comes first in the condition, so it runs at each call. At the first apogee both
    // extremes restart from the present altitude, and the minimum then follows the orbit and not
    // the climb.
    if (Apsis(Earth, EventKind::Apogee, EventKind::Perigee) == 1 && FirstApogee != 0) {
        FirstApogee = 0;
        MaxAltitudeEarth = MinAltitudeEarth = Earth.Altitude;
    }
    // Texts are made only for an event that is raised: this runs every step.
    auto speed = [] { return Speed(Earth.RelSpeed); };
    // Both comparisons are strict, so at exactly 100000 m the byte keeps its value and nothing is
    // raised.
    if (InAtmosphere == 255 && Earth.Altitude > kAtmosphereTop) {
        InAtmosphere = 0;
        Raise(EventKind::ExitAtmosphere, "Exit atmosphere  " + speed());
    } else if (InAtmosphere != 255 && Earth.Altitude < kAtmosphereTop) {
        InAtmosphere = 255;
        Raise(EventKind::EnterAtmosphere, "Enter atmosphere  " + speed());
    }
    if (InIonosphere == 255 && Earth.Altitude > kIonosphereTop) {
        InIonosphere = 0;
        Raise(EventKind::ExitIonosphere, "Exit ionosphere  " + speed());
    } else if (InIonosphere != 255 && Earth.Altitude < kIonosphereTop) {
        InIonosphere = 255;
        Raise(EventKind::EnterIonosphere, "Enter ionosphere  " + speed());
    }
    if (SoundSpeedArmed != 0 && SpeedOfSound > 0 && Earth.SurfSpeed / SpeedOfSound >= 1) {
        SoundSpeedArmed = 0;
        Raise(EventKind::EarthSoundSpeed, "Sound speed  " + Speed(Earth.SurfSpeed));
    }
    // MoonEscapeArmed gives the direction. While it is armed the event waits for the Earth to be
    // farther than the Moon; once the escape has cleared it, the test turns round and waits for
    // the Earth not to be farther.
    if (EquidistantArmed != 0 && (Earth.Distance > Moon.Distance) != (MoonEscapeArmed == 0)) {
        EquidistantArmed = 0;
        Raise(EventKind::EquidistantPoint, "Equidistant  " + speed());
    }
}

[[gnu::noinline]] void MoonChecks() {
    // The counterpart of the first apogee: the first periselene restarts both Moon extremes.
    if (Apsis(Moon, EventKind::Aposelene, EventKind::Periselene) == 2 && FirstPeriselene != 0) {
        FirstPeriselene = 0;
        MaxAltitudeMoon = MinAltitudeMoon = Moon.Altitude;
    }
    // Turns round with MoonEscapeArmed as the equidistant test does: the Moon's gravity must be
    // the stronger before the escape, and must not be after it.
    if (L1Armed != 0 && (Moon.Gravity > Earth.Gravity) != (MoonEscapeArmed == 0)) {
        L1Armed = 0;
        Raise(EventKind::L1LagrangePoint, "L-1 Lagrange  " + Speed(Earth.RelSpeed));
    }
}

// A zero distance gives 0, which any speed reaches, so callers must test the distance themselves.
double CircularSpeed(const BodyRecord &b) {
    return b.Distance > 0 ? std::sqrt(b.GM / b.Distance) : 0;
}

// The parking cut-off after a Moon or Mars orbital speed.
void MoonParkCut() {
    if (MoonParkDelay == 0)
        return;
    Thrust = 0;
    EngineEvent = 2;
    // The sign is dropped and 604800 is taken off once, so -600, 600 and 605400 all give a delay
    // of 600.
    double delay = std::abs(MoonParkDelay);
    if (delay >= 604800)
        delay -= 604800;
    IgnitionTime = SimTime + delay;
}

// These run every step and almost every step decides nothing: the circular speed (a root) is
// taken only where a check is armed and the speed is not clearly below it, which is told without
// a division and without a call; the margin is far above the rounding of the products.
bool OrbitalChecksDue(const BodyRecord &b, uint8_t orbitArmed, uint8_t escapeArmed,
                      bool needsNearer, bool earth) {
    // With needsNearer the orbital speed counts only while the body is closer to the vehicle than
    // the Earth is.
    const bool orbitDue =
        orbitArmed != 0 && b.Distance > 0 && (!needsNearer || b.Distance < Earth.Distance);
    // For a body other than the Earth the escape waits until its orbital speed has been reached
    // and disarmed.
    const bool escapeDue = escapeArmed != 0 && b.Distance > 0 && (earth || orbitArmed == 0);
    if (!orbitDue && !escapeDue)
        return false;
    // The circular speed test, squared and multiplied out. With GM 3.986e14 and a distance of
    // 6.571e6 m, 7000 m/s gives 3.220e14 and is not due, while 7800 m/s gives 3.998e14 and is.
    // Escape speed is higher than circular speed, so one bound serves both checks.
    return !(b.RelSpeed * b.RelSpeed * b.Distance < b.GM * (1 - 1e-9));
}

[[gnu::noinline]] void OrbitalChecks(const BodyRecord &b, uint8_t &orbitArmed,
                                     uint8_t &escapeArmed, EventKind orbitKind,
                                     EventKind escapeKind, bool needsNearer, bool earth) {
    // Repeated here because the Mars call in PlanetChecks comes without the test that
    // EarthMoonGroup makes first.
    if (!OrbitalChecksDue(b, orbitArmed, escapeArmed, needsNearer, earth))
        return;
    const bool orbitDue =
        orbitArmed != 0 && b.Distance > 0 && (!needsNearer || b.Distance < Earth.Distance);
    const double circular = CircularSpeed(b);
    if (orbitDue && b.RelSpeed >= circular) {
        orbitArmed = 0;
        Raise(orbitKind, "Orbital speed  " + Speed(circular));
        if (earth && EarthParkDelay > 0) {
            // Engine stop for the parking orbit: EngineEvent 2 becomes the engines off text in
            // EngineEvents, and IgnitionTime holds the end of the wait.
            Thrust = 0;
            IgnitionTime = SimTime + EarthParkDelay;
            EngineEvent = 2;
        } else if (!earth) {
            MoonParkCut();
        }
    }
    const double escape = circular * 1.4142135623731;
    // Read again after the orbit event, which may just have cleared orbitArmed. With a circular
    // speed of 1600 m/s, an arrival at 2400 m/s also passes the escape speed of 2263 and raises
    // both events in one step.
    const bool orbitFirst = earth || orbitArmed == 0;
    if (orbitFirst && escapeArmed != 0 && b.Distance > 0 && b.RelSpeed >= escape) {
        escapeArmed = 0;
        // Arms the equidistant and L-1 events again for the way back. In the Moon call escapeArmed
        // is MoonEscapeArmed, cleared just above, so both tests now look for the opposite
        // crossing.
        if (!earth)
            EquidistantArmed = L1Armed = 255;
        Raise(escapeKind, "Escape speed  " + Speed(escape));
    }
}

[[gnu::noinline]] void RaiseMoonDistance() {
    MoonDistanceArmed = 0;
    Raise(EventKind::MoonDistance, "Moon distance  " + Speed(Earth.RelSpeed));
}

void EarthMoonGroup() {
    if (OrbitalChecksDue(Earth, EarthOrbitArmed, EarthEscapeArmed, false, true))
        OrbitalChecks(Earth, EarthOrbitArmed, EarthEscapeArmed, EventKind::EarthOrbitalSpeed,
                      EventKind::EarthEscapeSpeed, false, true);
    if (OrbitalChecksDue(Moon, MoonOrbitArmed, MoonEscapeArmed, true, false))
        OrbitalChecks(Moon, MoonOrbitArmed, MoonEscapeArmed, EventKind::MoonOrbitalSpeed,
                      EventKind::MoonEscapeSpeed, true, false);
    // A zero Moon.SunDistance holds the event back; otherwise any distance from the Earth would
    // exceed it.
    if (MoonDistanceArmed != 0 && Moon.SunDistance > 0 && Earth.Distance > Moon.SunDistance)
        RaiseMoonDistance();
}

// The planet whose orbit the vehicle crossed, by the new and the old orbit zone.
int32_t CrossedOrbit(int32_t zone, int32_t old) {
    // Going outwards the zones run 9, 10, 5, then 11 to 17, and up to 16 each bears the number of
    // the planet orbit that closes it on the outside. Entering zone 13 from 12 crosses orbit 12;
    // entering it from 14 crosses orbit 13. A jump over several zones reports one orbit, the edge
    // of the new zone on the side it came from.
    switch (zone) {
    case 9:
        return 9;
    case 10:
        return old == 9 ? 9 : 10;
    case 5:
        return old > 10 ? 5 : 10;
    case 11:
        return old > 10 ? 11 : 5;
    case 17:
        return 16;
    default:
        return zone >= 12 && zone <= 16 ? (old > zone - 1 ? zone : zone - 1) : 0;
    }
}

[[gnu::noinline]] void PlanetChecks() {
    if (OrbitZone != PreviousOrbitZone) {
        const int32_t crossed = CrossedOrbit(OrbitZone, PreviousOrbitZone);
        if (const BodyRecord *p = BodyOfCode(crossed))
            RaisePlanetDistanceEvent(*p, Flag(EventKind::PlanetDistance));
    }
    // The Earth and the Moon are left out because EarthChecks and MoonChecks follow their apsides
    // with event kinds of their own.
    if (ReferenceBody == CodeSun || (ReferenceBody >= 9 && ReferenceBody <= 16))
        Apsis(BodyByCode(ReferenceBody), EventKind::Apoapsis, EventKind::Periapsis);
    if (ReferenceBody == CodeMars)
        OrbitalChecks(Mars, MarsOrbitArmed, MarsEscapeArmed, EventKind::MarsOrbitalSpeed,
                      EventKind::MarsEscapeSpeed, true, false);
}

[[gnu::noinline]] void ApproachEvents() {
    const int32_t now = ReferenceBody, old = PreviousReferenceBody;
    // An approach names the new body and a faraway the old one. Sun to Mars gives a Mars approach,
    // Earth to Moon a Moon approach, and Moon to Earth a Moon faraway.
    if (now != old && (old == CodeSun || now == CodeMoon)) {
        AddEvent(std::string(BodyNameOf(now)) + " approach  " + Speed(BodySpeed(now, true)), "",
                 FlagsForBody(Flag(EventKind::PlanetApproach), now), 6);
    } else if (now != old && (now == CodeSun || old == CodeMoon)) {
        AddEvent(std::string(BodyNameOf(old)) + " faraway  " + Speed(BodySpeed(old, true)), "",
                 FlagsForBody(Flag(EventKind::PlanetFaraway), old), 6);
    }
    // Raised as the proximity begins; its end raises no event.
    if (Proximity != 0 && PreviousProximity == 0)
        AddEvent(std::string(BodyNameOf(now)) + " proximity  " + Speed(BodySpeed(now, true)), "",
                 FlagsForBody(Flag(EventKind::PlanetProximity), now), 6);
}

// The approach events only where the reference body or the proximity changed.
void ApproachChecks() {
    if (ReferenceBody != PreviousReferenceBody || (Proximity != 0 && PreviousProximity == 0))
        ApproachEvents();
}

// ---- F. The end of the flight.

bool EndOfFlight() {
    // Below 5 m/s is a landing, and exactly 5 is a crash. Both phases are negative, which
    // GroundContactEvents reads as a flight already ended.
    const bool landed = BodySpeed(0, false) < 5;
    FlightPhase = landed ? -1 : -2;
    Thrust = 0;
    Throttle = 0;
    if (SilentEnd == 0) {
        // The frame end adds the frame's time to RunRealTime; the text only looks ahead to it.
        const double real = RunRealTime + OpenFrameTime();
        std::string detail = DeltaVSummary() +
                             "\r\n\tSimulation=" + FormatDurationShort(real, false) + "  x" +
                             FormatPrefixed(real > 0 ? SimTime / real : 0, "0.00");
        if (On(SatelliteAlert))
            detail += "\r\n\tSatellite collision probability=" +
                      FormatProbability(SatelliteExposure, SimTime, true, false, "");
        if (On(AsteroidAlert))
            detail += "\r\n\tAsteroid collision probability=" +
                      FormatProbability(AsteroidExposure, SimTime, true, false, "");
        AddEvent(std::string(landed ? "Landed" : "Crashed") + " on " + BodyNameOf(ReferenceBody),
                 detail, 0, 6);
        // Comes after AddEvent, which may take a snapshot itself. Snapshots numbered beyond the
        // current one no longer count.
        if (SnapshotCount > CurrentSnapshot)
            SnapshotCount = CurrentSnapshot;
    }
    RunState = 0;
    return false;
}

} // namespace

// With all watches back at outside, the next check raises anew the events of whatever the vehicle
// is in or sees. The satellite and small-body bytes are not touched. The max keeps a negative
// count from becoming a huge size.
void ClearAreaWatchState() {
    StationSeen.assign(size_t(std::max(StationCount, 0)), 0);
    LocationAvailable.assign(size_t(std::max(LocationCount, 0)), 0);
    AirspaceInside.assign(size_t(std::max(AirspaceCount, 0)), 0);
    CurrentTerritory = 0;
    InPopulatedArea = 0;
}

void RunAreaChecks() {
    StationCheck();
    double latitude = 0, longitude = 0, altitude = 0;
    // The geodetic conversion is made only when a detection that uses it is on. Otherwise the
    // zeros passed below are not read, as both checks return at once.
    const bool band =
        (On(AirspaceDetection) || On(AreaDetection)) && InBand(latitude, longitude, altitude);
    AirspaceCheck(latitude, longitude, altitude, band);
    AreaCheck(latitude, longitude, band);
    SatelliteCheck();
    SmallBodyCheck();
}

// Takes the position from the launch coordinates and not from the Earth's state. Satellites and
// small bodies are left out, so a replay adds nothing to the exposure sums.
void RunReplayAreaChecks() {
    StationCheck();
    const bool band = LaunchAltitude >= 0 && LaunchAltitude <= kBandTop;
    AirspaceCheck(LaunchLatitude, LaunchLongitude, LaunchAltitude, band);
    AreaCheck(LaunchLatitude, LaunchLongitude, band);
}

void UpdateStatistics() {
    const double h = Earth.Altitude;
    // A new maximum pulls the minimum up with it, so the minimum is the lowest value since the
    // last peak: altitudes 100, 300, 250, 280 leave 300 and 250, and a later 400 sets both to 400.
    if (h > MaxAltitudeEarth) {
        MaxAltitudeEarth = h;
        MinAltitudeEarth = h;
    } else if (h < MinAltitudeEarth) {
        MinAltitudeEarth = h;
    }
    const double m = Moon.Altitude;
    // The other way round for the Moon: a new minimum restarts the maximum, which then is the
    // highest altitude since the closest point.
    if (m < MinAltitudeMoon) {
        MinAltitudeMoon = m;
        MaxAltitudeMoon = m;
    } else if (m > MaxAltitudeMoon) {
        MaxAltitudeMoon = m;
    }
    const double v = Earth.RelSpeed;
    if (v > MaxSpeedEarth) {
        MaxSpeedEarth = v;
        MinSpeedEarth = v;
    } else if (v < MinSpeedEarth) {
        MinSpeedEarth = v;
    }
    MaxAcceleration = std::max(MaxAcceleration, ShipAcceleration);
}

void FlightStatisticsEvents() {
    if (ReferenceBody == CodeEarth) {
        if (EarthChecksDue())
            EarthChecks();
    }
    else if (ReferenceBody == CodeMoon)
        MoonChecks();
    // Runs after the checks above, so an equidistant or L-1 event armed by a Moon escape here is
    // first tested in a later call.
    if (ReferenceBody == CodeEarth || ReferenceBody == CodeMoon)
        EarthMoonGroup();
    if (GravityMode == 4)
        PlanetChecks();
    ApproachChecks();
}

namespace {

[[gnu::noinline]] void EngineEventTexts() {
    const uint8_t event = EngineEvent;
    // Cleared once copied, so one engine change gives at most one text. Stage 0 matches no branch
    // and stays silent.
    EngineEvent = 0;
    const std::string stage = "Stage " + std::to_string(StageNumber);
    if (event == 1) {
        if (CurrentStage == 1)
            Raise(EventKind::HoverEnginesOn, "Hover engines on");
        else if (CurrentStage >= 2)
            Raise(EventKind::StageEnginesOn, stage + " engines on");
    } else if (event == 2) {
        if (CurrentStage == 1)
            Raise(EventKind::HoverEnginesOff, "Hover engines off");
        else if (CurrentStage == 2)
            AddEvent(stage + " engines off", "", Flag(EventKind::StageEnginesOff),
                     Flag(EventKind::LastStageEnginesOff));
        else if (CurrentStage > 2)
            Raise(EventKind::StageEnginesOff, stage + " engines off");
    }
}

[[gnu::noinline]] void AscentEndTexts() {
    AscentEnded = 0;

    // The stage tells how the ascent ended: 0 is a deployment, 1 a Moon transfer or a braking
    // altitude by the flight phase, and anything else an abort.
    if (CurrentStage == 0) {
        Raise(EventKind::SatelliteDeployed, "Satellite deployed", DeltaVSummary());
    } else if (CurrentStage == 1) {
        if (FlightPhase == 5)
            Raise(EventKind::MoonTransfer, "Moon transfer", DeltaVSummary());
        else
            Raise(EventKind::BrakingAltitude, "Braking altitude");
    } else {
        const std::string where =
            AbortStageNumber != 0 ? "stage " + std::to_string(StageNumber) : std::string("launch");
        Raise(EventKind::StageAbort, "Aborted on " + where, DeltaVSummary());
    }
    // Cleared last, so the summaries above are made while DragLoss still holds the loss of the
    // ascent.
    DragLoss = 0;
}

// Returns false when the run must stop. Off the ground, a surface contact overwrites a pending
// lift-off with a touchdown. Both flags are cleared before acting, so a contact is handled once.
[[gnu::noinline]] bool GroundContactEvents() {
    if (SurfaceContact != 0) {
        // A vehicle still held on the pad has not left the ground: no touchdown for it.
        if (!On(OnGround))
            GroundContact = 1;
        SurfaceContact = 0;
    }
    const uint8_t contact = GroundContact;
    GroundContact = 0;
    if (contact == 2) {
        Raise(EventKind::LiftOff, "Lift off", "DeltaV=" + Speed(DeltaVTotal));
        return true;
    }
    if (contact != 1)
        return true;
    // The flight has already ended, so the run stops without a second landing or crash text.
    if (FlightPhase < 0) {
        RunState = 0;
        return false;
    }
    return EndOfFlight();
}

} // namespace

// The engine, ascent and contact events run every step and almost never have anything to do:
// the test takes no call of the parts that make the texts.
void EngineEvents() {
    if (EngineEvent != 0)
        EngineEventTexts();
}

void AscentEndEvents() {
    if (AscentEnded != 0)
        AscentEndTexts();
}

bool GroundContactCheck() {
    if (SurfaceContact == 0 && GroundContact == 0)
        return true;
    return GroundContactEvents();
}

} // namespace tarvo
