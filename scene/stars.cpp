#include "scene/stars.h"

#include "render/frame_record.h"
#include "render/gl_state.h"
#include "render/label_batch.h"
#include "render/labels.h"
#include "render/models.h"
#include "render/selection.h"
#include "scene/body_drawing.h"
#include "scene/body_frames.h"
#include "scene/hidden_blocks.h"
#include "scene/places.h"
#include "startup/named_colours.h"
#include "startup/sensors.h"
#include "startup/stars.h"
#include "state/environment.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"
#include "world/bodies.h"
#include "world/geodesy.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

// Last: its X headers define names that others use.
#include <GL/glx.h>

namespace tarvo {

namespace {

constexpr double kRadians = 0.0174532925199433;

template <typename T> int32_t Usable(const std::vector<T> &list, int32_t count) {
    return std::clamp<int32_t>(count, 0, static_cast<int32_t>(list.size()));
}

// Builds the list with draw when it is 0 and calls it; false when GL gave no list name.
template <typename F> bool CallOrBuild(int32_t &list, F draw) {
    if (list == 0) {
        const GLuint name = glGenLists(1);
        if (name == 0)
            return false;
        glNewList(name, GL_COMPILE);
        draw();
        glEndList();
        list = static_cast<int32_t>(name);
    }
    glCallList(static_cast<GLuint>(list));
    return true;
}

// The current projection with its near and far planes moved to 0.5 and 2 (a perspective one),
// or a perspective of the view's field of view (an orthographic one).
std::array<GLfloat, 16> SkyProjection() {
    std::array<GLfloat, 16> p{};
    glGetFloatv(GL_PROJECTION_MATRIX, p.data());
    constexpr float n = 0.5f, f = 2.0f;
    if (p[11] == 0) {
        GLint vp[4];
        glGetIntegerv(GL_VIEWPORT, vp);
        const double t = std::tan(22.5 * kRadians) * (FrameScale > 0 ? FrameScale : 1);
        const double aspect = vp[3] > 0 ? static_cast<double>(vp[2]) / vp[3] : 1;
        p = {};
        p[0] = static_cast<GLfloat>(1 / (t * aspect));
        p[5] = static_cast<GLfloat>(1 / t);
        p[11] = -1;
    }
    p[10] = -(f + n) / (f - n);
    p[14] = -2 * f * n / (f - n);
    return p;
}

} // namespace

float StarPointSize(float magnitude) {
    return static_cast<float>(std::sqrt(1 / (magnitude + 3.0)) * 3);
}

int32_t GridStepInUse() {
    return std::clamp<int32_t>(GridStep, 1, 90);
}

int32_t GridLineColour(int32_t value, int32_t step, bool meridian) {
    if (step >= 10)
        return ColorPlanetGrid;
    if (value == 0)
        return meridian ? ColorPlanetGridGreenwich : ColorPlanetGridEquator;
    return value % 10 == 0 ? ColorPlanetGridDivisor : ColorPlanetGrid;
}

namespace {

// The field as StarsList holds it, each star with its point size, for the draw in one batch;
// smoothSize the size that draws a smooth point of that size under Mesa's software rasterisers,
// which give any point of 2 or less from glPointSize a radius of 1 but take a vertex's size as
// it is.
struct SizedStar {
    GLfloat x, y, z, size, smoothSize;
};
std::vector<SizedStar> &FieldPoints() {
    static auto *points = new std::vector<SizedStar>;
    return *points;
}
int32_t LastFieldBatches = 0;

// The list's batches: the runs of one size.
int32_t Runs(const std::vector<SizedStar> &points) {
    int32_t runs = 0;
    for (size_t i = 0; i < points.size(); ++i)
        runs += i == 0 || points[i].size != points[i - 1].size;
    return runs;
}

// A vertex program that does what the fixed pipeline does to a star (the position transformed
// exactly as without a program, the colour passed on) and takes the point size from the
// vertex's first texture coordinate: hundreds of size changes a frame cost more than the
// points. One program for each context that has been asked for it; 0 where it cannot be made.
constexpr char kSizedPointProgram[] = "!!ARBvp1.0\n"
                                      "OPTION ARB_position_invariant;\n"
                                      "MOV result.color, vertex.color;\n"
                                      "MOV result.pointsize, vertex.texcoord[0].x;\n"
                                      "END\n";

struct ProgramCalls {
    PFNGLGENPROGRAMSARBPROC gen = nullptr;
    PFNGLBINDPROGRAMARBPROC bind = nullptr;
    PFNGLPROGRAMSTRINGARBPROC string = nullptr;
    PFNGLISPROGRAMARBPROC is = nullptr;
    PFNGLDELETEPROGRAMSARBPROC remove = nullptr;
};

const ProgramCalls &Calls() {
    static const ProgramCalls calls = [] {
        ProgramCalls c;
        auto at = [](const char *name) {
            return glXGetProcAddress(reinterpret_cast<const GLubyte *>(name));
        };
        c.gen = reinterpret_cast<PFNGLGENPROGRAMSARBPROC>(at("glGenProgramsARB"));
        c.bind = reinterpret_cast<PFNGLBINDPROGRAMARBPROC>(at("glBindProgramARB"));
        c.string = reinterpret_cast<PFNGLPROGRAMSTRINGARBPROC>(at("glProgramStringARB"));
        c.is = reinterpret_cast<PFNGLISPROGRAMARBPROC>(at("glIsProgramARB"));
        c.remove = reinterpret_cast<PFNGLDELETEPROGRAMSARBPROC>(at("glDeleteProgramsARB"));
        return c;
    }();
    return calls;
}

GLuint MakeSizedPointProgram() {
    const ProgramCalls &c = Calls();
    if (!c.gen || !c.bind || !c.string || !c.is || !c.remove ||
        !HasGLExtension("GL_ARB_vertex_program"))
        return 0;
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint id = 0;
    c.gen(1, &id);
    c.bind(GL_VERTEX_PROGRAM_ARB, id);
    c.string(GL_VERTEX_PROGRAM_ARB, GL_PROGRAM_FORMAT_ASCII_ARB,
             static_cast<GLsizei>(sizeof kSizedPointProgram - 1), kSizedPointProgram);
    GLint errorAt = 0;
    glGetIntegerv(GL_PROGRAM_ERROR_POSITION_ARB, &errorAt);
    const bool made = glGetError() == GL_NO_ERROR && errorAt == -1;
    c.bind(GL_VERTEX_PROGRAM_ARB, 0);
    if (!made) {
        c.remove(1, &id);
        return 0;
    }
    return id;
}

// Only this file makes vertex programs, so a program of the name in the current context is
// this one, though its context may have gone and another come at the same address.
GLuint SizedPointProgram() {
    static auto *made = new std::vector<std::pair<GLXContext, GLuint>>;
    const GLXContext context = glXGetCurrentContext();
    if (!context)
        return 0;
    auto found = std::find_if(made->begin(), made->end(),
                              [context](const auto &m) { return m.first == context; });
    if (found != made->end() && found->second != 0 && Calls().is(found->second))
        return found->second;
    const GLuint id = MakeSizedPointProgram();
    if (found != made->end())
        found->second = id;
    else
        made->emplace_back(context, id);
    return id;
}

// The program draws the pixels of the sized batches only where the fixed pipeline's other
// stages would not use what it leaves out: no lighting, fog, colour sum, texturing or clip
// planes, and the point size neither scaled by distance nor clamped inside the field's sizes.
bool SizedPointsDrawAlike(float smallest, float largest) {
    for (GLenum cap :
         {GL_LIGHTING, GL_FOG, GL_COLOR_SUM, GL_POINT_SPRITE, GL_TEXTURE_1D, GL_TEXTURE_2D,
          GL_TEXTURE_3D, GL_TEXTURE_CUBE_MAP, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R,
          GL_TEXTURE_GEN_Q, GL_CLIP_PLANE0, GL_CLIP_PLANE1, GL_CLIP_PLANE2, GL_CLIP_PLANE3,
          GL_CLIP_PLANE4, GL_CLIP_PLANE5, GL_VERTEX_PROGRAM_ARB})
        if (glIsEnabled(cap))
            return false;
    GLfloat attenuation[3] = {0, 0, 0}, range[2] = {0, 0};
    glGetFloatv(GL_POINT_DISTANCE_ATTENUATION, attenuation);
    glGetFloatv(GL_POINT_SIZE_MIN, &range[0]);
    glGetFloatv(GL_POINT_SIZE_MAX, &range[1]);
    return attenuation[0] == 1 && attenuation[1] == 0 && attenuation[2] == 0 &&
           range[0] <= smallest && range[1] >= largest;
}

// Which sizes draw smooth points as the list does: the list's where points are not smoothed;
// null where a driver's own smoothing might treat the two apart, and under multisampling.
const GLfloat *SizesAlike(const SizedStar &first) {
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
    if (samples > 0 && glIsEnabled(GL_MULTISAMPLE))
        return nullptr;
    if (!glIsEnabled(GL_POINT_SMOOTH))
        return &first.size;
    const auto *renderer = reinterpret_cast<const char *>(glGetString(GL_RENDERER));
    if (renderer &&
        (std::strncmp(renderer, "llvmpipe", 8) == 0 || std::strncmp(renderer, "softpipe", 8) == 0))
        return &first.smoothSize;
    return nullptr;
}

// The field in one batch through the program, in the list's order with the list's sizes; false
// when it cannot be drawn so.
bool DrawFieldInOneBatch() {
    const std::vector<SizedStar> &points = FieldPoints();
    // The program first: the state asked about next is known where programs are.
    const GLuint program = points.empty() ? 0 : SizedPointProgram();
    if (program == 0)
        return false;
    float smallest = points.front().size, largest = smallest;
    for (const SizedStar &p : points)
        smallest = std::min(smallest, p.size), largest = std::max(largest, p.size);
    const GLfloat *sizes = SizesAlike(points.front());
    if (!sizes || !SizedPointsDrawAlike(smallest, largest))
        return false;
    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    for (GLenum array : {GL_NORMAL_ARRAY, GL_COLOR_ARRAY, GL_INDEX_ARRAY, GL_EDGE_FLAG_ARRAY,
                         GL_FOG_COORDINATE_ARRAY, GL_SECONDARY_COLOR_ARRAY})
        glDisableClientState(array);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(SizedStar), &points.front().x);
    glTexCoordPointer(1, GL_FLOAT, sizeof(SizedStar), sizes);
    Calls().bind(GL_VERTEX_PROGRAM_ARB, program);
    glEnable(GL_VERTEX_PROGRAM_ARB);
    glEnable(GL_VERTEX_PROGRAM_POINT_SIZE_ARB);
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(points.size()));
    Calls().bind(GL_VERTEX_PROGRAM_ARB, 0);
    glPopClientAttrib();
    glPopAttrib();
    glPointSize(1); // as the list leaves it
    return true;
}

} // namespace

