/*
 * Draws the Earth's magnetic field as traced lines, as surfaces between neighbouring lines, and as
 * vectors on a sphere through the scene origin. Lines and surfaces start on the equator at fixed
 * heights and are followed both ways by TraceStep, with one WMMQuery carrying the position in and
 * the field out. They are compiled into a single display list kept in Earth.FieldList, while the
 * vectors are computed on every call.
 */
#include "scene/magnetic_field.h"

#include "render/gl_record.h"
#include "scene/body_frames.h"
#include "scene/instruments.h"
#include "startup/named_colours.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"
#include "world/bodies.h"

#include <GL/gl.h>

#include <cmath>

namespace tarvo {
namespace {

constexpr double kRadians = 0.0174532925199433;

// True when at least one bit of a combined mask is set, not only when all are.
bool Has(int32_t bit) {
    return (GravityField & bit) != 0;
}

WMMQuery Query(double longitude, double latitude, double height) {
    WMMQuery q{};
    q.Longitude = longitude;
    q.Latitude = latitude;
    q.Height = height;
    q.DecimalYear = MagneticDecimalYear();
    MagneticElements(&q);
    return q;
}

// A trace ends when it drops below height 0, steps over a pole or is given height -1 by TraceStep.
// NaN fails the comparisons too. Longitude is free to run past 180.
bool Valid(const WMMQuery &q) {
    return q.Height >= 0 && q.Latitude >= -90 && q.Latitude <= 90;
}

void Vertex(const WMMQuery &q) {
    double x = 0, y = 0, z = 0;
    BodyGeoVertexSphere(Earth, q.Latitude * kRadians, q.Longitude * kRadians, q.Height * 1000, x, y,
                        z);
    RecordVertex(x, y, z);
}

void DrawPlanes() {
    const double u = Has(FieldFlags::FieldDensity) ? 5 : 20;
    // Stopping at 180 - u lets the last strip close at 180: with u 20 there are 18 strips around,
    // from -180 to 160.
    for (double lambda = -180; lambda <= 180 - u; lambda += u)
        for (double h : MagneticStartHeights())
            for (double s : {-3.0, 3.0}) {
                RecBegin(GL_QUAD_STRIP);
                // The two edges of the strip are field lines u degrees apart, stepped together.
                WMMQuery q[2] = {Query(lambda, 0, h), Query(lambda + u, 0, h)};
                for (int i = 0; i <= 100; ++i) {
                    for (const WMMQuery &p : q) {
                        RecColour(static_cast<float>(0.5 - p.Latitude / 360),
                                  static_cast<float>(0.5 + p.Latitude / 360), 0.25f,
                                  static_cast<float>(p.F / 60000));
                        Vertex(p);
                    }
                    // A quad strip needs both vertices at each step, so it goes on until both
                    // edges have ended.
                    if (!Valid(q[0]) && !Valid(q[1]))
                        break;
                    TraceStep(q[0], s);
                    TraceStep(q[1], s);
                }
                RecEnd();
            }
}

void DrawLines() {
    const double u = Has(FieldFlags::FieldDensity) ? 30 : 60;
    const bool far = Has(FieldFlags::FieldDistance);
    for (double lambda = -180; lambda <= 180 - u; lambda += u)
        for (double h : MagneticStartHeights())
            for (double s : {-3.0, 3.0}) {
                RecBegin(GL_LINE_STRIP);
                WMMQuery q = Query(lambda, 0, h);
                for (int i = 0; i <= 100; ++i) {
                    // Green at the north pole, red at the south, an even mix at the equator.
                    // Without FieldDistance the alpha follows the strength and reaches 1 at F
                    // 5000.
                    RecColour(static_cast<float>(0.5 - q.Latitude / 180),
                              static_cast<float>(0.5 + q.Latitude / 180), 0,
                              far ? 1.0f : static_cast<float>(q.F / 5000));
                    Vertex(q);
                    // Tested after the vertex is recorded, so a line reaches through the surface
                    // instead of stopping a step above it.
                    if (!Valid(q))
                        break;
                    TraceStep(q, s);
                }
                RecEnd();
            }
}

void DrawVectors() {
    const double distance = Earth.Distance;
    if (!(distance < 2e8))
        return;
    const bool high = Has(FieldFlags::FieldDensity);
    const int32_t p = high ? 2 : 5;
    const double scale = GravityScale * 5 * (Has(FieldFlags::FieldDistance) ? 3 : 1);
    const double height = (distance - Earth.EquatorialRadius) / 1000;
    // Rows run from -85 to 85, or -88 to 88 when dense; the poles themselves are left out.
    for (int32_t phi = -90 + p; phi <= 90 - p; phi += p) {
        const int32_t step = VectorLongitudeStep(phi);
        for (int32_t lambda = -180; lambda <= 180 - p; lambda += step) {
            const WMMQuery q = Query(lambda, phi, height);
            // In the frame turned by lambda and phi, x is west, y up and z north, while the
            // field's Y is east and Z down.
            const double vx = -q.Y * scale, vy = -q.Z * scale, vz = q.X * scale;
            glPushMatrix();
            glRotatef(static_cast<float>(lambda), 0, 0, 1);
            glRotatef(static_cast<float>(phi), 1, 0, 0);
            glTranslatef(0, static_cast<float>(distance), 0);
            RecBegin(GL_LINES);
            RecColourLong(ColorMagneticVectorsN);
            RecVertex(vx, vy, vz);
            RecColourLong(ColorMagneticVectorsS);
            RecVertex(-vx, -vy, -vz);
            RecEnd();
            glPopMatrix();
        }
    }
}

} // namespace

const std::vector<double> &MagneticStartHeights() {
    static const std::vector<double> heights = [] {
        std::vector<double> h;
        double w = 0;
        // The bound is tested before the step, so the last height passes it: 667, 1556, 2741,
        // 4321, 6428, 9237, 12983, 17977.
        while (w <= 15000) {
            w = std::nearbyint((w + 500) * 4 / 3);
            h.push_back(w);
        }
        return h;
    }();
    return heights;
}

// DrawMagneticVector has the same formula written out; change both together, or the displays use
// different dates.
double MagneticDecimalYear() {
    return 2000 + (SimTime + LaunchTime) / 365.256366 / 86400;
}

// Refreshes the field at the query's position, then moves it |direction| degrees of arc along the
// field, or against it when direction is negative. Afterwards the position is new but X, Y, Z and
// F still belong to the old point.
void TraceStep(WMMQuery &q, double direction) {
    MagneticElements(&q);
    // Kilometres per degree of arc at the query's own radius, so that a traced line follows
    // the field above the surface too.
    const double k = (Earth.EquatorialRadius / 1000 + q.Height) * 6.28318530717959 / 360;
    // One divisor holds both strength and sign: X / f equals direction * X / F. A zero direction
    // gives an infinite or NaN f and ends the trace.
    const double f = q.F / direction;
    if (!(f != 0) || !std::isfinite(f)) {
        q.Height = -1; // no field to follow: the line ends here
        return;
    }
    q.Latitude += q.X / f;
    q.Longitude += q.Y / f;
    // Z points down, hence the minus. With a radius of 6378 km and height 667, k is about 123 km,
    // so a straight downward field with direction 3 lowers the height by about 369 km.
    q.Height -= q.Z / f * k;
}

// Widens the spacing as the meridians converge: the normal steps 5, 10 and 20 at latitudes 0, 60
// and 75 all span about 5 degrees of arc.
int32_t VectorLongitudeStep(double latitude) {
    const bool high = Has(FieldFlags::FieldDensity);
    const double a = std::abs(latitude);
    if (a < 50)
        return high ? 2 : 5;
    if (a < 70)
        return high ? 5 : 10;
    return high ? 10 : 20;
}

void DrawMagneticField() {
    constexpr int32_t any =
        FieldFlags::MagneticVectors | FieldFlags::MagneticLines | FieldFlags::MagneticPlanes;
    if (!Has(any))
        return;
    glPushMatrix();
    ApplyBodyFrame(Earth);
    if (Has(FieldFlags::MagneticLines | FieldFlags::MagneticPlanes)) {
        // The list keeps the flags and date of the moment it was built; a change shows only once
        // FieldList is 0 again.
        if (Earth.FieldList == 0) {
            const GLuint list = glGenLists(1);
            glNewList(list, GL_COMPILE);
            if (Has(FieldFlags::MagneticPlanes))
                DrawPlanes();
            if (Has(FieldFlags::MagneticLines))
                DrawLines();
            glEndList();
            Earth.FieldList = static_cast<int32_t>(list);
        }
        glCallList(static_cast<GLuint>(Earth.FieldList));
    }
    // Kept out of the list because the vectors depend on the current Earth.Distance; they still
    // need the body frame applied above.
    if (Has(FieldFlags::MagneticVectors))
        DrawVectors();
    glPopMatrix();
}

} // namespace tarvo
