/*
 * Keeps the screen metrics, turns window places into text and back, and holds windows on the work
 * area. UpdateScreenMetrics fills the shared metrics that KeepInScreen and FullSize read, so it
 * has to run before them. A saved placement is parsed, checked for range, brought to a usable size
 * and fitted to the work area before the window moves; WorkAreaKeeper repeats the fitting when the
 * window is shown or gets its frame. Windows are moved in twips and screens measured in pixels, so
 * the helpers convert between them. The rest deals with borders, full screen, opacity, popup menus
 * and row marks.
 */
#include "ui/main/placement.h"

#include "common/number_format.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/desktop.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/picture_box.h"
#include "startup/startup.h"
#include "startup/window_model.h"
#include "ui/main/docking.h"
#include "ui/main/panel_sizes.h"
#include "ui/main/services.h"
#include "ui/main/windows.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace tarvo {

// These metrics are in pixels and stay zero until UpdateScreenMetrics has run.
int32_t DesktopWidth = 0, DesktopHeight = 0;
int32_t MonitorLeft = 0, MonitorTop = 0;
int32_t ScreenWidth = 0, ScreenHeight = 0;
int32_t VirtualLeft = 0, VirtualTop = 0, VirtualWidth = 0, VirtualHeight = 0;
int32_t VirtualRight = 0, VirtualBottom = 0;
bool MultiMonitor = false;
// The window state ToggleMainFullScreen goes back to when it leaves full screen.
int32_t MainFullScreenState = 0;
// When set, it replaces Qt's screens both in UpdateScreenMetrics and in WorkAreaFor.
std::function<ScreenLayout()> ScreenLayoutSource;

namespace {

// A rectangle with no screen behind it stays invalid, and the callers test for that. Until the
// main window exists, the primary screen stands for its monitor.
ScreenLayout QtScreenLayout() {
    ScreenLayout l;
    if (QScreen *primary = QGuiApplication::primaryScreen()) {
        l.desktop = primary->geometry();
        l.virtualScreen = primary->virtualGeometry();
    }
    if (Form *main = MainForm()) {
        if (QScreen *s = main->screen()) {
            l.mainMonitor = s->geometry();
            l.workArea = s->availableGeometry();
        }
    } else {
        l.mainMonitor = l.desktop;
        if (QScreen *primary = QGuiApplication::primaryScreen())
            l.workArea = primary->availableGeometry();
    }
    return l;
}

// Halves go up for negative coordinates too: -2.5 gives -2, where std::round would give -3.
int32_t Round(double v) {
    return static_cast<int32_t>(std::floor(v + 0.5));
}

} // namespace

void UpdateScreenMetrics() {
    const ScreenLayout l = ScreenLayoutSource ? ScreenLayoutSource() : QtScreenLayout();
    // This is the right edge, not the plain width: a desktop at x = 100 and 1920 wide gives 2020.
    DesktopWidth = l.desktop.x() + l.desktop.width();
    DesktopHeight = l.desktop.y() + l.desktop.height();
    // Used when the main window's monitor is not known; the origin is then 0, so the screen size
    // becomes the desktop's edges.
    int32_t right = DesktopWidth, bottom = DesktopHeight;
    if (l.mainMonitor.isValid()) {
        MonitorLeft = l.mainMonitor.x();
        MonitorTop = l.mainMonitor.y();
        right = l.mainMonitor.x() + l.mainMonitor.width();
        bottom = l.mainMonitor.y() + l.mainMonitor.height();
    } else {
        MonitorLeft = MonitorTop = 0;
    }
    ScreenWidth = right - MonitorLeft;
    ScreenHeight = bottom - MonitorTop;
    VirtualLeft = l.virtualScreen.x();
    VirtualTop = l.virtualScreen.y();
    VirtualWidth = l.virtualScreen.width();
    VirtualHeight = l.virtualScreen.height();
    VirtualRight = VirtualLeft + VirtualWidth;
    VirtualBottom = VirtualTop + VirtualHeight;
    // Compares sizes and does not count screens: a 1920 × 1080 monitor in a 3840 × 1080 virtual
    // screen gives true.
    MultiMonitor = ScreenHeight != VirtualHeight || ScreenWidth != VirtualWidth;
}

