/*
 * Copies screen rectangles and reads the pointer through one X connection shared by the grabbers
 * and the free functions. Open sizes the buffers and picks the way of copying: a segment shared
 * with the server or, when that cannot be set up, plain replies copied into plain_. Grab clips to
 * the root window and has GrabPart fetch the visible part; a rectangle wholly on the screen is
 * handed out from the fetch buffer itself, a clipped one is put together in own_. A pointer from
 * Pixels() therefore holds its picture only until the next Grab, Open or Close.
 */
#include "platform/screen/screen_grab.h"

#include <xcb/shm.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace tarvo {
namespace {

struct Display {
    xcb_connection_t *connection = nullptr;
    xcb_window_t root = 0;
    int32_t width = 0, height = 0;
    bool trueColour32 = false; // depth 24 held in 32-bit pixels, the layout Pixels() promises
    bool shm = false;
    bool xfixes = false;
};

// The server lists a pixel size for each depth; 32 bits padded to 32 means rows without gaps,
// which the width * 4 arithmetic relies on.
bool PixelsAre32Bit(const xcb_setup_t *setup, uint8_t depth) {
    auto it = xcb_setup_pixmap_formats_iterator(setup);
    for (; it.rem; xcb_format_next(&it))
        if (it.data->depth == depth)
            return it.data->bits_per_pixel == 32 && it.data->scanline_pad == 32;
    return false;
}

// The one connection, opened at the first use and kept for the life of the program.
Display &TheDisplay() {
    // A failed attempt is kept too: the lambda runs once, so without a display at the first use
    // connection stays null from then on.
    static Display d = [] {
        Display r;
        if (!std::getenv("DISPLAY"))
            return r;
        int screenNumber = 0;
        xcb_connection_t *c = xcb_connect(nullptr, &screenNumber);
        // xcb_connect gives an object even when it fails, and that one has to be released as well.
        if (xcb_connection_has_error(c)) {
            xcb_disconnect(c);
            return r;
        }
        const xcb_setup_t *setup = xcb_get_setup(c);
        auto screens = xcb_setup_roots_iterator(setup);
        for (int i = 0; i < screenNumber && screens.rem; ++i)
            xcb_screen_next(&screens);
        if (!screens.rem) {
            xcb_disconnect(c);
            return r;
        }
        r.connection = c;
        r.root = screens.data->root;
        r.width = screens.data->width_in_pixels;
        r.height = screens.data->height_in_pixels;
        r.trueColour32 = screens.data->root_depth == 24 && PixelsAre32Bit(setup, 24);
        if (xcb_shm_query_version_reply_t *v =
                xcb_shm_query_version_reply(c, xcb_shm_query_version(c), nullptr)) {
            r.shm = true;
            std::free(v);
        }
        // XFixes wants its version agreed before its other requests, so this is more than a test
        // for the extension.
        if (xcb_xfixes_query_version_reply_t *v = xcb_xfixes_query_version_reply(
                c, xcb_xfixes_query_version(c, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION),
                nullptr)) {
            r.xfixes = true;
            std::free(v);
        }
        return r;
    }();
    return d;
}

// The screen size may change (a monitor added): read it again at every Open.
void RefreshRootSize(Display &d) {
    xcb_get_geometry_reply_t *g =
        xcb_get_geometry_reply(d.connection, xcb_get_geometry(d.connection, d.root), nullptr);
    // Without a reply the size read before stays.
    if (g) {
        d.width = g->width;
        d.height = g->height;
        std::free(g);
    }
}

} // namespace

bool RootWindowSize(int32_t &width, int32_t &height) {
    Display &d = TheDisplay();
    if (!d.connection)
        return false;
    RefreshRootSize(d);
    width = d.width;
    height = d.height;
    return true;
}

ScreenGrabber::~ScreenGrabber() {
    Close();
}

