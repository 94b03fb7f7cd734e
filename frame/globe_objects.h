// The second half of the globe pass: small bodies, labels of bodies, stars and places, ground
// stations and satellites; then either the Onboard camera's sensor overlays or the vehicle's
// surroundings (placemark, snapshot and saved-path labels, released and tracked objects,
// vectors, altimeter, compass, axes) and finally the vehicle and the selection. Like the first
// half it is one table of steps (step number, gate, drawer); the drawers are entries of
// ObjectDrawerTable so that tests can record the calls. An entry whose drawer is not built yet
// does nothing.
#pragma once

#include "common/hook_entries.h"
#include "frame/globe_pass.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarvo {

struct BodyRecord;

struct ObjectDrawers {
    // kind: 4 asteroids, 3 comets, 2 moons (the object kinds).
    std::function<void(int32_t kind, bool labels, bool orbits)> DrawSmallBodies;
    std::function<void(int32_t kind, int32_t index, double time, bool labels, bool orbit)>
        DrawSmallBody;
    std::function<void(const BodyRecord &body, const std::string &text, double latitude,
                       double longitude, double altitude)>
        DrawSurfaceLabel;
    std::function<void(const BodyRecord &body)> DrawPoleLabels;
    std::function<void(const BodyRecord &body, const std::array<double, 3> &centre,
                       bool wantPoint)>
        DrawGhostLabel;
    std::function<void(const BodyRecord &body, const BodyRecord &central, bool wantPoint)>
        DrawBodyLabel;
    std::function<void()> DrawStarLabels;
    std::function<void(int32_t index)> DrawStarLabel;
    std::function<void()> DrawAirports, DrawCities;
    std::function<void(bool labels)> DrawLocations, DrawRadioStations;
    std::function<void(int32_t index, bool labels)> DrawLocation, DrawRadioStation;
    // kind 7 a radio station, 8 a location.
    std::function<void(int32_t kind, int32_t index, bool labels)> DrawTargetLink;
    std::function<void(bool labels, bool orbits)> DrawSatellites;
    std::function<void(int32_t index, bool labels, bool orbit)> DrawSatellite;
    std::function<void()> DrawCrosshair;
    std::function<void(ViewData &view)> DrawDeviation, DrawFOVArea, DrawTimeStamp;
    std::function<void(int32_t frameBody)> DrawSnapshotLabels, DrawSavedPathLabels;
    std::function<void(int32_t index)> DrawReleasedObject;
    std::function<void(int32_t role)> DrawTrackedObject;
    std::function<void(BodyRecord &body)> DrawAltimeter, DrawAltimeterCircles, DrawCompass;
    // A line from the vehicle (the origin) by the offset.
    std::function<void(double x, double y, double z, int32_t colour)> DrawVector;
    std::function<void()> DrawMagneticVector;
    std::function<void(double x, double y, double z, double length, int32_t colour)> DrawAxes;
    std::function<void(const BodyRecord &body, bool poleLabels)> DrawBodyAxes;
    std::function<void(const std::string &text, double x, double y, double z, int32_t marker,
                       bool project)>
        DrawPointLabel;
    std::function<void(const std::string &text, double x, double y, double z, int32_t dx,
                       int32_t dy, int32_t marker, int32_t mode)>
        DrawText3D;
    std::function<void(double x, double y, double z, double cx, double cy, double cz,
                       int32_t colour)>
        DrawPlaneProjection;
    std::function<void(BodyRecord &body, bool ground, const std::string &format)>
        DrawSpacecraftLabel;
    std::function<void(double hx, double hy, double hz, double thrust, double throttle)>
        DrawSpacecraft;
    std::function<void(BodyRecord &body)> DrawSelection;
};

extern ObjectDrawers ObjectDrawerTable;
// Every entry of the table by name, for the walk over the bound program.
std::vector<HookEntry> HookEntries(const ObjectDrawers &t);
ObjectDrawers DefaultObjectDrawers();

struct ObjectPassState {
    ViewData &view;
    BodyRecord &body;
    int32_t first = 1;       // the first step to run
    bool launchRan = false;  // step 3 ran outside Onboard follow
};

struct ObjectStep {
    int32_t step;
    const char *what;
    bool (*gate)(const ObjectPassState &state);
    void (*draw)(ObjectPassState &state);
};

const std::vector<ObjectStep> &GlobeObjectSteps();

// The fraction of the Earth-Moon distance at which their barycentre lies from the Earth.
double BarycentreFraction();

// The name of a planet, the Moon or the Sun with its point marker (only when the body is far
// and wantPoint), and the orbit around central when it is the selected planet.
void DrawBodyLabel(const BodyRecord &body, const BodyRecord &central, bool wantPoint);
// The body's name and "'" at its position at the end of the estimated mission time; offset is
// the scene position of the body it orbits.
void DrawGhostLabel(const BodyRecord &body, const std::array<double, 3> &offset, bool wantPoint);

} // namespace tarvo
