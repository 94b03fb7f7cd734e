// Body spheres and the flat map: the geometry read back through GL feedback (shape, tiles that
// cover the map, the ring, the kept list) and real pictures in the window (the lit side, a
// quadrant texture seen from above 0 N 0 E, the far Sun, the flat map's orientation).
#include "scene_gl.h"

#include "frame/redraw.h"
#include "render/body_textures.h"
#include "scene/body_drawing.h"
#include "scene/stars.h"
#include "startup/named_colours.h"
#include "state/settings.h"
#include "state/simulation.h"

namespace tarvo {
namespace {

constexpr double kPiD = 3.14159265358979323846;

// Colours of the quadrant texture by hemisphere.
constexpr std::array<int, 3> kNorthEast = {255, 0, 0}, kNorthWest = {0, 255, 0},
                             kSouthEast = {0, 0, 255}, kSouthWest = {255, 255, 0};

// A 2 x 2 texture in the tile texel order: s grows westward from longitude 180, t northward.
GLuint QuadrantTexture() {
    const std::array<int, 3> texels[4] = {kSouthEast, kSouthWest, kNorthEast, kNorthWest};
    unsigned char bytes[12];
    for (int i = 0; i < 4; ++i)
        for (int c = 0; c < 3; ++c)
            bytes[i * 3 + c] = static_cast<unsigned char>(texels[i][c]);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, bytes);
    glBindTexture(GL_TEXTURE_2D, 0);
    return name;
}

// A camera at the scene origin looking at the centre.
void LookFromOrigin(double cx, double cy, double cz, double nearPlane, double farPlane) {
    test::LookAt(0, 0, 0, cx, cy, cz, nearPlane, farPlane);
}

// The GL state the frame sets before the passes.
void FrameState() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    const GLfloat none[4] = {0, 0, 0, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
}

int Brightness(const std::array<int, 3> &p) {
    return p[0] + p[1] + p[2];
}

class BodyDrawing : public testing::Test {
protected:
    void SetUp() override {
        SCENE_GL_OR_SKIP();
        FrameDistance = 1e7;
        body.Code = CodeEarth;
        body.EquatorialRadius = 6378137;
        body.PolarRadius = 6356752;
        TerrainMode = 1;
    }
    void TearDown() override {
        FreeBodyGL(body, false);
        if (texture)
            glDeleteTextures(1, &texture);
        FrameDistance = savedDistance;
        TerrainMode = savedTerrain;
    }
    BodyRecord body;
    GLuint texture = 0;
    double savedDistance = FrameDistance;
    uint8_t savedTerrain = TerrainMode;
};

// Every vertex of the sphere lies on the ellipsoid (poles at the polar radius) with TerrainMode
// 1, on the sphere of the equatorial radius with 0; the sphere has no hole (its polygons cover
// the ellipsoid's whole area as seen on the latitude-longitude grid).
TEST_F(BodyDrawing, SphereShapeFollowsTerrainMode) {
    for (uint8_t mode : {uint8_t{1}, uint8_t{0}}) {
        SCOPED_TRACE(int{mode});
        TerrainMode = mode;
        DeleteLists(body.BodyList, kBodyListCount);
        const double a = body.EquatorialRadius, b = mode ? body.PolarRadius : a;
        const auto prims = test::Capture(1e7, [&] { DrawBody(body, 5, ColorPlanetEarth, true); });
        ASSERT_FALSE(prims.empty());
        double maxZ = 0, worst = 0;
        for (const auto &p : prims)
            for (const auto &v : p.v) {
                maxZ = std::max(maxZ, std::abs(v.z));
                const double e = std::hypot(v.x, v.y) / a;
                worst = std::max(worst, std::abs(std::sqrt(e * e + (v.z / b) * (v.z / b)) - 1));
            }
        EXPECT_NEAR(maxZ, b, 100);
        EXPECT_LT(worst, 1e-4);
    }
}

// Every face of the sphere is drawn once, whatever blocks it is cut into (30 and 90 degrees at
// these steps) and with or without tiles: the faces' area is the sphere's, less only what the
// chords of a fine grid cut off. A block row lost or drawn twice is a few per cent or more.
TEST_F(BodyDrawing, SphereFacesCoverTheSphereOnce) {
    TerrainMode = 0;
    const double a = body.EquatorialRadius;
    texture = QuadrantTexture();
    for (const int32_t step : {2, 5})
        for (const bool tiled : {false, true}) {
            SCOPED_TRACE(testing::Message() << "step " << step << (tiled ? ", tiles" : ""));
            FreeBodyGL(body, false);
            body.TileColumns = tiled ? 3 : 0;
            body.TileRows = tiled ? 2 : 0;
            body.Tiles.assign(tiled ? 6 : 0, static_cast<int32_t>(texture));
            const auto prims =
                test::Capture(1e7, [&] { DrawBody(body, step, ColorPlanetEarth, true); });
            double area = 0;
            for (const auto &p : prims) {
                if (p.kind != test::Primitive::Polygon)
                    continue;
                for (size_t i = 1; i + 1 < p.v.size(); ++i) {
                    const auto &o = p.v[0], &u = p.v[i], &w = p.v[i + 1];
                    const double ux = u.x - o.x, uy = u.y - o.y, uz = u.z - o.z;
                    const double wx = w.x - o.x, wy = w.y - o.y, wz = w.z - o.z;
                    area += std::hypot(uy * wz - uz * wy, uz * wx - ux * wz, ux * wy - uy * wx) / 2;
                }
            }
            EXPECT_NEAR(area / (4 * kPiD * a * a), 1, 5e-3);
        }
}

// Beyond 1000 equatorial radii nothing is drawn and no list is built.
TEST_F(BodyDrawing, NothingBeyondAThousandRadii) {
    FrameDistance = body.EquatorialRadius * 1000 + 1;
    EXPECT_TRUE(test::Capture(1e7, [&] { DrawBody(body, 5, ColorPlanetEarth, true); }).empty());
    EXPECT_EQ(body.BodyList, 0);
    FrameDistance = body.EquatorialRadius * 1000;
    EXPECT_FALSE(test::Capture(1e7, [&] { DrawBody(body, 5, ColorPlanetEarth, true); }).empty());
    EXPECT_NE(body.BodyList, 0);
}

// The untextured colour of the first draw stays in the kept list.
TEST_F(BodyDrawing, ListKeptWithItsColour) {
    auto colourOf = [&](int32_t colour) {
        const auto prims = test::Capture(1e7, [&] { DrawBody(body, 10, colour, false); });
        return prims.at(0).v.at(0).rgba;
    };
    const int32_t red = static_cast<int32_t>(0xFF0000FFu),
                  green = static_cast<int32_t>(0xFF00FF00u);
    EXPECT_TRUE(test::SameColour(colourOf(red), test::Rgba(red)));
    const int32_t list = body.BodyList;
    EXPECT_TRUE(test::SameColour(colourOf(green), test::Rgba(red)));
    EXPECT_EQ(body.BodyList, list);
}

// The ring lies in the equatorial plane between the ring radii.
TEST_F(BodyDrawing, RingInTheEquatorialPlane) {
    body.EquatorialRadius = body.PolarRadius = 6e7;
    body.InnerRing = 7e7;
    body.OuterRing = 1.4e8;
    body.RingTexture = static_cast<int32_t>(texture = QuadrantTexture());
    FrameDistance = 1e8;
    const auto prims = test::Capture(2e8, [&] { DrawBody(body, 5, ColorPlanetSaturn, true); });
    int ringVertices = 0;
    for (const auto &p : prims)
        for (const auto &v : p.v) {
            const double r = std::hypot(v.x, v.y);
            if (r > 6.1e7) {
                ++ringVertices;
                EXPECT_NEAR(v.z, 0, 1e3);
                EXPECT_TRUE(std::abs(r - 7e7) < 1e5 || std::abs(r - 1.4e8) < 1e5) << r;
            }
        }
    EXPECT_GT(ringVertices, 0);
}

// Lit by a light on the +x side, the body is bright on that side, dark on the other, and the
// sky around it stays black.
TEST_F(BodyDrawing, LitOnTheSunsSide) {
    body.Y = 3 * body.EquatorialRadius; // a camera at the origin sees its -y face
    LookFromOrigin(0, body.Y, 0, 1e6, 1e8);
    FrameState();
    const GLfloat ambient[4] = {0.05f, 0.05f, 0.05f, 1}, diffuse[4] = {1, 1, 1, 1};
    const GLfloat sun[4] = {1.5e11f, static_cast<float>(body.Y), 0, 1};
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_POSITION, sun);
    glEnable(GL_LIGHT0);
    const int32_t white = -1;
    DrawBody(body, 2, white, true);
    const double a = body.EquatorialRadius;
    const auto sunSide = test::Project(0.6 * a, body.Y - 0.5 * a, 0);
    const auto farSide = test::Project(-0.6 * a, body.Y - 0.5 * a, 0);
    const auto bright = test::BackPixel(int(sunSide[0]), int(sunSide[1]));
    const auto dark = test::BackPixel(int(farSide[0]), int(farSide[1]));
    EXPECT_GT(Brightness(bright), 300);
    EXPECT_LT(Brightness(dark), 60);
    EXPECT_EQ(Brightness(test::BackPixel(2, 2)), 0);
    EXPECT_EQ(Brightness(test::BackPixel(test::kWindowSize - 3, test::kWindowSize - 3)), 0);
    test::SceneWindow::Get().Swap();
}

