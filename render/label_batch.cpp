#include "render/label_batch.h"

#include "render/frame_record.h"
#include "render/gl_state.h"
#include "render/glyph_runs.h"
#include "render/raster.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <vector>

// GL 1.4; declared here as the headers may have come without prototypes.
extern "C" void glWindowPos2f(GLfloat x, GLfloat y);

namespace tarvo {

namespace {

// The first page is small: a new texture costs the driver its whole size at once (llvmpipe
// clears it), and a start draws only a few labels. The others hold whatever a page can.
constexpr int kFirstPageSize = 512;
constexpr int kPageSize = 2048;
constexpr size_t kMaxPages = 4;
// Within this of a pixel's half glDrawPixels' own rounding decides the pixels the image covers.
constexpr float kHalfBand = 1.0f / 256;

struct Slot {
    size_t page = 0;
    int x = 0, y = 0, w = 0, h = 0;
};

struct Shelf {
    int y = 0, h = 0, x = 0;
};

struct Page {
    GLuint texture = 0;
    int size = kPageSize;
    int top = 0;
    std::vector<Shelf> shelves;
};

struct Item {
    enum class Kind : uint8_t { Pixels, Exact, Text } kind = Kind::Pixels;
    // Pixels: the window pixel of the image's first column and row; Text: of the first column
    // and row of a rectangle of window pixels holding all it draws, with w and h
    int col = 0, row = 0;
    Slot slot;                    // Pixels
    float x = 0, y = 0;           // Exact: the raster position; Text: the pixel frame's origin
    int w = 0, h = 0;             // Exact, Text
    std::vector<uint8_t> pixels;  // Exact
    const GLFont *font = nullptr; // Text
    std::string bytes;            // Text
};

// The state that the collected drawing depends on and that may differ between two labels: the
// capabilities (the last three off while anything is collected), then the blend factors.
constexpr std::array<GLenum, 7> kKeyCaps = {GL_BLEND,        GL_ALPHA_TEST, GL_SCISSOR_TEST,
                                            GL_STENCIL_TEST, GL_DEPTH_TEST, GL_FOG,
                                            GL_TEXTURE_2D};
using StateKey = std::array<GLint, kKeyCaps.size() + 2>;

StateKey CurrentState() {
    StateKey s{};
    for (size_t i = 0; i < kKeyCaps.size(); ++i)
        s[i] = glIsEnabled(kKeyCaps[i]);
    glGetIntegerv(GL_BLEND_SRC, &s[kKeyCaps.size()]);
    glGetIntegerv(GL_BLEND_DST, &s[kKeyCaps.size() + 1]);
    return s;
}

bool Collectable(const StateKey &s) {
    return s[4] == 0 && s[5] == 0 && s[6] == 0;
}

void Enable(GLenum cap, bool on) {
    if (on)
        glEnable(cap);
    else
        glDisable(cap);
}

struct Batch {
    int open = 0;
    std::vector<Item> items;
    StateKey state{};
    std::vector<Page> pages;
    std::unordered_map<std::string, Slot> kept;
};

Batch &B() {
    static Batch batch;
    return batch;
}

bool NearHalf(float v) {
    const float f = v - std::floor(v);
    return std::fabs(f - 0.5f) < kHalfBand;
}

// The first pixel column (or row) whose centre an image starting at v covers.
int FirstPixel(float v) {
    return static_cast<int>(std::ceil(static_cast<double>(v) - 0.5));
}

// Quads per draw. llvmpipe's cost per quad rises several times over (its memory for the
// vertices of a draw is taken and given back by the page) once a draw holds more than about 150;
// the labels' quads go in draws of about this many.
constexpr size_t kQuadsPerDraw = 64;

// After the glEnd of a draw's quads: Mesa joins consecutive GL_QUADS runs into one draw until
// the state changes, and loading the (identity) modelview again is such a change.
void EndDraw() {
    glLoadIdentity();
}

// The quads of the Pixels items of a run: the images on whole pixels through nearest texels, in a
// state where the fragments get exactly the texels (the state glDrawPixels' own fragments have).
void DrawPixelRun(const std::vector<Item> &items, size_t begin, size_t end) {
    const Batch &b = B();
    GLint view[4] = {0, 0, 1, 1};
    glGetIntegerv(GL_VIEWPORT, view);
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_POLYGON_BIT | GL_TRANSFORM_BIT |
                 GL_VIEWPORT_BIT);
    for (GLenum cap : {GL_LIGHTING, GL_CULL_FACE, GL_POLYGON_STIPPLE, GL_POLYGON_SMOOTH,
                       GL_POLYGON_OFFSET_FILL, GL_TEXTURE_1D, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T,
                       GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q, GL_CLIP_PLANE0, GL_CLIP_PLANE1,
                       GL_CLIP_PLANE2, GL_CLIP_PLANE3, GL_CLIP_PLANE4, GL_CLIP_PLANE5})
        glDisable(cap);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    // A viewport three times the view's, centred on it: images past its edges are cut by the
    // window as glDrawPixels' are, not by the view.
    const double vw = view[2], vh = view[3];
    glViewport(view[0] - view[2], view[1] - view[3], 3 * view[2], 3 * view[3]);
    for (GLenum m : {GL_TEXTURE, GL_PROJECTION, GL_MODELVIEW}) {
        glMatrixMode(m);
        glPushMatrix();
        glLoadIdentity();
    }
    auto cx = [&](int px) { return static_cast<float>((px - view[0] + vw) * 2 / (3 * vw) - 1); };
    auto cy = [&](int py) { return static_cast<float>((py - view[1] + vh) * 2 / (3 * vh) - 1); };
    float unit = 1.0f / kPageSize;
    size_t page = SIZE_MAX, quads = 0;
    for (size_t i = begin; i < end; ++i) {
        const Item &it = items[i];
        if (it.kind != Item::Kind::Pixels)
            continue;
        if (it.slot.page != page || quads >= kQuadsPerDraw) {
            if (page != SIZE_MAX) {
                glEnd();
                EndDraw();
            }
            if (it.slot.page != page) {
                glBindTexture(GL_TEXTURE_2D, b.pages[it.slot.page].texture);
                unit = 1.0f / static_cast<float>(b.pages[it.slot.page].size);
            }
            page = it.slot.page;
            glBegin(GL_QUADS);
            quads = 0;
        }
        ++quads;
        const float x0 = cx(it.col), x1 = cx(it.col + it.slot.w);
        const float y0 = cy(it.row), y1 = cy(it.row + it.slot.h);
        const float s0 = static_cast<float>(it.slot.x) * unit;
        const float s1 = static_cast<float>(it.slot.x + it.slot.w) * unit;
        const float t0 = static_cast<float>(it.slot.y) * unit;
        const float t1 = static_cast<float>(it.slot.y + it.slot.h) * unit;
        glTexCoord2f(s0, t0);
        glVertex2f(x0, y0);
        glTexCoord2f(s1, t0);
        glVertex2f(x1, y0);
        glTexCoord2f(s1, t1);
        glVertex2f(x1, y1);
        glTexCoord2f(s0, t1);
        glVertex2f(x0, y1);
    }
    if (page != SIZE_MAX)
        glEnd();
    for (GLenum m : {GL_TEXTURE, GL_PROJECTION, GL_MODELVIEW}) {
        glMatrixMode(m);
        glPopMatrix();
    }
    glPopAttrib();
}

void DrawExact(const Item &it) {
    glPushAttrib(GL_CURRENT_BIT);
    glWindowPos2f(it.x, it.y);
    glDrawPixels(it.w, it.h, GL_RGBA, GL_UNSIGNED_BYTE, it.pixels.data());
    glPopAttrib();
}

// The Text items of a run, in one pixel frame: the quads of a textured font in draws of about
// kQuadsPerDraw, at the vertices that the matrix moves of their own calls would give them (whole
// pixels, so the same pixels); any other font by those calls.
void DrawTextRun(const std::vector<Item> &items, size_t begin, size_t end) {
    BeginOverlay2D();
    glColor4ub(255, 255, 255, 255);
    glEnable(GL_TEXTURE_2D);
    const GLFont *bound = nullptr;
    bool open = false;
    size_t quads = 0;
    for (size_t i = begin; i < end; ++i) {
        const Item &it = items[i];
        if (it.kind != Item::Kind::Text)
            continue;
        const GLFont &font = *it.font;
        if (&font != bound || !TexturedFont(font)) {
            if (open)
                glEnd();
            open = false;
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(font.Texture));
            bound = &font;
        }
        const auto *bytes = reinterpret_cast<const uint8_t *>(it.bytes.data());
        if (!TexturedFont(font)) {
            glPushMatrix();
            glTranslatef(it.x, it.y, 0);
            glPushMatrix(); // the line breaks pop back to it
            CallText(font, bytes, it.bytes.size());
            glPopMatrix();
            glPopMatrix();
            continue;
        }
        if (open && quads >= kQuadsPerDraw) {
            glEnd();
            EndDraw();
            open = false;
        }
        if (!open) {
            glBegin(GL_QUADS);
            quads = 0;
        }
        open = true;
        quads += TexturedQuadsAt(font, bytes, it.bytes.size(), it.x, it.y);
    }
    if (open)
        glEnd();
    glDisable(GL_TEXTURE_2D);
    EndOverlay2D();
}