// A negative index means the primary screen; one past the last screen gives an empty name. The
// screen's own name serves when maker and model are both blank.
std::string GetDisplayName(int32_t index) {
    const QList<QScreen *> screens = QGuiApplication::screens();
    QScreen *s = nullptr;
    if (index < 0)
        s = QGuiApplication::primaryScreen();
    else if (index < screens.size())
        s = screens[index];
    if (!s)
        return "";
    QString name = (s->manufacturer() + " " + s->model()).trimmed();
    if (name.isEmpty())
        name = s->name();
    // The NUL is added because CStrPart gives an empty string for text without one.
    return CStrPart(name.trimmed().toStdString() + '\0');
}

// Text "ab", NUL, "cd" gives "ab"; "ab" with no NUL gives an empty string, not "ab".
std::string CStrPart(const std::string &text) {
    const auto nul = text.find('\0');
    return nul == std::string::npos ? std::string() : text.substr(0, nul);
}

int32_t ScreenPixelAtCursor() {
    return PixelAtPointer();
}

// The order left, top, width, height is the one TextToPlacement reads back, so the two must change
// together.
std::string PlacementToText(const Form &window) {
    const QRect r = window.NormalRect();
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + "," + std::to_string(r.width()) +
           "," + std::to_string(r.height());
}

std::string PositionToText(const Form &window) {
    const QRect r = window.NormalRect();
    return std::to_string(r.x()) + "," + std::to_string(r.y());
}

// On failure the vector may hold the fields read so far, so it is to be used only after true.
bool ParsePlacement(const std::string &text, int count, std::vector<int32_t> &fields) {
    fields.clear();
    size_t start = 0;
    for (int i = 0; i < count; ++i) {
        const size_t comma = text.find(',', start);
        const bool last = i == count - 1;
        // The last field must have no comma after it and the others must have one: "1,2,3" read
        // for four fields fails at the third.
        if (last != (comma == std::string::npos))
            return false; // too few or too many fields
        std::string field = text.substr(start, last ? std::string::npos : comma - start);
        while (!field.empty() && field.front() == ' ')
            field.erase(0, 1);
        // The carriage return is dropped as well, as text from a file with CR LF line ends can
        // carry one.
        while (!field.empty() && (field.back() == ' ' || field.back() == '\r'))
            field.pop_back();
        double v = 0;
        const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), v);
        // The end test refuses trailing text such as "12px". std::from_chars accepts "inf" and
        // "nan", so these are refused separately, and the limit of 1e7 keeps Round's cast within
        // int32_t.
        if (field.empty() || ec != std::errc() || end != field.data() + field.size() ||
            !std::isfinite(v) || std::fabs(v) > 1e7)
            return false;
        fields.push_back(Round(v));
        start = comma + 1;
    }
    return true;
}

// Gives the work area of the screen that holds most of the window. With no screen at all the
// result is invalid, which KeepOnWorkArea takes as no limit.
QRect WorkAreaFor(const QRect &outer) {
    if (ScreenLayoutSource) {
        const ScreenLayout l = ScreenLayoutSource();
        return l.workArea.isValid()      ? l.workArea
               : l.mainMonitor.isValid() ? l.mainMonitor
                                         : l.virtualScreen;
    }
    QScreen *best = nullptr;
    int64_t bestArea = 0, bestDistance = 0;
    for (QScreen *s : QGuiApplication::screens()) {
        const QRect both = s->geometry().intersected(outer);
        const int64_t area = both.isEmpty() ? 0 : int64_t(both.width()) * both.height();
        const QPoint d = s->geometry().center() - outer.center();
        const int64_t distance = int64_t(d.x()) * d.x() + int64_t(d.y()) * d.y();
        // The distance between centres decides only while no screen overlaps the window, so a
        // window left on a removed monitor goes to the nearest one.
        if (!best || area > bestArea || (area == bestArea && area == 0 && distance < bestDistance))
            best = s, bestArea = area, bestDistance = distance;
    }
    return best ? best->availableGeometry() : QRect();
}