// The north-east quadrant of the texture shows at the disc's upper right seen from above
// 0 N 0 E, and the other three where they belong.
TEST_F(BodyDrawing, QuadrantTextureSeenFromAboveTheOrigin) {
    texture = QuadrantTexture();
    body.TileColumns = body.TileRows = 1;
    body.Tiles = {static_cast<int32_t>(texture)};
    body.Y = -3 * body.EquatorialRadius; // the camera at the origin sees the body's +y face
    LookFromOrigin(0, body.Y, 0, 1e6, 1e8);
    FrameState();
    DrawBody(body, 5, ColorPlanetEarth, false);
    const double a = body.EquatorialRadius, d = 0.4 * a;
    struct Case {
        double east, north;
        std::array<int, 3> colour;
    } cases[] = {
        {d, d, kNorthEast}, {-d, d, kNorthWest}, {d, -d, kSouthEast}, {-d, -d, kSouthWest}};
    for (const Case &c : cases) {
        // East is -x in body-fixed axes.
        const auto w = test::Project(-c.east, body.Y + 0.8 * a, c.north);
        const bool right = w[0] > test::kWindowSize / 2.0, up = w[1] > test::kWindowSize / 2.0;
        EXPECT_EQ(right, c.east > 0);
        EXPECT_EQ(up, c.north > 0);
        EXPECT_EQ(test::BackPixel(int(w[0]), int(w[1])), c.colour) << c.east << " " << c.north;
    }
    test::SceneWindow::Get().Swap();
}

