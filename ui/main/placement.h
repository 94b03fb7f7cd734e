// The screen every window lives on and the helpers that change a window's frame, size, state and
// opacity, plus the texts in which window rectangles, positions and fonts are stored.
//
// Pixels are device pixels of the virtual screen (all monitors); twips are 1/1440 inch, with
// the toolkit's TwipsPerPixelX/Y (15 at 96 dpi). A window "has its frame" when it has a caption
// and sizing border (Form::HasBorder); that stands for the dialog-frame style bit.
#pragma once

#include <QFont>
#include <QRect>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QWidget;
class QMenu;

namespace tarvo {

class Form;
class Label;
class ListBox;
class Menu;
class MenuItem;

// --- Screen metrics, written only by UpdateScreenMetrics (all 0 before the first call) ---

extern int32_t DesktopWidth, DesktopHeight; // the primary monitor's right and bottom
extern int32_t MonitorLeft, MonitorTop;     // the monitor nearest to the main window
extern int32_t ScreenWidth, ScreenHeight;   // its full rectangle (not the work area)
extern int32_t VirtualLeft, VirtualTop, VirtualWidth, VirtualHeight;
extern int32_t VirtualRight, VirtualBottom;
extern bool MultiMonitor;

// What UpdateScreenMetrics reads of the screens; a test may inject another source.
struct ScreenLayout {
    QRect desktop;       // the primary monitor
    QRect mainMonitor;   // the monitor nearest to the main window (invalid: query failed)
    QRect virtualScreen; // all monitors
    QRect workArea;      // mainMonitor less the desktop's own panels (invalid: all of it)
};
extern std::function<ScreenLayout()> ScreenLayoutSource;

void UpdateScreenMetrics();

// --- The work area: where a window can be used ---

// The work area (pixels) of the monitor that holds most of the outer rectangle, or of the one
// nearest to it; with an injected ScreenLayoutSource its workArea (or its main monitor).
QRect WorkAreaFor(const QRect &outer);
// The outer rectangle moved, and shrunk where it is larger, so that it lies wholly on the work
// area; it is grown first to smallest (still no larger than the work area).
QRect KeepOnWorkArea(QRect outer, QSize smallest, const QRect &work);
// The smallest outer size (pixels) at which the window can be used: its smallest client
// (SmallestClient, the panel sizes) in the frame it has or is expected to get.
QSize SmallestOuter(const Form &window);
// Keeps the window wholly on the work area each time it is shown (the registry's windows, the
// View, model and 3D graph windows and the toolbar); a window already there is not touched.
void KeepOnWorkAreaWhenShown(Form &window);

// The description of a display device: index below 0 the primary one, else that enumeration
// index (Linux: the screens Qt knows, the primary first); "" when there is none. Trimmed.
std::string GetDisplayName(int32_t index);
// The part of a fixed-length buffer before its first NUL; "" when it has none.
std::string CStrPart(const std::string &text);
// The colour (0x00BBGGRR) of the screen pixel under the pointer.
int32_t ScreenPixelAtCursor();

// --- Stored texts ---

// "left,top,width,height" of the window's normal (restored) rectangle, pixels.
std::string PlacementToText(const Form &window);
std::string PositionToText(const Form &window); // "left,top"
// Moves and sizes the window to a placement text. Accepted only with four numeric fields that
// the window system can take (a position within ±32767, a size of 1 to 32767 pixels), and then
// kept wholly on the work area; a side below the window's smallest usable size takes the
// design's (KeepOnWorkArea); anything else leaves the window where its design and the docking put
// it. Returns whether it was applied.
bool TextToPlacement(Form &window, const std::string &text);
// Moves the window to a position text (two such fields), keeping its size, on the work area.
bool TextToPosition(Form &window, const std::string &text);
// Whether a placement or position text was applied to the window (the docking takes a restored
// panel that lies away from every edge and panel for one the user left there).
bool PlacementRestored(const Form &window);
// The four fields of a placement text when each is a number; false otherwise.
bool ParsePlacement(const std::string &text, int count, std::vector<int32_t> &fields);

// "name,size,bold,italic,&Hcolour&": the size in points as it is ("8.25", "10").
std::string FontToText(const std::string &name, double size, bool bold, bool italic,
                       int32_t colour);
std::string FontToText(const QFont &font, int32_t colour);

// --- Size, state and frame ---

// Shows the window restored: a minimised window goes back to the state it was minimised from
// (maximised stays maximised), any other becomes normal.
void RestoreForm(Form &window);
// Keeps the window inside the virtual screen less margin pixels on every side; left, top,
// width, height in twips, each below 0 meaning the window's current value. Nothing while
// minimised. The pure rule is KeepInScreenRect (twips in and out).
void KeepInScreen(Form &window, int32_t margin, int32_t left = -1, int32_t top = -1,
                  int32_t width = -1, int32_t height = -1);
struct TwipsRect {
    int32_t left, top, width, height;
    bool operator==(const TwipsRect &) const = default;
};
TwipsRect KeepInScreenRect(TwipsRect r, int32_t margin, double twipsX, double twipsY);

void FullSize(Form &window, bool fullWidth, bool fullHeight);
void ToggleMaximized(Form &window);

// Frame style bits.
constexpr int32_t WS_BORDER = 0x00800000;
constexpr int32_t WS_DLGFRAME = 0x00400000;
constexpr int32_t WS_CAPTION = 0x00C00000;
constexpr int32_t WS_THICKFRAME = 0x00040000;
// The bits a window loses with its frame: 0x00440000 when DisplayAdapter contains "AMD" or
// "ATI" (case-sensitive), else 0x00C40000.
int32_t FrameStyleMask();
// mode 0 removes the frame, 1 toggles it, any other value adds it.
void SetBorder(Form &window, bool apply, int32_t mode, bool noSizingBorder);
void ToggleFullScreen(Form &window);
void ToggleMainFullScreen(Form &window, bool apply);
bool IsFullScreen(const Form *window);
// The remembered state of ToggleMainFullScreen (0 normal, 2 maximised).
extern int32_t MainFullScreenState;

// Opacity: 0 at or below 0, 255 at or above 1, else the whole part of opacity × 255 + 0.5.
int32_t OpacityAlpha(double opacity);
// Mode 0 removes layering; -1 makes the window layered and click-through; other modes keep the
// click-through state. Returns the alpha set.
int32_t SetOpacity(Form &window, double opacity, int32_t mode);

void FlatListBox(ListBox &list);
void FlatComboBox(QWidget &combo);

// --- Menus and row glyphs ---

// The anchor of a popup at a control: x = left + (right > 0 ? right : right != 0 ? width : 0),
// likewise y with below and the height, in the container's units.
QPoint PopupAnchor(const QRect &control, int32_t right, int32_t below);
// Shows menu (nullptr: the main window's popup menu, through the services) at the pointer or at
// the control's anchor; the menu's own visibility is kept.
void PopupMenuAt(Form *form, Menu *menu, QWidget *control, int32_t right, int32_t below,
                 int32_t flags);
void SetChecked(MenuItem &item, bool value);
bool IsRowActive(const Label &label);
void SetRowActive(Label &label, bool on);
void ToggleRowActive(Label &label);

} // namespace tarvo