void ScreenGrabber::Close() {
    Display &d = TheDisplay();
    // The server is told to let go before our own mapping ends; the address set to null makes a
    // second Close skip this.
    if (shmAddress_) {
        if (d.connection) {
            xcb_shm_detach(d.connection, shmSegment_);
            xcb_flush(d.connection);
        }
        shmdt(shmAddress_);
        shmAddress_ = nullptr;
    }
    shmId_ = -1;
    own_ = {};
    plain_ = {};
    pixels_ = nullptr;
    width_ = height_ = 0;
}

bool ScreenGrabber::Open(int32_t width, int32_t height, bool sharedMemory) {
    // Closing first means that a failed Open leaves the grabber closed, with width_ 0.
    Close();
    error_.clear();
    Display &d = TheDisplay();
    if (!d.connection) {
        error_ = "no X display";
        return false;
    }
    if (!d.trueColour32) {
        error_ = "the screen is not 24-bit true colour";
        return false;
    }
    // At most 2^28 pixels, 1 GiB at 4 bytes each: 16384 x 16384 just passes. The 64-bit product
    // keeps 65536 x 65536 from wrapping to 0.
    if (width < 1 || height < 1 || int64_t{width} * height > (int64_t{1} << 28)) {
        error_ = "empty or oversized area";
        return false;
    }
    RefreshRootSize(d);
    const size_t bytes = size_t(width) * size_t(height) * 4;
    // Needed with shared memory too: Grab builds clipped and black pictures here.
    own_.assign(bytes, 0);
    width_ = width;
    height_ = height;
    pixels_ = own_.data();
    // Each fallback from here on makes plain_ and leaves shmAddress_ null, by which GrabPart picks
    // the plain request.
    if (!d.shm || !sharedMemory) {
        plain_.assign(bytes, 0);
        return true;
    }
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) {
        plain_.assign(bytes, 0);
        return true;
    }
    void *address = shmat(id, nullptr, 0);
    if (address == reinterpret_cast<void *>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        plain_.assign(bytes, 0);
        return true;
    }
    // The checked attach waits for the server's answer, so the segment is not marked for removal
    // while the request is still on its way. A server on another machine cannot attach it, and the
    // plain way is used.
    const uint32_t segment = xcb_generate_id(d.connection);
    xcb_generic_error_t *e =
        xcb_request_check(d.connection, xcb_shm_attach_checked(d.connection, segment, id, 0));
    // Marked for removal at once: the segment goes when the last of us and the server detaches.
    shmctl(id, IPC_RMID, nullptr);
    if (e) {
        std::free(e);
        shmdt(address);
        plain_.assign(bytes, 0);
        return true;
    }
    shmId_ = id;
    shmSegment_ = segment;
    shmAddress_ = static_cast<uint8_t *>(address);
    return true;
}

// The rectangle has to lie within the root window, as X refuses an image request that reaches
// outside; Grab clips first. Rows come packed at the width asked for here, not at the grabber's.
const uint8_t *ScreenGrabber::GrabPart(int32_t left, int32_t top, int32_t width, int32_t height) {
    Display &d = TheDisplay();
    if (shmAddress_) {
        xcb_shm_get_image_reply_t *r = xcb_shm_get_image_reply(
            d.connection,
            xcb_shm_get_image(d.connection, d.root, int16_t(left), int16_t(top), uint16_t(width),
                              uint16_t(height), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, shmSegment_, 0),
            nullptr);
        if (!r)
            return nullptr;
        // The reply itself carries no pixels; its arrival says that the server has written them
        // into the segment.
        std::free(r);
        return shmAddress_;
    }
    xcb_get_image_reply_t *r = xcb_get_image_reply(
        d.connection,
        xcb_get_image(d.connection, XCB_IMAGE_FORMAT_Z_PIXMAP, d.root, int16_t(left), int16_t(top),
                      uint16_t(width), uint16_t(height), ~0u),
        nullptr);
    if (!r)
        return nullptr;
    const size_t bytes = size_t(width) * size_t(height) * 4;
    // A reply shorter than the rectangle counts as a failure, so the copy never reads past its
    // end.
    const bool whole = size_t(xcb_get_image_data_length(r)) >= bytes;
    if (whole)
        std::memcpy(plain_.data(), xcb_get_image_data(r), bytes);
    std::free(r);
    return whole ? plain_.data() : nullptr;
}