// Which window pixels the Text items of a run may draw on, in cells of 16 x 16 pixels of the view
// (those past its edges counted in its edge cells).
class Covered {
public:
    void Start() {
        glGetIntegerv(GL_VIEWPORT, view_);
        cols_ = std::max(1, (view_[2] + kCell - 1) / kCell);
        rows_ = std::max(1, (view_[3] + kCell - 1) / kCell);
        cells_.assign(static_cast<size_t>(cols_) * static_cast<size_t>(rows_), 0);
        any_ = false;
    }
    void Mark(const Item &it) {
        Visit(it.col, it.row, it.w, it.h, [&](uint8_t &c) {
            c = 1;
            return false;
        });
        any_ = true;
    }
    bool Hit(int col, int row, int w, int h) {
        return any_ && Visit(col, row, w, h, [](uint8_t &c) { return c != 0; });
    }

private:
    static constexpr int kCell = 16;
    template <class F> bool Visit(int col, int row, int w, int h, F f) {
        const int c0 = Cell(col - view_[0], cols_), c1 = Cell(col - view_[0] + w - 1, cols_);
        const int r0 = Cell(row - view_[1], rows_), r1 = Cell(row - view_[1] + h - 1, rows_);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                if (f(cells_[static_cast<size_t>(r) * static_cast<size_t>(cols_) +
                             static_cast<size_t>(c)]))
                    return true;
        return false;
    }
    static int Cell(int px, int n) { return std::clamp(px >= 0 ? px / kCell : -1, 0, n - 1); }
    GLint view_[4] = {0, 0, 1, 1};
    int cols_ = 1, rows_ = 1;
    std::vector<uint8_t> cells_;
    bool any_ = false;
};

