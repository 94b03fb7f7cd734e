#include "scene/body_drawing.h"

#include "render/body_textures.h"
#include "render/eye_depth.h"
#include "render/frame_record.h"
#include "scene/body_frames.h"
#include "scene/hidden_blocks.h"
#include "state/simulation.h"
#include "state/views.h"
#include "world/geodesy.h"

#include <GL/gl.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <future>
#include <system_error>
#include <unordered_map>
#include <vector>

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

// One vertex of the sphere as GL receives it.
struct SphereVertexData {
    std::array<float, 3> normal, position;
    std::array<float, 2> texture;
};

SphereVertexData SphereVertexAt(const BodyRecord &b, double phi, double alpha, double u, double v,
                                double w, double h) {
    double x, y, z;
    LocalVertical(phi * kRadiansPerDegree, alpha * kRadiansPerDegree, AxisRatio(b), x, y, z);
    const double a = b.EquatorialRadius;
    return {{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)},
            {static_cast<float>(a * x), static_cast<float>(a * y), static_cast<float>(a * z)},
            {static_cast<float>(u / w - 0.5 / 8192), static_cast<float>(v / h - 0.5 / 4096)}};
}

// A quad strip of one tile inside one block: pairs of vertices (the lower latitude first).
struct SphereRun {
    int32_t tile = 0;
    std::vector<SphereVertexData> vertices;
};

// Blocks of latitude and longitude, coarser for the bodies drawn coarsely (they are small on
// the screen and a list call costs more than their faces).
int32_t BlockDegrees(int32_t step) {
    return step <= 1 ? 20 : step <= 2 ? 30 : 90;
}
int32_t BlockOf(int32_t blockDegrees, int32_t phi, int32_t alpha) {
    const int32_t columns = 360 / blockDegrees;
    const int32_t row = std::clamp((phi + 90) / blockDegrees, 0, 180 / blockDegrees - 1);
    const int32_t column = std::clamp((alpha + 180) / blockDegrees, 0, columns - 1);
    return row * columns + column;
}
constexpr int32_t kBlockLists = kBodyListCount - 2; // after the head, before the ring
static_assert(kBlockLists >= (360 / 20) * (180 / 20));

// The sphere's strips, as DrawTiles makes them, each quad in the block of its lower west
// corner: a strip that crosses a block's edge is cut there, at a vertex pair it already has.
// Only the strips of the blocks in row `band` (from the south) go into `blocks`: the rows are
// apart and each keeps the order the whole sphere would give it.
void SphereBlockRow(const BodyRecord &b, int32_t step, int32_t band,
                    std::vector<std::vector<SphereRun>> &blocks) {
    const bool textured = Textured(b);
    const int32_t columns = textured ? b.TileColumns : b.TileColumns + 1;
    const int32_t rows = textured ? b.TileRows : b.TileRows + 1;
    const int32_t w = 360 / columns, h = 180 / rows;
    step = std::max(step, 1);
    const int32_t degrees = BlockDegrees(step);
    std::vector<int32_t> alphas;
    for (int32_t j = 0; j < rows; ++j) {
        for (int32_t i = 0; i < columns; ++i) {
            const int32_t tile = textured ? b.Tiles[i * b.TileRows + j] : 0;
            const int32_t west = -180 + i * w, east = west + w;
            const int32_t south = -90 + j * h, north = south + h;
            alphas.clear();
            for (int32_t alpha = west;; alpha += step) {
                alpha = std::min(alpha, east);
                alphas.push_back(alpha);
                if (alpha == east)
                    break;
            }
            for (int32_t phi0 = south; phi0 < north; phi0 += step) {
                if (BlockOf(degrees, phi0, west) / (360 / degrees) != band)
                    continue;
                const int32_t phi1 = std::min(phi0 + step, north);
                auto pair = [&](SphereRun &run, int32_t alpha) {
                    run.vertices.push_back(
                        SphereVertexAt(b, phi0, alpha, alpha - west, phi0 - south, w, h));
                    run.vertices.push_back(
                        SphereVertexAt(b, phi1, alpha, alpha - west, phi1 - south, w, h));
                };
                SphereRun *run = nullptr;
                int32_t runBlock = -1;
                for (size_t k = 0; k + 1 < alphas.size(); ++k) {
                    const int32_t block = BlockOf(degrees, phi0, alphas[k]);
                    if (block != runBlock) {
                        runBlock = block;
                        run = &blocks[static_cast<size_t>(block)].emplace_back();
                        run->tile = tile;
                        run->vertices.reserve(2 * static_cast<size_t>(degrees / step + 2));
                        pair(*run, alphas[k]);
                    }
                    pair(*run, alphas[k + 1]);
                }
            }
        }
    }
}