// On a work area of 1920 × 1040 at 0, 0, a window of 400 × 300 at 1800, 1000 moves to 1520, 740. A
// default QSize is -1 × -1 and so sets no minimum.
QRect KeepOnWorkArea(QRect outer, QSize smallest, const QRect &work) {
    if (!work.isValid())
        return outer;
    // The work area is applied last and wins over the smallest size. It also keeps the upper bound
    // of the clamps below from falling under the lower one, which std::clamp requires.
    const int w = std::min(std::max(outer.width(), smallest.width()), work.width());
    const int h = std::min(std::max(outer.height(), smallest.height()), work.height());
    const int x = std::clamp(outer.x(), work.x(), work.x() + work.width() - w);
    const int y = std::clamp(outer.y(), work.y(), work.y() + work.height() - h);
    return {x, y, w, h};
}

namespace {

// At 15 twips to the pixel, 1510 twips are 100.67 pixels and give 101.
QRect OuterPixels(const Form &window) {
    const double tx = TwipsPerPixelX(), ty = TwipsPerPixelY();
    return {Round(window.Left() / tx), Round(window.Top() / ty), Round(window.Width() / tx),
            Round(window.Height() / ty)};
}

void MovePixels(Form &window, const QRect &r) {
    const double tx = TwipsPerPixelX(), ty = TwipsPerPixelY();
    window.Move(Round(r.x() * tx), Round(r.y() * ty), Round(r.width() * tx),
                Round(r.height() * ty));
}

// A move alone when the size stays, so that a size the window waits to get is kept.
void MoveKept(Form &window, const QRect &outer, const QRect &kept) {
    if (kept.size() != outer.size())
        return MovePixels(window, kept);
    window.Move(Round(kept.x() * TwipsPerPixelX()), Round(kept.y() * TwipsPerPixelY()));
}

// The window system's coordinates are 16-bit: a value beyond them is no place at all.
bool FitsWindowSystem(const std::vector<int32_t> &f, bool sized) {
    for (size_t i = 0; i < f.size(); ++i) {
        // Fields from the third on are a width and a height when sized is set, and must be at
        // least 1; positions may be negative.
        const bool size = sized && i >= 2;
        if (f[i] < (size ? 1 : -32768) || f[i] > 32767)
            return false;
    }
    return true;
}

// Puts the window back wholly on the work area when it is shown.
class WorkAreaKeeper : public QObject {
public:
    // The window is the parent, so Qt deletes the keeper with it. That keeps the reference valid,
    // and the pointer held by Framed.
    explicit WorkAreaKeeper(Form &window) : QObject(&window), window_(window) {
        window.installEventFilter(this);
        // Placed before its frame was known, the window is placed again in the frame it got:
        // kept on the work area, and docked with its real size when the panels snap.
        window.Framed = [this] {
            Keep();
            if (Check("Options.SnapPanels").Checked())
                ArrangePanelsSoon();
        };
    }
    // Returns false so that the window still handles the event itself.
    bool eventFilter(QObject *watched, QEvent *e) override {
        if (e->type() == QEvent::Show && watched == &window_)
            Keep();
        return false;
    }

private:
    // Only a window in its normal state is corrected; a minimised or maximised one keeps its state
    // and place.
    void Keep() {
        if (window_.WindowState() != StateNormal)
            return;
        const QRect outer = OuterPixels(window_);
        // No smallest size is given, so this step can shrink a window to the work area but never
        // enlarges it.
        const QRect kept = KeepOnWorkArea(outer, QSize(), WorkAreaFor(outer));
        if (kept != outer)
            MoveKept(window_, outer, kept);
    }

    Form &window_;
};

} // namespace