// Draws the collected items in the state they were collected in.
void Flush() {
    Batch &b = B();
    if (b.items.empty())
        return;
    const StateKey now = CurrentState();
    const bool restore = now != b.state;
    if (restore) {
        glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT);
        for (size_t i = 0; i < kKeyCaps.size(); ++i)
            Enable(kKeyCaps[i], b.state[i] != 0);
        glBlendFunc(static_cast<GLenum>(b.state[kKeyCaps.size()]),
                    static_cast<GLenum>(b.state[kKeyCaps.size() + 1]));
    }
    const std::vector<Item> &items = b.items;
    static Covered covered;
    for (size_t i = 0; i < items.size();) {
        if (items[i].kind == Item::Kind::Exact) {
            DrawExact(items[i++]);
            continue;
        }
        // A run: its Pixels items are drawn first, then its Text items, so it ends before an
        // image that would go over pixels an earlier text may draw on. The order of the pixels
        // any two items share is kept.
        covered.Start();
        bool pixels = false, text = false;
        size_t end = i;
        for (; end < items.size() && items[end].kind != Item::Kind::Exact; ++end) {
            const Item &it = items[end];
            if (it.kind == Item::Kind::Text) {
                covered.Mark(it);
                text = true;
            } else if (covered.Hit(it.col, it.row, it.slot.w, it.slot.h)) {
                break;
            } else {
                pixels = true;
            }
        }
        if (pixels)
            DrawPixelRun(items, i, end);
        if (text)
            DrawTextRun(items, i, end);
        i = end;
    }
    if (restore)
        glPopAttrib();
    b.items.clear();
}

