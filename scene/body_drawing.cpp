#include "scene/body_drawing.h"

#include "render/body_textures.h"
#include "render/eye_depth.h"
#include "render/frame_record.h"
#include "scene/body_frames.h"
#include "state/simulation.h"
#include "state/views.h"
#include "world/geodesy.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>

namespace tarvo {

namespace {

constexpr double kRadiansPerDegree = 0.0174532925199433;
constexpr int32_t kWhite = -1;
constexpr double kFarSun = 1e11; // m in front of the eye beyond which the Sun is a plain disc

void Colour(int32_t colour) {
    glColor4ubv(reinterpret_cast<const GLubyte *>(&colour));
}

bool Textured(const BodyRecord &b) {
    return b.TileColumns > 0 && b.TileRows > 0 &&
           b.Tiles.size() >= static_cast<size_t>(b.TileColumns) * b.TileRows;
}

// One vertex of a tile at latitude phi and alpha (degrees); u, v the offsets inside the tile.
using TileVertex = void (*)(const BodyRecord &b, double phi, double alpha, double u, double v,
                            double w, double h, bool textured);

// The tiles of the body, each bound when textured, in strips of `step` degrees that end at the
// tile's edges.
void DrawTiles(const BodyRecord &b, int32_t step, TileVertex vertex) {
    const bool textured = Textured(b);
    const int32_t columns = textured ? b.TileColumns : b.TileColumns + 1;
    const int32_t rows = textured ? b.TileRows : b.TileRows + 1;
    const int32_t w = 360 / columns, h = 180 / rows;
    step = std::max(step, 1);
    for (int32_t j = 0; j < rows; ++j) {
        for (int32_t i = 0; i < columns; ++i) {
            if (textured)
                glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(b.Tiles[i * b.TileRows + j]));
            const int32_t west = -180 + i * w, east = west + w;
            const int32_t south = -90 + j * h, north = south + h;
            for (int32_t phi0 = south; phi0 < north; phi0 += step) {
                const int32_t phi1 = std::min(phi0 + step, north);
                glBegin(GL_QUAD_STRIP);
                for (int32_t alpha = west;; alpha += step) {
                    alpha = std::min(alpha, east);
                    vertex(b, phi0, alpha, alpha - west, phi0 - south, w, h, textured);
                    vertex(b, phi1, alpha, alpha - west, phi1 - south, w, h, textured);
                    if (alpha == east)
                        break;
                }
                glEnd();
            }
        }
    }
}

double AxisRatio(const BodyRecord &b) {
    return b.EquatorialRadius > 0 && b.PolarRadius > 0 ? b.PolarRadius / b.EquatorialRadius : 1;
}

void SphereVertex(const BodyRecord &b, double phi, double alpha, double u, double v, double w,
                  double h, bool textured) {
    double x, y, z;
    LocalVertical(phi * kRadiansPerDegree, alpha * kRadiansPerDegree, AxisRatio(b), x, y, z);
    glNormal3f(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    if (textured)
        glTexCoord2f(static_cast<float>(u / w - 0.5 / 8192),
                     static_cast<float>(v / h - 0.5 / 4096));
    const double a = b.EquatorialRadius;
    glVertex3f(static_cast<float>(a * x), static_cast<float>(a * y), static_cast<float>(a * z));
}

void FlatVertex(const BodyRecord &, double phi, double alpha, double u, double v, double w,
                double h, bool textured) {
    glNormal3f(0, 0, 1);
    if (textured)
        glTexCoord2f(static_cast<float>(u / w), static_cast<float>(v / h));
    glVertex3f(static_cast<float>(-alpha * kRadiansPerDegree),
               static_cast<float>(phi * kRadiansPerDegree), 0);
}

void DrawRingStrip(const BodyRecord &b, int32_t step) {
    glEnable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(b.RingTexture));
    glBegin(GL_QUAD_STRIP);
    glNormal3f(0, 0, 1);
    for (int32_t theta = 0; theta <= 360; theta += std::max(step, 1)) {
        const double s = std::sin(theta * kRadiansPerDegree),
                     c = std::cos(theta * kRadiansPerDegree);
        glTexCoord2f(1, 0);
        glVertex3f(static_cast<float>(s * b.InnerRing), static_cast<float>(c * b.InnerRing), 0);
        glTexCoord2f(0, 0);
        glVertex3f(static_cast<float>(s * b.OuterRing), static_cast<float>(c * b.OuterRing), 0);
    }
    glEnd();
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

// A new display list in `list`, compiled by `compile`; false when GL gives no list.
template <typename Compile> bool BuildList(int32_t &list, Compile compile) {
    if (list != 0)
        return true;
    const GLuint name = glGenLists(1);
    if (name == 0)
        return false;
    glNewList(name, GL_COMPILE);
    compile();
    glEndList();
    list = static_cast<int32_t>(name);
    return true;
}

} // namespace

void DrawBody(BodyRecord &body, int32_t step, int32_t colour, bool lit) {
    if (body.EquatorialRadius * 1000 < FrameDistance)
        return;
    const bool built = BuildList(body.BodyList, [&] {
        if (!Textured(body)) {
            glBindTexture(GL_TEXTURE_2D, 0);
            Colour(colour);
        }
        DrawTiles(body, step, SphereVertex);
        if (body.RingTexture != 0)
            DrawRingStrip(body, step);
    });
    if (!built)
        return;
    glPushMatrix();
    ApplyBodyFrame(body);
    glDisable(GL_BLEND);
    int32_t shown = kWhite;
    if (lit) {
        glEnable(GL_LIGHTING);
        glEnable(GL_TEXTURE_2D);
    } else if (-EyeDepth(0, 0, 0) >= kFarSun) {
        shown = colour; // far away the Sun is a disc of its colour
    } else {
        glEnable(GL_TEXTURE_2D);
    }
    Colour(shown);
    glCallList(static_cast<GLuint>(body.BodyList));
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glPopMatrix();
}

void DrawFlatMap(BodyRecord &body, int32_t step, int32_t colour) {
    const bool built = BuildList(body.FlatMapList, [&] {
        if (Textured(body)) {
            Colour(kWhite);
        } else {
            glBindTexture(GL_TEXTURE_2D, 0);
            Colour(colour);
        }
        DrawTiles(body, step, FlatVertex);
    });
    if (!built)
        return;
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glCallList(static_cast<GLuint>(body.FlatMapList));
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
}

namespace {

void MinorBodySphere(double radius) {
    for (int32_t phi = -90; phi <= 85; phi += 5) {
        glBegin(GL_QUAD_STRIP);
        for (int32_t alpha = -180; alpha <= 180; alpha += 5) {
            for (int32_t p : {phi, phi + 5}) {
                const double f = p * kRadiansPerDegree, a = alpha * kRadiansPerDegree;
                const double nx = std::sin(a) * std::cos(f), ny = std::cos(a) * std::cos(f),
                             nz = std::sin(f);
                glNormal3f(static_cast<float>(nx), static_cast<float>(ny), static_cast<float>(nz));
                glTexCoord2f(static_cast<float>((alpha + 180) / 360.0),
                             static_cast<float>((p + 90) / 180.0));
                glVertex3f(static_cast<float>(radius * nx), static_cast<float>(radius * ny),
                           static_cast<float>(radius * nz));
            }
        }
        glEnd();
    }
}

} // namespace

void DrawMinorBody(MinorBodyTexture &texture, const SmallBodyRecord &smallBody, int32_t colour) {
    if (smallBody.Reserved == 0 || smallBody.Radius * 1000 < FrameDistance)
        return;
    if (!BuildList(texture.List, [&] { MinorBodySphere(smallBody.Radius); }))
        return;
    const bool textures = (RenderTools & ToolFlags::PlanetTextures) != 0;
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
    if (textures && texture.Texture != 0) {
        Colour(kWhite);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture.Texture));
    } else {
        Colour(colour);
    }
    glPushMatrix();
    const double t = SimTime + LaunchTime;
    double x, y, z, r;
    KeplerPositionAtTime(smallBody, t, x, y, z, r);
    glTranslatef(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    glRotatef(static_cast<float>(MinorBodySpin(smallBody, t) / kRadiansPerDegree), 0, 0, 1);
    glCallList(static_cast<GLuint>(texture.List));
    glPopMatrix();
    if (textures)
        glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
}

double MinorBodySpin(const SmallBodyRecord &smallBody, double t) {
    return ReducedRotation(t * smallBody.MeanMotion);
}

} // namespace tarvo