// The Sun, unlit: textured while near, a disc of its colour from 1e11 m in front of the eye.
TEST_F(BodyDrawing, FarSunInItsColour) {
    texture = QuadrantTexture();
    body = BodyRecord{};
    body.Code = CodeSun;
    body.EquatorialRadius = body.PolarRadius = 6.96e8;
    body.TileColumns = body.TileRows = 1;
    body.Tiles = {static_cast<int32_t>(texture)};
    FrameDistance = 1e9;
    const auto sun = test::Rgba(ColorPlanetSun);
    const std::array<int, 3> sunColour = {int(std::lround(sun[0] * 255)),
                                          int(std::lround(sun[1] * 255)),
                                          int(std::lround(sun[2] * 255))};
    struct Case {
        double distance;
        bool plain;
    } cases[] = {{5e10, false}, {1.2e11, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.distance);
        body.X = c.distance;
        LookFromOrigin(body.X, 0, 0, 1e9, 1e12);
        FrameState();
        DrawBody(body, 5, ColorPlanetSun, false);
        const auto centre = test::Project(body.X, 0, 0);
        const auto px = test::BackPixel(int(centre[0]), int(centre[1]));
        if (c.plain)
            EXPECT_EQ(px, sunColour);
        else
            EXPECT_NE(px, sunColour);
    }
}