Page NewPage(int size) {
    Page p;
    p.size = size;
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGenTextures(1, &p.texture);
    if (p.texture == 0)
        return p;
    glBindTexture(GL_TEXTURE_2D, p.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    return p;
}

bool PlaceIn(Page &p, size_t index, int w, int h, Slot &out) {
    for (Shelf &s : p.shelves) {
        if (s.h == h && s.x + w <= p.size) {
            out = {index, s.x, s.y, w, h};
            s.x += w;
            return true;
        }
    }
    if (w > p.size || p.top + h > p.size)
        return false;
    p.shelves.push_back({p.top, h, w});
    out = {index, 0, p.top, w, h};
    p.top += h;
    return true;
}

// A slot of w x h texels; when the pages are full everything kept is dropped (what the batch
// holds is drawn first, as it refers to them).
bool Allocate(int w, int h, Slot &out) {
    Batch &b = B();
    if (w <= 0 || h <= 0 || w > kPageSize || h > kPageSize)
        return false;
    for (size_t i = 0; i < b.pages.size(); ++i)
        if (PlaceIn(b.pages[i], i, w, h, out))
            return true;
    if (b.pages.size() < kMaxPages) {
        Page p = NewPage(b.pages.empty() && w <= kFirstPageSize && h <= kFirstPageSize
                             ? kFirstPageSize
                             : kPageSize);
        if (p.texture == 0)
            return false;
        b.pages.push_back(std::move(p));
        return PlaceIn(b.pages.back(), b.pages.size() - 1, w, h, out);
    }
    Flush();
    b.kept.clear();
    for (Page &p : b.pages) {
        p.top = 0;
        p.shelves.clear();
    }
    for (size_t i = 0; i < b.pages.size(); ++i)
        if (PlaceIn(b.pages[i], i, w, h, out))
            return true;
    return false;
}

void Upload(const Slot &s, const uint8_t *rgba) {
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, B().pages[s.page].texture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, s.x, s.y, s.w, s.h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    glPopClientAttrib();
}

// An image to draw: rows bottom first, four bytes red, green, blue, alpha.
struct Image {
    const uint8_t *rgba = nullptr;
    int w = 0, h = 0;
};

Item ExactItem(const Image &image, float x, float y) {
    Item it;
    it.kind = Item::Kind::Exact;
    it.x = x;
    it.y = y;
    it.w = image.w;
    it.h = image.h;
    it.pixels.assign(image.rgba, image.rgba + static_cast<size_t>(image.w) * image.h * 4);
    return it;
}

// The image kept under the key (made by make(Image &) -> bool when it is not) whose lists or
// glDrawPixels would start at raster position (x, y).
template <class Make> void AddImage(const std::string &key, float x, float y, Make make) {
    Batch &b = B();
    Image image;
    if (NearHalf(x) || NearHalf(y)) {
        if (make(image))
            b.items.push_back(ExactItem(image, x, y));
        return;
    }
    Slot slot;
    if (const auto found = b.kept.find(key); found != b.kept.end()) {
        slot = found->second;
    } else {
        if (!make(image))
            return;
        if (!Allocate(image.w, image.h, slot)) {
            // Larger than a page: drawn as it would be at once.
            Flush();
            DrawExact(ExactItem(image, x, y));
            return;
        }
        Upload(slot, image.rgba);
        b.kept.emplace(key, slot);
    }
    Item it;
    it.kind = Item::Kind::Pixels;
    it.col = FirstPixel(x);
    it.row = FirstPixel(y);
    it.slot = slot;
    b.items.push_back(std::move(it));
}

bool KnownMarker(int32_t list) {
    return list != 0 && (list == WhiteDotMarker || list == GreenDotMarker || list == RedDotMarker ||
                         list == SmallGreenDotMarker || list == SmallRedDotMarker);
}

} // namespace

LabelBatch::LabelBatch() {
    Batch &b = B();
    if (b.open++ == 0)
        b.state = CurrentState();
    OpenDepthCopy();
}

LabelBatch::~LabelBatch() {
    Batch &b = B();
    if (--b.open == 0)
        Flush();
    CloseDepthCopy();
}

void DrawBetweenLabels() {
    Flush();
    ForgetDepthCopy();
}

bool Batching() {
    Batch &b = B();
    if (b.open == 0)
        return false;
    const StateKey now = CurrentState();
    if (!Collectable(now)) {
        DrawBetweenLabels();
        return false;
    }
    if (now != b.state) {
        Flush();
        b.state = now;
    }
    return true;
}