bool ScreenGrabber::Grab(int32_t left, int32_t top) {
    if (!IsOpen())
        return false;
    Display &d = TheDisplay();
    // A left of -100 with width 800 on a 1920 screen gives x0 0 and x1 700, so 700 columns are
    // fetched. The 64-bit sums keep a far-off corner from overflowing.
    const int32_t x0 = std::max(left, 0), y0 = std::max(top, 0);
    const int32_t x1 = int32_t(std::min<int64_t>(int64_t{left} + width_, d.width));
    const int32_t y1 = int32_t(std::min<int64_t>(int64_t{top} + height_, d.height));
    if (x0 == left && y0 == top && x1 - x0 == width_ && y1 - y0 == height_) {
        // The usual case: the server's copy is handed out as it is.
        if (const uint8_t *p = GrabPart(left, top, width_, height_)) {
            pixels_ = p;
            return true;
        }
        std::fill(own_.begin(), own_.end(), 0);
        pixels_ = own_.data();
        return false;
    }
    std::fill(own_.begin(), own_.end(), 0);
    pixels_ = own_.data();
    if (x1 <= x0 || y1 <= y0)
        return true; // wholly off the screen: black
    // The visible part row by row into its place; the rest stays black.
    const int32_t w = x1 - x0, h = y1 - y0;
    const uint8_t *from = GrabPart(x0, y0, w, h);
    if (!from)
        return false;
    // For left -100, top -50 and width 800 the first fetched row lands 50 rows down and 100 pixels
    // in, at byte (50 * 800 + 100) * 4 = 160400.
    for (int32_t y = 0; y < h; ++y)
        std::memcpy(own_.data() + (size_t(y0 - top + y) * size_t(width_) + size_t(x0 - left)) * 4,
                    from + size_t(y) * size_t(w) * 4, size_t(w) * 4);
    return true;
}

// Alpha is the top byte, so 0x01000000 already shows; an empty picture does not.
bool PointerPicture::Showing() const {
    return std::any_of(argb.begin(), argb.end(), [](uint32_t p) { return (p >> 24) != 0; });
}

bool ReadPointerPicture(PointerPicture &picture) {
    Display &d = TheDisplay();
    if (!d.connection || !d.xfixes)
        return false;
    xcb_xfixes_get_cursor_image_reply_t *r = xcb_xfixes_get_cursor_image_reply(
        d.connection, xcb_xfixes_get_cursor_image(d.connection), nullptr);
    if (!r)
        return false;
    picture.width = r->width;
    picture.height = r->height;
    picture.hotX = r->xhot;
    picture.hotY = r->yhot;
    const uint32_t *pixels = xcb_xfixes_get_cursor_image_cursor_image(r);
    const int n = xcb_xfixes_get_cursor_image_cursor_image_length(r);
    picture.argb.assign(pixels, pixels + std::max(n, 0));
    std::free(r);
    // With fewer pixels than the size claims, the size becomes 0 x 0, so a loop over width and
    // height stays inside argb.
    if (picture.argb.size() < size_t(picture.width) * size_t(picture.height))
        picture.width = picture.height = 0;
    return true;
}

bool ReadPointerPosition(int32_t &x, int32_t &y) {
    Display &d = TheDisplay();
    if (!d.connection)
        return false;
    xcb_query_pointer_reply_t *r =
        xcb_query_pointer_reply(d.connection, xcb_query_pointer(d.connection, d.root), nullptr);
    if (!r)
        return false;
    x = r->root_x;
    y = r->root_y;
    std::free(r);
    return true;
}

} // namespace tarvo