// The flat map spans longitude -pi..pi and latitude -pi/2..pi/2; 90 degrees east lies at
// x = +pi/2, the north edge at y = +pi/2, and its texture's north-east quadrant there.
TEST_F(BodyDrawing, FlatMapOrientation) {
    texture = QuadrantTexture();
    body.TileColumns = body.TileRows = 1;
    body.Tiles = {static_cast<int32_t>(texture)};
    const auto prims = test::Capture(4, [&] { DrawFlatMap(body, 90, ColorPlanetEarth); });
    double minX = 9, maxX = -9, minY = 9, maxY = -9;
    for (const auto &p : prims)
        for (const auto &v : p.v) {
            minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
        }
    EXPECT_NEAR(minX, -kPiD, 1e-4);
    EXPECT_NEAR(maxX, kPiD, 1e-4);
    EXPECT_NEAR(minY, -kPiD / 2, 1e-4);
    EXPECT_NEAR(maxY, kPiD / 2, 1e-4);

    test::SetOrthoScene(4);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawFlatMap(body, 90, ColorPlanetEarth);
    struct Case {
        double lonDeg, latDeg;
        std::array<int, 3> colour;
    } cases[] = {
        {90, 45, kNorthEast}, {-90, 45, kNorthWest}, {90, -45, kSouthEast}, {-90, -45, kSouthWest}};
    for (const Case &c : cases) {
        const auto w = test::Project(c.lonDeg * kPiD / 180, c.latDeg * kPiD / 180, 0);
        EXPECT_EQ(test::BackPixel(int(w[0]), int(w[1])), c.colour) << c.lonDeg << " " << c.latDeg;
    }
    // Nothing beyond the north edge.
    const auto above = test::Project(kPiD / 2, kPiD / 2 + 0.1, 0);
    EXPECT_EQ(Brightness(test::BackPixel(int(above[0]), int(above[1]))), 0);
}