bool BatchMarker(int32_t list, float x, float y) {
    if (!KnownMarker(list))
        return false;
    const MarkerImage *m = FindMarkerImage(list);
    if (!m || m->Width <= 0 || m->Height <= 0)
        return false;
    std::string key(1, 'M');
    key.append(reinterpret_cast<const char *>(&m->Width), sizeof m->Width);
    key.append(reinterpret_cast<const char *>(m->Pixels.data()),
               m->Pixels.size() * sizeof(int32_t));
    // The move as glBitmap makes it, in single precision.
    AddImage(key, x + static_cast<float>(m->XMove), y + static_cast<float>(m->YMove),
             [&](Image &image) {
                 image = {reinterpret_cast<const uint8_t *>(m->Pixels.data()), m->Width, m->Height};
                 return true;
             });
    return true;
}

bool BatchBitmapText(const GLFont &font, const std::string &bytes, float x, float y) {
    if (font.ListBase == 0 || bytes.empty())
        return true;
    if (font.Strip.empty())
        return false;
    static LineImage line;
    std::string key;
    const auto *data = reinterpret_cast<const uint8_t *>(bytes.data());
    const size_t count = bytes.size();
    for (size_t i = 0; i < count;) {
        size_t end = i;
        while (end < count && data[end] != 13)
            ++end;
        const size_t last = end < count ? end + 1 : end; // the break's own cell is drawn too
        key.assign(1, 'T');
        key.append(reinterpret_cast<const char *>(&font.Serial), sizeof font.Serial);
        key.append(bytes, i, last - i);
        AddImage(key, x, y, [&](Image &image) {
            if (!ComposeLine(font, data + i, last - i, line))
                return false;
            image = {line.Pixels.data(), static_cast<int>(line.Width),
                     static_cast<int>(line.Height)};
            return true;
        });
        // The line break's pop back to the line start and move one line down.
        y += -static_cast<float>(font.LineHeight);
        i = last;
    }
    return true;
}

void BatchTexturedText(const GLFont &font, const std::string &bytes, float tx, float ty) {
    Item it;
    it.kind = Item::Kind::Text;
    it.font = &font;
    it.bytes = bytes;
    it.x = tx;
    it.y = ty;
    // The window pixels of the quads' pixel-frame rectangle, a pixel more on every side.
    const auto [wide, lines] =
        TexturedExtent(font, reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
    GLint view[4] = {0, 0, 1, 1};
    glGetIntegerv(GL_VIEWPORT, view);
    double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
    for (const double fx : {static_cast<double>(tx), static_cast<double>(tx) + wide})
        for (const double fy :
             {static_cast<double>(ty), static_cast<double>(ty) + lines * font.LineHeight}) {
            const auto &m = FramePixelMatrix;
            const double cw = m[3] * fx + m[7] * fy + m[15];
            const double nx = (m[0] * fx + m[4] * fy + m[12]) / cw;
            const double ny = (m[1] * fx + m[5] * fy + m[13]) / cw;
            const double win[2] = {view[0] + (nx + 1) * view[2] / 2,
                                   view[1] + (ny + 1) * view[3] / 2};
            for (int k = 0; k < 2; ++k) {
                lo[k] = std::min(lo[k], win[k]);
                hi[k] = std::max(hi[k], win[k]);
            }
        }
    constexpr double kFar = 1 << 24;
    it.col = static_cast<int>(std::clamp(std::floor(lo[0]) - 1, -kFar, kFar));
    it.row = static_cast<int>(std::clamp(std::floor(lo[1]) - 1, -kFar, kFar));
    it.w = static_cast<int>(std::clamp(std::ceil(hi[0]) + 1, -kFar, kFar)) - it.col;
    it.h = static_cast<int>(std::clamp(std::ceil(hi[1]) + 1, -kFar, kFar)) - it.row;
    B().items.push_back(std::move(it));
}

void DrawMarker(int32_t list) {
    if (list == 0)
        return;
    if (Batching()) {
        GLint valid = 0;
        glGetIntegerv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
        if (valid == 0)
            return; // GL draws nothing there
        GLfloat pos[4] = {};
        glGetFloatv(GL_CURRENT_RASTER_POSITION, pos);
        if (BatchMarker(list, pos[0], pos[1]))
            return;
        Flush();
    }
    glCallList(static_cast<GLuint>(list));
}

void ReleaseLabelImages() {
    Batch &b = B();
    b.items.clear();
    b.kept.clear();
    for (Page &p : b.pages)
        if (p.texture != 0)
            glDeleteTextures(1, &p.texture);
    b.pages.clear();
}

} // namespace tarvo