void DrawStars() {
    const int32_t count = Usable(Stars, StarCount);
    if (count <= 0)
        return;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    const std::array<GLfloat, 16> sky = SkyProjection();
    glLoadMatrixf(sky.data());
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    std::array<GLfloat, 16> turn{};
    glGetFloatv(GL_MODELVIEW_MATRIX, turn.data());
    turn[12] = turn[13] = turn[14] = 0; // the camera's turn, not its place
    glLoadMatrixf(turn.data());
    SetColour(ColorStars);
    glRotatef(-23.4376906116422f, 1, 0, 0);
    if (StarsList == 0) {
        // Stars of one size in a row share one batch of points: the same points in the same
        // order as one batch a star, without thousands of draws a frame.
        std::vector<SizedStar> &points = FieldPoints();
        points.clear();
        const auto density = static_cast<float>(StarsDensity);
        for (int32_t i = 0; i < count; ++i) {
            const StarRecord &s = Stars[static_cast<size_t>(i)];
            if (s.Magnitude <= density) {
                const float size = StarPointSize(s.Magnitude);
                points.push_back({s.X, s.Y, s.Z, size, size <= 2 ? 2.0f : size});
            }
        }
        CallOrBuild(StarsList, [&points] {
            for (size_t i = 0; i < points.size(); ++i) {
                if (i == 0 || points[i].size != points[i - 1].size) {
                    if (i != 0)
                        glEnd();
                    glPointSize(points[i].size);
                    glBegin(GL_POINTS);
                }
                glVertex3f(points[i].x, points[i].y, points[i].z);
            }
            if (!points.empty())
                glEnd();
            glPointSize(1);
        });
        LastFieldBatches = Runs(points);
    } else if (DrawFieldInOneBatch()) {
        LastFieldBatches = 1;
    } else {
        glCallList(static_cast<GLuint>(StarsList));
        LastFieldBatches = Runs(FieldPoints());
    }
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

int32_t StarFieldBatches() {
    return LastFieldBatches;
}

void DrawPlainSphere(double x, double y, double z, double radius, int32_t colour) {
    glColor4ubv(reinterpret_cast<const GLubyte *>(&colour));
    glPushMatrix();
    glTranslated(x, y, z);
    glScaled(radius, radius, radius);
    CallOrBuild(PlainSphereList, [] {
        for (int32_t phi = -90; phi <= 85; phi += 5) {
            glBegin(GL_QUAD_STRIP);
            for (int32_t alpha = -180; alpha <= 180; alpha += 5)
                for (int32_t p : {phi, phi + 5}) {
                    const double a = alpha * kRadians, f = p * kRadians;
                    glVertex3d(std::sin(a) * std::cos(f), std::cos(a) * std::cos(f),
                               std::sin(f));
                }
            glEnd();
        }
    });
    glPopMatrix();
}

void DrawTrackerStars() {
    const int32_t count = Usable(TrackerStars, TrackerStarCount);
    for (int32_t i = 0; i < count; ++i) {
        const StarTrackerRecord &s = TrackerStars[static_cast<size_t>(i)];
        DrawPlainSphere(Sun.X + s.X, Sun.Y + s.Y, Sun.Z + s.Z, s.Radius, s.Color);
    }
}

namespace {

void StarLabel(int32_t index) {
    const StarTrackerRecord &s = TrackerStars[static_cast<size_t>(index)];
    DrawText3D(s.Name, s.X, s.Y, s.Z, 7, -3, 0, 1);
}

} // namespace

void DrawStarLabels() {
    const LabelBatch batch;
    glPushMatrix();
    glTranslated(Sun.X, Sun.Y, Sun.Z);
    for (int32_t i = Usable(TrackerStars, TrackerStarCount) - 1; i >= 0; --i) {
        DrawnObject.Index = i;
        if (!(Selected.Kind == ObjectStar && Selected.Index == i))
            StarLabel(i);
    }
    glPopMatrix();
}

void DrawStarLabel(int32_t index) {
    if (index < 0 || index >= Usable(TrackerStars, TrackerStarCount))
        return;
    glPushMatrix();
    glTranslated(Sun.X, Sun.Y, Sun.Z);
    StarLabel(index);
    glPopMatrix();
}

namespace {

// The grid's lines as vertex arrays beside its list, cut into pieces of at most 20 degrees for
// the visibility test. Drawn from the arrays, a line's pieces in sight go as one strip per run
// of pieces, in the lines' order: the segments GL rasterises and the order they blend in are
// the list's, less the hidden ones.
constexpr int32_t kGridPieceDegrees = 20;

struct GridLine {
    int32_t colour = 0;
    int32_t first = 0, count = 0; // vertices in the array
    struct Piece {
        int32_t first, last; // vertex indices inside the line
        BlockCone cone;      // unscaled
    };
    std::vector<Piece> pieces;
};
struct GridArrays {
    int32_t list = 0; // the body's GridList they belong to
    std::vector<GLfloat> vertices;
    std::vector<GridLine> lines;
};
std::unordered_map<const BodyRecord *, GridArrays> &GridArraysOf() {
    static auto *arrays = new std::unordered_map<const BodyRecord *, GridArrays>;
    return *arrays;
}

// The lines in the order the list draws them: parallels from the south, then meridians from
// longitude 0; each vertex as the list's glVertex3d stores it.
GridArrays GridLines(const BodyRecord &body) {
    const double a = body.EquatorialRadius;
    const int32_t c = GridStepInUse();
    const double ratio = TerrainMode == 0 ? 1 : body.PolarRadius / a;
    GridArrays g;
    auto line = [&](int32_t colour, int32_t count, auto at) {
        GridLine l;
        l.colour = colour;
        l.first = static_cast<int32_t>(g.vertices.size() / 3);
        l.count = count + 1;
        std::vector<std::array<double, 3>> points;
        for (int32_t k = 0; k <= count; ++k) {
            const auto [latitude, longitude] = at(k);
            double x = 0, y = 0, z = 0;
            LocalVertical(latitude * kRadians, longitude * kRadians, ratio, x, y, z);
            points.push_back({x * a, y * a, z * a});
            for (double v : points.back())
                g.vertices.push_back(static_cast<GLfloat>(v));
        }
        for (int32_t k0 = 0; k0 < count; k0 += kGridPieceDegrees) {
            const int32_t k1 = std::min(k0 + kGridPieceDegrees, count);
            ConeBuilder cone(0);
            for (int32_t k = k0; k <= k1; ++k)
                cone.AddPoint(points[static_cast<size_t>(k)]);
            l.pieces.push_back({k0, k1, cone.Finish()});
        }
        g.lines.push_back(std::move(l));
    };
    for (int32_t phi = c - 90; phi <= 90 - c; phi += c)
        line(GridLineColour(phi, c, false), 360, [phi](int32_t k) { return std::pair{phi, k}; });
    for (int32_t alpha = 0; alpha <= 360 - c; alpha += c)
        line(GridLineColour(alpha, c, true), 180, [alpha](int32_t k) {
            return std::pair{k - 90, alpha};
        });
    return g;
}

void CompileGrid(const GridArrays &g) {
    for (const GridLine &l : g.lines) {
        SetColour(l.colour);
        glBegin(GL_LINE_STRIP);
        for (int32_t i = l.first; i < l.first + l.count; ++i)
            glVertex3fv(&g.vertices[static_cast<size_t>(i) * 3]);
        glEnd();
    }
}

// The radius of a sphere that the body's drawn surface (sphere or relief) holds inside, with
// room for the faces' chords and the deepest relief.
double InnerRadius(const BodyRecord &body) {
    const double a = body.EquatorialRadius;
    const double b = body.PolarRadius > 0 ? body.PolarRadius : a;
    return 0.99 * std::min(a, b);
}

// The body's surface hides what lies behind it only when it is in the depth buffer from this
// view, the eye is outside it, the near plane cuts nothing of it, the depth test rejects what
// lies behind it, and the buffer resolves the depth between the surface and a hidden line (at
// least a quarter radius along any ray through the inner sphere) everywhere on the body.
bool SurfaceHides(const BodyRecord &body, const EyeInObject &eye, double scale) {
    if (!eye.valid || eye.w != 1 || !glIsEnabled(GL_DEPTH_TEST) || !SphereInDepthHere(body))
        return false;
    GLint func = 0, bits = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &func);
    glGetIntegerv(GL_DEPTH_BITS, &bits);
    if ((func != GL_LESS && func != GL_LEQUAL) || bits < 16 || !(eye.nearPlane > 0))
        return false;
    const double outer = std::max(body.EquatorialRadius, body.PolarRadius) * std::max(scale, 1.0);
    const double eyeDistance = std::hypot(eye.v[0], eye.v[1], eye.v[2]);
    const double slope = std::sqrt(1 + eye.frustumSlope * eye.frustumSlope);
    if (!((eyeDistance - outer) / slope > 2 * eye.nearPlane))
        return false;
    const double farthest = eyeDistance + outer;
    const double resolution = farthest * farthest / (eye.nearPlane * std::ldexp(1.0, bits));
    const double gap = 0.25 * InnerRadius(body) / 0.99 / slope;
    return gap > 16 * resolution;
}

// The pieces in sight, a strip for each run of them.
void DrawGridInSight(const GridArrays &g, const EyeInObject &eye, double scale, double radius) {
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    for (GLenum array : {GL_NORMAL_ARRAY, GL_COLOR_ARRAY, GL_INDEX_ARRAY, GL_TEXTURE_COORD_ARRAY,
                         GL_EDGE_FLAG_ARRAY})
        glDisableClientState(array);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, g.vertices.data());
    for (const GridLine &l : g.lines) {
        bool coloured = false;
        int32_t runFirst = -1, runLast = -1;
        auto flush = [&] {
            if (runFirst < 0)
                return;
            if (!coloured)
                SetColour(l.colour), coloured = true;
            glDrawArrays(GL_LINE_STRIP, l.first + runFirst, runLast - runFirst + 1);
            runFirst = -1;
        };
        for (const GridLine::Piece &p : l.pieces) {
            BlockCone cone = p.cone;
            cone.farthest *= scale;
            if (BehindSphere(cone, eye, radius)) {
                flush();
                continue;
            }
            if (runFirst < 0)
                runFirst = p.first;
            runLast = p.last;
        }
        flush();
    }
    glPopClientAttrib();
}

} // namespace

