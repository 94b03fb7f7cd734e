#include "render/selection.h"

#include "engine/catalogue_refs.h"
#include "engine/state.h"
#include "render/render_state.h"
#include "startup/names.h"
#include "world/bodies.h"
#include "world/ephemeris.h"
#include "world/geodesy.h"
#include "world/kepler.h"

namespace tarvo {

ObjectRef Selected;
ObjectRef LastSelected;

namespace {

bool IsBodyCode(int32_t code) {
    return code >= 5 && code <= 16 && code != 8;
}

} // namespace

namespace {

// The catalogue size of kinds 2 to 12; the star tracker, airport, seaport and city catalogues
// are not kept in this build (0).
int32_t CatalogueCount(int32_t kind) {
    switch (kind) {
    case ObjectMoon:
        return MoonCount;
    case ObjectComet:
        return CometCount;
    case ObjectAsteroid:
        return AsteroidCount;
    case ObjectSatellite:
        return SatelliteCount;
    case ObjectStation:
        return StationCount;
    case ObjectLocation:
        return LocationCount;
    case ObjectAirspace:
        return AirspaceCount;
    default:
        return 0;
    }
}

// The name of element index of a catalogue kind; null when there is none.
const std::string *CatalogueName(int32_t kind, int32_t index) {
    if (index < 0 || index >= CatalogueCount(kind))
        return nullptr;
    const auto i = static_cast<size_t>(index);
    switch (kind) {
    case ObjectMoon:
        return i < Moons.size() ? &Moons[i].Name : nullptr;
    case ObjectComet:
        return i < Comets.size() ? &Comets[i].Name : nullptr;
    case ObjectAsteroid:
        return i < Asteroids.size() ? &Asteroids[i].Name : nullptr;
    case ObjectSatellite:
        return i < Satellites.size() ? &Satellites[i].Name : nullptr;
    case ObjectStation:
        return i < Stations.size() ? &Stations[i].Name : nullptr;
    case ObjectLocation:
        return i < Locations.size() ? &Locations[i].Name : nullptr;
    case ObjectAirspace:
        return i < Airspaces.size() ? &Airspaces[i].Name : nullptr;
    default:
        return nullptr;
    }
}

} // namespace

bool ValidateObjectRef(ObjectRef &ref) {
    if (ref.Kind == ObjectPlanet || ref.Kind == ObjectGhost || ref.Kind == ObjectSpacecraft)
        return true;
    if (ref.Kind >= ObjectMoon && ref.Kind <= ObjectCity && ref.Index >= 0 &&
        ref.Index < CatalogueCount(ref.Kind))
        return true;
    ref = ObjectRef{};
    return false;
}

int32_t FindObject(int32_t kind, const std::string &name) {
    if (name.empty())
        return -1;
    if (kind == ObjectPlanet || kind == ObjectGhost) {
        for (int32_t code = 5; code <= 16; ++code) {
            if (!IsBodyCode(code))
                continue;
            std::string n = BodyName(code);
            if (kind == ObjectGhost)
                n += "'";
            if (n == name)
                return code;
        }
        return -1;
    }
    for (int32_t i = 0; i < CatalogueCount(kind); ++i)
        if (const std::string *n = CatalogueName(kind, i); n && *n == name)
            return i;
    return -1;
}

std::string GetObjectName(int32_t kind, int32_t index) {
    if ((kind == ObjectPlanet || kind == ObjectGhost) && IsBodyCode(index))
        return BodyName(index) + (kind == ObjectGhost ? "'" : "");
    if (kind == ObjectSpacecraft)
        return "Spacecraft";
    const std::string *n = CatalogueName(kind, index);
    return n ? *n : "";
}

bool GetObjectPosition(const ObjectRef &ref, double &x, double &y, double &z) {
    x = y = z = 0;
    const double t = SimTime + LaunchTime;
    const bool inCatalogue = ref.Index >= 0 && ref.Index < CatalogueCount(ref.Kind);
    const auto i = static_cast<size_t>(ref.Index);
    double r = 0;
    switch (ref.Kind) {
    case ObjectPlanet: {
        const BodyRecord &b = BodyByCode(ref.Index);
        x = b.X, y = b.Y, z = b.Z;
        return true;
    }
    case ObjectMoon:
    case ObjectComet:
    case ObjectAsteroid: {
        const std::vector<SmallBodyRecord> &list = ref.Kind == ObjectMoon    ? Moons
                                                   : ref.Kind == ObjectComet ? Comets
                                                                             : Asteroids;
        if (!inCatalogue || i >= list.size())
            return false;
        KeplerPositionAtTime(list[i], t, x, y, z, r);
        return true;
    }
    case ObjectSatellite:
        if (!inCatalogue || i >= Satellites.size())
            return false;
        SatellitePosition(Earth, Satellites[i], t, x, y, z, r);
        return true;
    case ObjectStation:
        if (!inCatalogue || i >= Stations.size())
            return false;
        PlacePositionOnEarth(Stations[i], x, y, z);
        return true;
    case ObjectLocation:
        if (!inCatalogue || i >= Locations.size())
            return false;
        ObjectPositionOnBody(Locations[i], x, y, z);
        return true;
    case ObjectAirspace: {
        if (!inCatalogue || i >= Airspaces.size())
            return false;
        const ZoneRecord &zone = Airspaces[i];
        const bool raised =
            (Layers & MapFlags::AirwaysAltitude) || (RenderTools & ToolFlags::Terrain);
        double axis = 0;
        GeodeticToCartesian(Earth, zone.LabelLatitude, zone.LabelLongitude,
                            raised ? zone.LabelAltitude : 0, x, y, z, axis, false, true, true);
        return true;
    }
    case ObjectGhost:
        BodyPositionCopy(ref.Index, x, y, z);
        return true;
    case ObjectSpacecraft:
        return true;
    default: // stars, airports, seaports and cities: no catalogue here
        return false;
    }
}

bool GetObjectBody(const ObjectRef &ref, int32_t &code) {
    const auto i = static_cast<size_t>(ref.Index);
    switch (ref.Kind) {
    case ObjectSatellite:
        if (ref.Index < 0 || ref.Index >= SatelliteCount || i >= Satellites.size())
            return false;
        code = CodeEarth; // a satellite farther out lies on no body
        return Satellites[i].SemiMajorAxis <= Earth.Diameter;
    case ObjectLocation:
        if (ref.Index < 0 || ref.Index >= LocationCount || i >= Locations.size())
            return false;
        code = Locations[i].Group;
        return true;
    case ObjectStation:
    case ObjectAirspace:
    case ObjectAirport:
    case ObjectSeaport:
    case ObjectCity:
        code = CodeEarth;
        return true;
    default:
        return false;
    }
}

} // namespace tarvo