std::vector<unsigned char> WindowPixels() {
    std::vector<unsigned char> pixels(test::kWindowSize * test::kWindowSize * 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, test::kWindowSize, test::kWindowSize, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    return pixels;
}

// Views where leaving out the parts of the sphere and of its grid that are out of sight (turned
// away, hidden behind the surface, outside the view) could go wrong, each drawn as the globe pass
// draws a body (the sphere writing depth, then its grid over it with translucent lines, plain and
// smooth): the picture is the one with every part drawn. That one is drawn under the same
// projection scaled by two, which puts the same pixels on the screen and is of no form the drawers
// leave anything out under.
TEST_F(BodyDrawing, BlocksOutOfSightLeftOutKeepThePicture) {
    const double a = body.EquatorialRadius;
    const GLuint second = QuadrantTexture();
    texture = QuadrantTexture();
    body.TileColumns = 2;
    body.TileRows = 1;
    body.Tiles = {static_cast<int32_t>(texture), static_cast<int32_t>(second)};
    const int32_t savedStep = GridStep;
    const double savedLift = LiftUnit;
    GridStep = 10;
    LiftUnit = 5e4; // the grid 1 km over the ground
    const double limb = std::acos(a / (a + 3e5));
    struct Case {
        const char *name;
        std::array<double, 3> eye, target;
        bool orthographic;
    } cases[] = {
        {"from three radii", {0, -3 * a, 0}, {0, 0, 0}, false},
        {"low over the limb",
         {0, -(a + 3e5), 0},
         {1e6 * std::cos(limb), -(a + 3e5) + 1e6 * std::sin(limb), 5e4},
         false},
        {"inside the atmosphere", {0, -(a + 1e4), 0}, {1e5, -(a + 1e4) + 3e3, 2e3}, false},
        {"over the pole", {0.3 * a, -0.2 * a, 1.6 * a}, {0, 0, 0.5 * a}, false},
        {"half beside the view", {0, -3 * a, 0}, {1.3 * a, 0, 0.2 * a}, false},
        {"the ground filling the view", {0, -1.2 * a, 0}, {0, -1.2 * a + 1, 0}, false},
        {"far away", {0, -200 * a, 0}, {0, 0, 0}, false},
        {"below the ground", {0, -(a - 2e4), 0}, {1e5, -(a - 2e4), 3e4}, false},
        {"orthographic", {2 * a, -2 * a, a}, {0, 0, 0}, true},
    };
    auto draw = [&](const Case &c, bool everyBlock, bool smoothLines) {
        const double d =
            std::hypot(c.eye[0] - c.target[0], c.eye[1] - c.target[1], c.eye[2] - c.target[2]);
        test::LookAt(c.eye[0], c.eye[1], c.eye[2], c.target[0], c.target[1], c.target[2], d / 50,
                     d / 50 * 5e7);
        glMatrixMode(GL_PROJECTION);
        if (c.orthographic) {
            glLoadIdentity();
            glOrtho(-1.5 * a, 1.5 * a, -1.5 * a, 1.5 * a, 0.1 * a, 10 * a);
        }
        if (everyBlock) {
            GLdouble p[16];
            glGetDoublev(GL_PROJECTION_MATRIX, p);
            for (GLdouble &v : p)
                v *= 2;
            glLoadMatrixd(p);
        }
        glMatrixMode(GL_MODELVIEW);
        FrameDistance = d;
        FrameState();
        if (smoothLines)
            glEnable(GL_LINE_SMOOTH);
        else
            glDisable(GL_LINE_SMOOTH);
        const GLfloat ambient[4] = {0.2f, 0.2f, 0.2f, 1}, diffuse[4] = {1, 1, 1, 1};
        const GLfloat sun[4] = {1.5e11f, -1e11f, 3e10f, 1};
        glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
        glLightfv(GL_LIGHT0, GL_POSITION, sun);
        glEnable(GL_LIGHT0);
        glDepthMask(GL_TRUE);
        DrawBody(body, 1, ColorPlanetEarth, true);
        glDepthMask(GL_FALSE);
        DrawBodyGrid(body);
        glDepthMask(GL_TRUE);
        glDisable(GL_LINE_SMOOTH);
        return WindowPixels();
    };
    for (const Case &c : cases)
        for (bool smooth : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (smooth ? ", smooth lines" : ""));
            const auto culled = draw(c, false, smooth);
            const auto full = draw(c, true, smooth);
            size_t differing = 0, lit = 0;
            for (size_t i = 0; i < full.size(); i += 4) {
                differing += !std::equal(&full[i], &full[i + 3], &culled[i]);
                lit += full[i] + full[i + 1] + full[i + 2] > 0;
            }
            EXPECT_EQ(differing, 0u);
            EXPECT_GT(lit, 8u); // something of the body or its grid in sight
        }
    glDeleteTextures(1, &second);
    GridStep = savedStep;
    LiftUnit = savedLift;
}

