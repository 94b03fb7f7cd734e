// The frames of the main bodies in the scene: the GL transform from scene coordinates into a
// body's rotating frame and back, and geodetic points of a body sent to GL.
//
// Body-fixed axes: +z to the north pole, +y to latitude 0 longitude 0, +x to latitude 0
// longitude 90 degrees west, so x = -rho sin(lon), y = rho cos(lon). Latitudes and longitudes
// are radians, altitudes metres above the ellipsoid (TerrainMode not 0) or the sphere of the
// equatorial radius (TerrainMode 0). Bodies by code: BodyByCode (5 and 8 the Earth, 6 the Moon,
// 9..16 the planets and Pluto, anything else the Sun).
//
// Every function needs a current GL context; the transforms multiply onto the current matrix
// (the modelview), the caller pushes and pops around them.
#pragma once

#include "world/bodies.h"

#include <cstdint>

namespace tarvo {

// The spin angle with whole turns removed in double, keeping its sign (|result| < 2 pi), so that
// the single-precision angle handed to GL stays exact after years of simulated time.
double ReducedRotation(double radians);

// Translate to the body's position, turn by its tilt about x, then about y, then by its spin.
// Vertices in body-fixed coordinates then land where they belong in the scene.
void ApplyBodyFrame(const BodyRecord &body);
// inverse false: ApplyBodyFrame, the translation only with translate. inverse true: the reverse
// rotations (spin, tilt about x, tilt about y, each negated), then with translate the
// translation by minus the body's position; the renderer uses it to turn the camera into the
// rotating frame of a body.
void ApplyBodyRotation(const BodyRecord &body, bool translate, bool inverse);
void ApplyBodyRotationByCode(int32_t code, bool translate, bool inverse);

// CartesianToGeodetic on the body of the code; with sceneFrame (x, y, z) is a scene position,
// else body-fixed.
void BodyXYZToGeo(int32_t code, double &latitude, double &longitude, double &altitude, double x,
                  double y, double z, bool sceneFrame);
// GeodeticToCartesian on the body of the code; (false, true, true) gives the scene position.
void BodyGeoToXYZ(int32_t code, double latitude, double longitude, double altitude, double &x,
                  double &y, double &z, double &radius, bool moveOrigin, bool rotate,
                  bool addPosition);

// The body-fixed point of a geodetic position (shape by TerrainMode) into x, y, z and sent as
// glVertex3f; between glBegin and glEnd, under ApplyBodyFrame of the same body.
void BodyGeoVertex(const BodyRecord &body, double latitude, double longitude, double altitude,
                   double &x, double &y, double &z);
// The same, always on the sphere of the equatorial radius.
void BodyGeoVertexSphere(const BodyRecord &body, double latitude, double longitude, double altitude,
                         double &x, double &y, double &z);
// The same point as BodyGeoVertex, sent as glRasterPos3f.
void BodyGeoRasterPos(const BodyRecord &body, double latitude, double longitude, double altitude,
                      double &x, double &y, double &z);

} // namespace tarvo