void DrawBodyGrid(BodyRecord &body) {
    const double a = body.EquatorialRadius;
    if (a * 47 < FrameDistance || a <= 0)
        return;
    auto &arrays = GridArraysOf();
    if (body.GridList == 0) {
        GridArrays g = GridLines(body);
        const GLuint name = glGenLists(1);
        if (name == 0)
            return;
        glNewList(name, GL_COMPILE);
        CompileGrid(g);
        glEndList();
        body.GridList = static_cast<int32_t>(name);
        g.list = body.GridList;
        arrays[&body] = std::move(g);
    }
    glPushMatrix();
    ApplyBodyFrame(body);
    const EyeInObject eye = CurrentEye(false);
    double s = (LiftUnit / 50 + a) / a;
    if ((RenderTools & ToolFlags::Terrain) != 0 && s < 1.0001)
        s = 1.0001;
    const bool hides = SurfaceHides(body, eye, s);
    glScaled(s, s, s);
    const auto found = arrays.find(&body);
    if (hides && found != arrays.end() && found->second.list == body.GridList)
        DrawGridInSight(found->second, eye, s, InnerRadius(body));
    else
        glCallList(static_cast<GLuint>(body.GridList));
    glPopMatrix();
}

void DrawFlatGrid(BodyRecord &) {
    CallOrBuild(FlatGridList, [] {
        const int32_t c = GridStepInUse();
        for (int32_t f = -90; f <= 90; f += c) {
            SetColour(GridLineColour(f, c, false));
            glBegin(GL_LINE_STRIP);
            for (int32_t i = -180; i <= 180; ++i)
                glVertex3d(-i * kRadians, f * kRadians, 0);
            glEnd();
        }
        for (int32_t f = -180; f <= 180; f += c) {
            SetColour(GridLineColour(f, c, true));
            glBegin(GL_LINE_STRIP);
            for (int32_t i = -90; i <= 90; ++i)
                glVertex3d(-f * kRadians, i * kRadians, 0);
            glEnd();
        }
    });
}

