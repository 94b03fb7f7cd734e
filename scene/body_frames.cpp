/*
 * Turns a body's position, tilt and spin into transforms on the current GL matrix, and geodetic
 * points into coordinates sent to GL. Drawers first apply the body's frame, then send points in
 * body-fixed coordinates, which that matrix carries into the scene. The functions taking a code
 * look the body up and pass on to the same transform or to the geodesy conversions. Nothing is
 * kept here between calls; the matrix is the only state changed by the transforms.
 */
#include "scene/body_frames.h"

#include "world/geodesy.h"

#include <GL/gl.h>
#include <cmath>

namespace tarvo {

namespace {

constexpr double kTurn = 6.28318530717959;
constexpr double kRadiansPerDegree = 0.0174532925199433;

float Degrees(double radians) {
    return static_cast<float>(radians / kRadiansPerDegree);
}

} // namespace

// Truncation is toward zero, so the sign survives: 7 rad gives about 0.717 and -7 gives about
// -0.717.
double ReducedRotation(double radians) {
    return radians - std::trunc(radians / kTurn) * kTurn;
}

void ApplyBodyFrame(const BodyRecord &body) {
    ApplyBodyRotation(body, true, false);
}

void ApplyBodyRotation(const BodyRecord &body, bool translate, bool inverse) {
    const float spin = Degrees(ReducedRotation(body.RotationAngle));
    const float tiltX = Degrees(body.TiltX), tiltY = Degrees(body.TiltY);
    if (!inverse) {
        if (translate)
            glTranslatef(static_cast<float>(body.X), static_cast<float>(body.Y),
                         static_cast<float>(body.Z));
        // GL applies the last call to a vertex first: spin about the body's own axis, then tilt
        // about y, then about x, then the translation. Reordering these calls moves the pole.
        glRotatef(tiltX, 1, 0, 0);
        glRotatef(tiltY, 0, 1, 0);
        glRotatef(spin, 0, 0, 1);
        return;
    }
    glRotatef(-spin, 0, 0, 1);
    glRotatef(-tiltX, 1, 0, 0);
    glRotatef(-tiltY, 0, 1, 0);
    // Issued last, so it acts first: a scene point is made relative to the body's centre before it
    // is turned.
    if (translate)
        glTranslatef(static_cast<float>(-body.X), static_cast<float>(-body.Y),
                     static_cast<float>(-body.Z));
}

void ApplyBodyRotationByCode(int32_t code, bool translate, bool inverse) {
    ApplyBodyRotation(BodyByCode(code), translate, inverse);
}

void BodyXYZToGeo(int32_t code, double &latitude, double &longitude, double &altitude, double x,
                  double y, double z, bool sceneFrame) {
    CartesianToGeodetic(BodyByCode(code), latitude, longitude, altitude, x, y, z, sceneFrame);
}

void BodyGeoToXYZ(int32_t code, double latitude, double longitude, double altitude, double &x,
                  double &y, double &z, double &radius, bool moveOrigin, bool rotate,
                  bool addPosition) {
    GeodeticToCartesian(BodyByCode(code), latitude, longitude, altitude, x, y, z, radius,
                        moveOrigin, rotate, addPosition);
}

void BodyGeoVertex(const BodyRecord &body, double latitude, double longitude, double altitude,
                   double &x, double &y, double &z) {
    GeodeticToCartesian2(body, latitude, longitude, altitude, x, y, z);
    glVertex3f(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

void BodyGeoVertexSphere(const BodyRecord &body, double latitude, double longitude, double altitude,
                         double &x, double &y, double &z) {
    // PolarRadius and TerrainMode play no part here. At latitude 0, longitude 90 degrees east, the
    // point is (-r, 0, 0).
    const double r = body.EquatorialRadius + altitude;
    const double rho = r * std::cos(latitude);
    z = r * std::sin(latitude);
    x = -rho * std::sin(longitude);
    y = rho * std::cos(longitude);
    glVertex3f(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

void BodyGeoRasterPos(const BodyRecord &body, double latitude, double longitude, double altitude,
                      double &x, double &y, double &z) {
    GeodeticToCartesian2(body, latitude, longitude, altitude, x, y, z);
    // GL transforms this point at once with the current matrices; if it is clipped, bitmaps drawn
    // after it do not appear. Not allowed between glBegin and glEnd.
    glRasterPos3f(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

} // namespace tarvo