std::array<double, 3> Position(const SphereVertexData &v) {
    return {v.position[0], v.position[1], v.position[2]};
}

// The bound of a block's faces: each quad as either of its two triangles, whichever way GL
// splits it.
// The builder is started afresh; its room is kept for the next block.
BlockCone SphereBlockCone(const std::vector<SphereRun> &runs, ConeBuilder &builder) {
    builder.Restart();
    for (const SphereRun &run : runs)
        for (size_t k = 0; k + 3 < run.vertices.size(); k += 2) {
            const auto a = Position(run.vertices[k]), b = Position(run.vertices[k + 1]),
                       c = Position(run.vertices[k + 3]), d = Position(run.vertices[k + 2]);
            builder.AddTriangle(a, b, c);
            builder.AddTriangle(a, c, d);
            builder.AddTriangle(a, b, d);
            builder.AddTriangle(b, c, d);
        }
    return builder.Finish();
}

// The strips and bounds of every block. A sphere has tens of thousands of vertices, each a few
// sines, and a bound is a pass over four triangles a quad: the rows of blocks are made on
// threads of their own, each as one thread would make it, and handed to `use` (row, columns)
// on this thread from the south, each as soon as it is made, so that GL takes in one row while
// the next are made.
struct SphereData {
    std::vector<std::vector<SphereRun>> blocks;
    std::vector<BlockCone> cones;
};
template <class Use>
void ForEachSphereRow(const BodyRecord &b, int32_t step, SphereData &d, Use use) {
    d.blocks.assign(static_cast<size_t>(kBlockLists), {});
    d.cones.assign(static_cast<size_t>(kBlockLists), {});
    const int32_t degrees = BlockDegrees(std::max(step, 1));
    const int32_t rows = 180 / degrees, columns = 360 / degrees;
    auto row = [&b, &d, step, columns](int32_t band) {
        SphereBlockRow(b, step, band, d.blocks);
        ConeBuilder builder(1e-9 * std::max(b.EquatorialRadius, 1.0));
        for (int32_t c = 0; c < columns; ++c) {
            const auto i = static_cast<size_t>(band * columns + c);
            if (!d.blocks[i].empty())
                d.cones[i] = SphereBlockCone(d.blocks[i], builder);
        }
    };
    std::vector<std::future<void>> made;
    for (int32_t band = 0; band < rows; ++band) {
        try {
            made.push_back(std::async(std::launch::async, row, band));
        } catch (const std::system_error &) {
            made.push_back(std::async(std::launch::deferred, row, band)); // made when asked for
        }
    }
    for (int32_t band = 0; band < rows; ++band) {
        made[static_cast<size_t>(band)].get();
        use(band, columns);
    }
}

// The block's runs of one tile as one strip: between two runs the pairs (last, last) and
// (first, first) make quads of no area, which GL draws nothing of, so the runs' own quads are
// drawn as before but in one primitive instead of one each.
void CompileSphereBlock(const std::vector<SphereRun> &runs, bool textured) {
    auto vertex = [textured](const SphereVertexData &v) {
        glNormal3f(v.normal[0], v.normal[1], v.normal[2]);
        if (textured)
            glTexCoord2f(v.texture[0], v.texture[1]);
        glVertex3f(v.position[0], v.position[1], v.position[2]);
    };
    int32_t bound = -1;
    const SphereRun *previous = nullptr;
    for (const SphereRun &run : runs) {
        if (run.vertices.empty())
            continue;
        if (previous && (!textured || run.tile == bound)) {
            const SphereVertexData &last = previous->vertices.back(), &first = run.vertices[0];
            for (const SphereVertexData *v : {&last, &last, &first, &first})
                vertex(*v);
        } else {
            if (previous)
                glEnd();
            if (textured) {
                glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(run.tile));
                bound = run.tile;
            }
            glBegin(GL_QUAD_STRIP);
        }
        for (const SphereVertexData &v : run.vertices)
            vertex(v);
        previous = &run;
    }
    if (previous)
        glEnd();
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