void DrawSensorFrustum() {
    const bool onboard = MainView.Follow == FollowOnboard ||
                         (!Views.empty() && Views[0].Follow == FollowOnboard &&
                          Views[0].GLContext != nullptr);
    if (!onboard || FlightPhase != 4 || CurrentSensor < 0 || Views.empty())
        return;
    const ViewData &v = Views[0];
    const double altitude = BodyByCode(ReferenceBody).Altitude;
    if (!(v.FieldOfView > 0) || v.Width <= 0 || !(altitude > 0))
        return;
    const auto f = static_cast<float>(8 * altitude);
    const auto w = static_cast<float>(f * std::tan(v.FieldOfView * kRadians / 2));
    const auto h = static_cast<float>(w * v.Height / v.Width);
    const std::array<std::array<float, 3>, 5> corners = {
        {{-w, -h, f}, {w, -h, f}, {w, h, f}, {-w, h, f}, {-w, -h, f}}};
    glEnable(GL_DEPTH_TEST);
    glBegin(GL_TRIANGLE_FAN);
    SetColour(ColorSensorFOVPlaneNear);
    glVertex3f(0, 0, 0);
    SetColour(ColorSensorFOVPlaneFar);
    for (const auto &c : corners)
        glVertex3f(c[0], c[1], c[2]);
    glEnd();
    glBegin(GL_LINES);
    for (size_t i = 0; i < 4; ++i) {
        SetColour(ColorSensorFOVLineNear);
        glVertex3f(0, 0, 0);
        SetColour(ColorSensorFOVLineFar);
        glVertex3f(corners[i][0], corners[i][1], corners[i][2]);
    }
    glEnd();
    glDisable(GL_DEPTH_TEST);
}

} // namespace tarvo