double Area(const std::vector<test::Primitive> &prims) {
    double sum = 0;
    for (const auto &p : prims) {
        if (p.kind != test::Primitive::Polygon)
            continue;
        double a = 0;
        for (size_t i = 0; i < p.v.size(); ++i) {
            const auto &u = p.v[i], &w = p.v[(i + 1) % p.v.size()];
            a += u.x * w.y - w.x * u.y;
        }
        sum += std::abs(a) / 2;
    }
    return sum;
}

// The tiles cover the whole map whatever the grid: with three 120-degree columns a 90-degree
// step still reaches each column's edge.
TEST_F(BodyDrawing, FlatMapTilesCoverTheMap) {
    struct Case {
        int32_t columns, rows, step;
    } cases[] = {{4, 2, 90}, {3, 1, 90}, {1, 1, 90}, {0, 0, 90}, {3, 2, 7}};
    std::vector<GLuint> names(8);
    glGenTextures(8, names.data());
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << "x" << c.rows << " by " << c.step);
        if (body.FlatMapList)
            glDeleteLists(body.FlatMapList, 1);
        body.FlatMapList = 0;
        body.TileColumns = c.columns;
        body.TileRows = c.rows;
        body.Tiles.assign(names.begin(), names.begin() + c.columns * c.rows);
        const auto prims = test::Capture(4, [&] { DrawFlatMap(body, c.step, ColorPlanetEarth); });
        EXPECT_NEAR(Area(prims), 2 * kPiD * kPiD, 1e-4);
    }
    glDeleteTextures(8, names.data());
}

// A minor body stands at its orbital place around its planet, only when its entry is flagged
// textured and the camera is within 1000 of its radii; its spin repeats with its period.
TEST_F(BodyDrawing, MinorBodyAtItsOrbitalPlace) {
    const BodyRecord savedJupiter = Jupiter;
    const double savedSimTime = SimTime, savedLaunch = LaunchTime;
    Jupiter.X = 2e8;
    Jupiter.Y = -1e8;
    Jupiter.Z = 5e7;
    SimTime = 1000;
    LaunchTime = 6e8;
    SmallBodyRecord io;
    io.SemiMajorAxis = 4.217e8;
    io.Eccentricity = 0.004;
    io.Inclination = 0.001;
    io.MeanMotion = 4.11e-5;
    io.MeanAnomaly = 1.3;
    io.Radius = 1.82e6;
    io.Class = -CodeJupiter;
    MinorBodyTexture record;
    FrameDistance = 1e9;
    auto draw = [&] {
        return test::Capture(1e9, [&] { DrawMinorBody(record, io, ColorPlanetIo); });
    };
    EXPECT_TRUE(draw().empty()); // not flagged textured
    EXPECT_EQ(record.List, 0);
    io.Reserved = -1;
    const auto prims = draw();
    ASSERT_FALSE(prims.empty());
    EXPECT_NE(record.List, 0);
    double x, y, z, r;
    KeplerPositionAtTime(io, SimTime + LaunchTime, x, y, z, r);
    for (const auto &p : prims)
        for (const auto &v : p.v)
            EXPECT_NEAR(
                std::sqrt(std::pow(v.x - x, 2) + std::pow(v.y - y, 2) + std::pow(v.z - z, 2)),
                io.Radius, 2e4);
    FrameDistance = io.Radius * 1000 + 1;
    EXPECT_TRUE(draw().empty());

    const double t = 7.3e8, period = 2 * kPiD / io.MeanMotion;
    EXPECT_NEAR(MinorBodySpin(io, t + period), MinorBodySpin(io, t), 1e-6);
    EXPECT_NEAR(MinorBodySpin(io, (2 * kPiD * 1000 + 0.5) / io.MeanMotion), 0.5, 1e-6);

    glDeleteLists(record.List, 1);
    Jupiter = savedJupiter;
    SimTime = savedSimTime;
    LaunchTime = savedLaunch;
}

} // namespace
} // namespace tarvo