namespace {

// What a body's sphere lists were built with: the bound of each block that has faces.
struct SphereLists {
    int32_t list = 0;                                  // the body's BodyList they belong to
    std::vector<std::pair<int32_t, BlockCone>> blocks; // list offset, bound
};
std::unordered_map<const BodyRecord *, SphereLists> &SphereListsOf() {
    static auto *lists = new std::unordered_map<const BodyRecord *, SphereLists>;
    return *lists;
}

// Where the body was last drawn into the depth buffer: the modelview and projection then.
struct DrawnSphere {
    std::array<GLfloat, 16> modelview, projection;
};
std::unordered_map<const BodyRecord *, DrawnSphere> &DrawnSpheres() {
    static auto *drawn = new std::unordered_map<const BodyRecord *, DrawnSphere>;
    return *drawn;
}
DrawnSphere CurrentMatrices() {
    DrawnSphere d;
    glGetFloatv(GL_MODELVIEW_MATRIX, d.modelview.data());
    glGetFloatv(GL_PROJECTION_MATRIX, d.projection.data());
    return d;
}

// The head (the untextured colour), the blocks, the ring: a run of kBodyListCount lists.
bool BuildSphereLists(BodyRecord &body, int32_t step, int32_t colour) {
    if (body.BodyList != 0)
        return true;
    const GLuint base = glGenLists(kBodyListCount);
    if (base == 0)
        return false;
    const bool textured = Textured(body);
    glNewList(base, GL_COMPILE);
    if (!textured) {
        glBindTexture(GL_TEXTURE_2D, 0);
        Colour(colour);
    }
    glEndList();
    SphereLists record;
    record.list = static_cast<int32_t>(base);
    SphereData sphere;
    ForEachSphereRow(body, step, sphere, [&](int32_t band, int32_t columns) {
        for (int32_t c = 0; c < columns; ++c) {
            const auto i = static_cast<size_t>(band * columns + c);
            if (sphere.blocks[i].empty())
                continue;
            const auto offset = static_cast<int32_t>(1 + i);
            glNewList(base + static_cast<GLuint>(offset), GL_COMPILE);
            CompileSphereBlock(sphere.blocks[i], textured);
            glEndList();
            record.blocks.emplace_back(offset, sphere.cones[i]);
        }
    });
    if (body.RingTexture != 0) {
        glNewList(base + kBodyListCount - 1, GL_COMPILE);
        DrawRingStrip(body, step);
        glEndList();
    }
    body.BodyList = record.list;
    SphereListsOf()[&body] = std::move(record);
    return true;
}

// Calls the head, the blocks that may show a face to the eye inside the view and the ring;
// everything when GL would not cull back faces or the bounds are not those of the body's lists.
void CallSphereLists(const BodyRecord &body) {
    GLint listBase = 0;
    glGetIntegerv(GL_LIST_BASE, &listBase);
    const int32_t first = body.BodyList - listBase;
    std::vector<GLint> names;
    names.reserve(kBodyListCount);
    const auto found = SphereListsOf().find(&body);
    const EyeInObject eye = CurrentEye(true);
    if (found == SphereListsOf().end() || found->second.list != body.BodyList || !eye.valid) {
        for (int32_t i = 0; i < kBodyListCount; ++i)
            names.push_back(first + i);
    } else {
        names.push_back(first);
        const ViewVolume view = CurrentViewVolume();
        for (const auto &[offset, cone] : found->second.blocks)
            if (!FacesAway(cone, eye) && !OutsideView(cone, view))
                names.push_back(first + offset);
        names.push_back(first + kBodyListCount - 1);
    }
    glCallLists(static_cast<GLsizei>(names.size()), GL_INT, names.data());
}

} // namespace

bool BuildBodyLists(BodyRecord &body, int32_t step, int32_t colour) {
    return BuildSphereLists(body, step, colour);
}

void DrawBody(BodyRecord &body, int32_t step, int32_t colour, bool lit) {
    if (body.EquatorialRadius * 1000 < FrameDistance)
        return;
    if (!BuildSphereLists(body, step, colour))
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
    CallSphereLists(body);
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    if (glIsEnabled(GL_DEPTH_TEST) && depthWrites)
        DrawnSpheres()[&body] = CurrentMatrices();
    else
        DrawnSpheres().erase(&body);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glPopMatrix();
}

bool SphereInDepthHere(const BodyRecord &body) {
    const auto found = DrawnSpheres().find(&body);
    if (found == DrawnSpheres().end())
        return false;
    const DrawnSphere now = CurrentMatrices();
    return now.modelview == found->second.modelview && now.projection == found->second.projection;
}

void ForgetSphereInDepth(const BodyRecord &body) {
    DrawnSpheres().erase(&body);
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