namespace {
// The frame and the menu bar round the client, as the window has or expects them.
QSize AroundClient(const Form &window) {
    // An outer size of 216 × 139 round a client of 200 × 100 gives 16 × 39. Negative differences
    // count as 0.
    const QRect outer = OuterPixels(window);
    return {std::max(0, outer.width() - window.ScaleWidth()),
            std::max(0, outer.height() - window.ScaleHeight())};
}

// A side saved below the size the window can be used at is no size the user chose: it goes
// back to the design's (a window with no design grows to its smallest).
QRect UsableSize(QRect outer, const Form &window) {
    const QSize smallest = SmallestOuter(window);
    const std::optional<ClientSize> d = DesignClient(WindowName(&window));
    // A design without a height takes the client height the window has now.
    const QSize design =
        d ? QSize(d->width, d->height.value_or(window.ScaleHeight())) + AroundClient(window)
          : smallest;
    // Each side is judged on its own. With a smallest width of 300 and a design of 320, a saved
    // 250 becomes 320, while a saved 310 stays.
    if (outer.width() < smallest.width())
        outer.setWidth(std::max(design.width(), smallest.width()));
    if (outer.height() < smallest.height())
        outer.setHeight(std::max(design.height(), smallest.height()));
    return outer;
}
} // namespace

QSize SmallestOuter(const Form &window) {
    const QSize client = SmallestClient(window);
    if (client.isEmpty())
        return {};
    return client + AroundClient(window);
}

void KeepOnWorkAreaWhenShown(Form &window) {
    // The property marks the window, so a second call adds no second event filter and does not
    // replace Framed.
    constexpr const char *kept = "tarvoKeptOnWorkArea";
    if (window.property(kept).toBool())
        return;
    window.setProperty(kept, true);
    new WorkAreaKeeper(window);
}

namespace {
// Set by TextToPlacement and TextToPosition once their text is accepted; the first LayoutPanels
// leaves the sizes of such panels alone.
constexpr const char *RestoredProperty = "tarvoRestored";
}

bool PlacementRestored(const Form &window) {
    return window.property(RestoredProperty).toBool();
}

// True means that the text was usable, not that the window moved: a minimised window is marked as
// restored but left where it is.
bool TextToPlacement(Form &window, const std::string &text) {
    std::vector<int32_t> f;
    if (!ParsePlacement(text, 4, f) || !FitsWindowSystem(f, true))
        return false;
    window.setProperty(RestoredProperty, true);
    if (window.WindowState() == StateMinimized)
        return true;
    // The size is settled first, since a side that grows can push the window over the edge of the
    // work area.
    const QRect outer = UsableSize(QRect(f[0], f[1], f[2], f[3]), window);
    MovePixels(window, KeepOnWorkArea(outer, SmallestOuter(window), WorkAreaFor(outer)));
    return true;
}

bool TextToPosition(Form &window, const std::string &text) {
    std::vector<int32_t> f;
    if (!ParsePlacement(text, 2, f) || !FitsWindowSystem(f, false))
        return false;
    window.setProperty(RestoredProperty, true);
    if (window.WindowState() == StateMinimized)
        return true;
    // Only the place comes from the text; the size is the window's own.
    const QRect outer(QPoint(f[0], f[1]), OuterPixels(window).size());
    MoveKept(window, outer, KeepOnWorkArea(outer, QSize(), WorkAreaFor(outer)));
    return true;
}

std::string FontToText(const std::string &name, double size, bool bold, bool italic,
                       int32_t colour) {
    char hex[16];
    // The unsigned cast avoids a minus sign: 255 gives "FF" and -1 gives "FFFFFFFF". Eight digits
    // at most, so the buffer is large enough.
    const auto r = std::to_chars(hex, hex + sizeof hex, static_cast<uint32_t>(colour), 16);
    std::string h(hex, r.ptr);
    for (char &c : h)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The size as it is: a rounded 8.25 pt would come back as 8 pt at the next start.
    return name + "," + NumberText(size) + "," + (bold ? "1" : "0") + "," + (italic ? "1" : "0") +
           ",&H" + h + "&";
}

std::string FontToText(const QFont &font, int32_t colour) {
    return FontToText(font.family().toStdString(), font.pointSizeF(), font.bold(), font.italic(),
                      colour);
}

void RestoreForm(Form &window) {
    // The shutdown restores a minimised main window before its state is saved: a maximised one
    // that was minimised must come back maximised, or the next start loses it.
    const bool minimized = window.WindowState() == StateMinimized;
    // Qt keeps the maximised flag next to the minimised one, so it still tells what the window was
    // before.
    const bool maximized = window.windowState().testFlag(Qt::WindowMaximized);
    window.SetWindowState(minimized && maximized ? StateMaximized : StateNormal);
    window.show();
    window.update();
}

// Margin m is in pixels, the rectangle in twips. At 15 twips to the pixel, a margin of 10 and a
// virtual screen 1920 wide from 0, the limits are 150 and 28650, so a window 3000 wide at 28000
// moves to 25650.
TwipsRect KeepInScreenRect(TwipsRect r, int32_t m, double tx, double ty) {
    const int32_t minLeft = Round(tx * (m + VirtualLeft));
    const int32_t maxRight = Round(tx * (VirtualWidth - 2 * m)) + minLeft;
    const int32_t minTop = Round(ty * (m + VirtualTop));
    const int32_t maxBottom = Round(ty * (VirtualHeight - 2 * m)) + minTop;
    // The size is cut before the position is limited, so the right-hand limit cannot fall to the
    // left of minLeft; the same holds for the height.
    r.width = std::min(r.width, maxRight - minLeft);
    r.left = std::min(r.left, maxRight - r.width);
    r.height = std::min(r.height, maxBottom - minTop);
    r.top = std::min(r.top, maxBottom - r.height);
    r.top = std::max(r.top, minTop);
    r.left = std::max(r.left, minLeft);
    return r;
}

// A negative argument keeps the window's present value, so a negative position cannot be asked for
// here.
void KeepInScreen(Form &window, int32_t margin, int32_t left, int32_t top, int32_t width,
                  int32_t height) {
    if (window.WindowState() == StateMinimized)
        return;
    const TwipsRect now{window.Left(), window.Top(), window.Width(), window.Height()};
    TwipsRect r{left < 0 ? now.left : left, top < 0 ? now.top : top, width < 0 ? now.width : width,
                height < 0 ? now.height : height};
    r = KeepInScreenRect(r, margin, TwipsPerPixelX(), TwipsPerPixelY());
    // A window already within the limits is not moved at all.
    if (!(r == now))
        window.Move(r.left, r.top, r.width, r.height);
}

// The state and the border are changed before the move, so the rectangle goes to a normal window
// without a frame. The sizes come from the last UpdateScreenMetrics.
void FullSize(Form &window, bool fullWidth, bool fullHeight) {
    if (window.WindowState() != StateNormal)
        window.SetWindowState(StateNormal);
    window.SetBorder(false);
    const double tx = TwipsPerPixelX(), ty = TwipsPerPixelY();
    window.Move(Round((fullWidth ? VirtualLeft : 0) * tx),
                Round((fullHeight ? VirtualTop : 0) * ty),
                Round((fullWidth ? VirtualWidth : DesktopWidth) * tx),
                Round((fullHeight ? VirtualHeight : DesktopHeight) * ty));
}

void ToggleMaximized(Form &window) {
    window.SetWindowState(window.WindowState() == StateMaximized ? StateNormal : StateMaximized);
}

// WS_CAPTION is WS_DLGFRAME together with WS_BORDER, so the two results differ only in the
// WS_BORDER bit.
int32_t FrameStyleMask() {
    if (DisplayAdapter.find("AMD") != std::string::npos ||
        DisplayAdapter.find("ATI") != std::string::npos)
        return WS_DLGFRAME | WS_THICKFRAME;
    return WS_CAPTION | WS_THICKFRAME;
}

// The toolkit knows a window with or without its caption and sizing frame; a frame without a
// sizing border is not offered, so noSizingBorder gives the full frame as well.
void SetBorder(Form &window, bool, int32_t mode, bool) {
    // Mode 1 toggles the border, 0 removes it and any other value, such as -1, gives it back.
    const bool remove = mode == 1 ? window.HasBorder() : mode == 0;
    window.SetBorder(!remove);
}

void ToggleFullScreen(Form &window) {
    if (window.WindowState() == StateMaximized) {
        SetBorder(window, true, -1, false);
        window.SetWindowState(StateNormal);
    } else {
        SetBorder(window, true, 0, false);
        window.SetWindowState(StateMaximized);
    }
}

void ToggleMainFullScreen(Form &window, bool) {
    const int state = window.WindowState();
    if (state == StateMinimized)
        return;
    // The border tells which way to go: a window that has one enters full screen, one without
    // leaves it.
    if (window.HasBorder()) {
        window.SetBorder(false);
        // Uses the state read before the window was maximised, so a window that was already
        // maximised stays so on leaving.
        MainFullScreenState = state;
        if (state != StateMaximized)
            window.SetWindowState(StateMaximized);
    } else {
        if (state != MainFullScreenState)
            window.SetWindowState(MainFullScreenState);
        window.SetBorder(true);
    }
}

bool IsFullScreen(const Form *window) {
    return window && !window->HasBorder() && window->WindowState() == StateMaximized;
}

int32_t OpacityAlpha(double opacity) {
    // Written as a negation so that NaN gives 0 too. An opacity of 0.5 gives 127.5 + 0.5 = 128.
    if (!(opacity > 0))
        return 0;
    if (opacity >= 1)
        return 255;
    return static_cast<int32_t>(std::floor(opacity * 255 + 0.5));
}

int32_t SetOpacity(Form &window, double opacity, int32_t mode) {
    if (mode == 0) {
        window.SetOpacity(255, false);
        return 255;
    }
    const int32_t alpha = OpacityAlpha(opacity);
    // Mode -1 lets the mouse through the window. Other modes except 0 keep the present setting, so
    // it lasts until a call with mode 0.
    const bool through = mode == -1 || window.windowFlags().testFlag(Qt::WindowTransparentForInput);
    window.SetOpacity(alpha, through);
    window.update();
    return alpha;
}

void FlatListBox(ListBox &list) {
    list.setFrameShape(QFrame::NoFrame);
    list.update();
}

void FlatComboBox(QWidget &combo) {
    // Only direct children are looked at; a frame nested deeper keeps its shape.
    for (QObject *child : combo.children())
        if (auto *frame = qobject_cast<QFrame *>(child))
            frame->setFrameShape(QFrame::NoFrame);
    combo.update();
}

// A positive offset counts pixels from the left or top edge, a negative one means the far edge and
// 0 the near edge. For a control of 80 × 25 at 10, 20, right 0 and below -1 give 10, 45, just
// under it.
QPoint PopupAnchor(const QRect &c, int32_t right, int32_t below) {
    const int x = c.x() + (right > 0 ? right : right != 0 ? c.width() : 0);
    const int y = c.y() + (below > 0 ? below : below != 0 ? c.height() : 0);
    return {x, y};
}

void PopupMenuAt(Form *form, Menu *menu, QWidget *control, int32_t right, int32_t below, int32_t) {
    if (!form)
        form = MainForm();
    if (!menu) {
        if (MainServices.ShowMainMenuAt)
            MainServices.ShowMainMenuAt(control, right, below);
        return;
    }
    QMenu *q = menu->QtMenu();
    // Remembered so that the entry is as visible after the popup as it was before.
    const bool visible = menu->Entry().Visible();
    QPoint at = QCursor::pos();
    if (control && control->parentWidget()) {
        // Units of the container: pixels here.
        at = control->parentWidget()->mapToGlobal(PopupAnchor(control->geometry(), right, below));
    }
    if (q)
        PopupMenu(*menu, at);
    if (menu->Entry().Visible() != visible)
        menu->Entry().SetVisible(visible);
}

void SetChecked(MenuItem &item, bool value) {
    if (item.Checked() != value)
        item.SetChecked(value);
}

// Three captions count as active, but SetRowActive writes only "a": a row showing "5" comes back
// as "a" after two toggles.
bool IsRowActive(const Label &label) {
    const std::string c = label.Caption();
    return c == "5" || c == "3" || c == "a";
}

void SetRowActive(Label &label, bool on) {
    label.SetCaption(on ? "a" : "");
}

void ToggleRowActive(Label &label) {
    SetRowActive(label, !IsRowActive(label));
}

} // namespace tarvo
