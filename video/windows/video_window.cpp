/*
 * Plays one file or stream per window and keeps a list of the windows, in which the first has a
 * special part: further players are added from it, and the sync functions steer only its player.
 * Activate shows, hides or asks, making the player when needed; OpenFile hands it a name and waits
 * for its events to set OpenState, after which ResizeVideo fits the window to the picture. These
 * waits run input, so another open or the end of the window can come in between and is tested for
 * afterwards. Window positions are in twips, client sizes in pixels.
 */
#include "video/windows/video_window.h"

#include "common/calendar.h"
#include "common/files.h"
#include "common/value_helpers.h"
#include "engine/frontend.h"
#include "platform/media/media_player.h"
#include "video/windows/player_properties.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/desktop.h"
#include "platform/toolkit/picture_box.h"
#include "platform/toolkit/window_kind.h"
#include "startup/names.h"
#include "startup/startup.h"
#include "startup/status_note.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "ui/main/camera_mouse.h"
#include "ui/main/docking.h"
#include "ui/main/input_box.h"
#include "ui/main/key_map.h"
#include "ui/main/main_menu.h"
#include "ui/main/placement.h"
#include "ui/main/view_window.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QKeyEvent>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace tarvo {

const char *const ExampleStreamAddress = "rtsp://camera.example.org:8080";

namespace {

constexpr int kTab = 9, kEnter = 13, kEsc = 27, kSpace = 32, kPageUp = 33, kPageDown = 34,
              kEnd = 35, kHome = 36, kPrint = 44, kMenu = 93, kF1 = 112, kF11 = 122, kF12 = 123;
// Bits that are added together: Shift with Ctrl arrives as 3, so tests for one key use & and tests
// for an exact combination use ==.
constexpr int kShift = 1, kCtrl = 2, kAlt = 4;
// One bound for both waits in OpenFile together, not for each.
constexpr double kOpenSeconds = 60;
constexpr int32_t kVideoFilter = 10;
constexpr int32_t kPercents[] = {25, 50, 75, 100, 150, 200};

// The list does not own the windows. Its guarded pointers turn null when a window is destroyed, so
// readers skip null entries.
std::vector<QPointer<VideoWindow>> &Windows() {
    static std::vector<QPointer<VideoWindow>> windows;
    return windows;
}

bool IsAddress(const std::string &name) {
    return name.find("://") != std::string::npos;
}


void Separator(Menu &menu) {
    menu.AddItem("-").Action()->setText(QString());
}

// Lets input run for a moment without spinning the processor.
void DeliverInput() {
    DoEvents();
    QThread::msleep(2);
}

// While the player asks for a file or an address, its own key (Ctrl+F4, with Shift for an
// address) cancels the question, as the key hides the window otherwise.
class AskCancelKey : public QObject {
public:
    // The filter sees the events of the whole application, so the object must live only as long as
    // the question does.
    AskCancelKey() { qApp->installEventFilter(this); }
    ~AskCancelKey() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *e) override {
        // Qt sends ShortcutOverride ahead of the key press. Accepting it keeps the key from firing
        // a menu shortcut, so that it arrives as the KeyPress which closes the question.
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride)
            return false;
        auto *k = static_cast<QKeyEvent *>(e);
        const Qt::KeyboardModifiers mods =
            k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        // Shift is masked out and Ctrl must be what remains: Ctrl+F4 and Ctrl+Shift+F4 match,
        // Ctrl+Alt+F4 does not.
        if (k->key() != Qt::Key_F4 || (mods & ~Qt::ShiftModifier) != Qt::ControlModifier)
            return false;
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return false;
        if (e->type() == QEvent::KeyPress) {
            // A dialog is rejected, so that it ends as if cancelled; another modal window can only
            // be closed.
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            else
                modal->close();
        }
        e->accept();
        return true;
    }
};

} // namespace

// Returns a copy, so that a loop over it survives windows being added or removed. The pointers in
// it are plain ones and must not be used after input has run.
std::vector<VideoWindow *> LoadedVideoWindows() {
    std::vector<VideoWindow *> list;
    for (const QPointer<VideoWindow> &w : Windows())
        if (w)
            list.push_back(w.data());
    return list;
}

VideoWindow *FirstVideoWindow() {
    for (VideoWindow *w : LoadedVideoWindows())
        if (w->First)
            return w;
    return nullptr;
}

VideoWindow::VideoWindow(Form *owner, bool first) : PanelForm(owner), First(first) {
    setObjectName("Video");
    SetCaption("Video");
    TrySetBackColor(0x000000);
    TrySetForeColor(0xFFFFFF);
    SetKeyPreview(true);
    SetTitleBoxes(*this, false, true);
    Move(Left(), Top(), 4800, 4800);
    InitFileDialog(FileDialog, 0, 0);
    Resize = [this] { FormResize(); };
    // The close button only hides the window, as the Hide item does; player and file stay loaded.
    QueryUnload = [this](bool &cancel, int mode) {
        if (mode == UnloadFromControlMenu) {
            cancel = true;
            Activate({});
        }
    };
    BuildMenu();
    auto &list = Windows();
    // Entries of destroyed windows are dropped here, so the list does not grow with them.
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    if (first)
        list.insert(list.begin(), this);
    else
        list.push_back(this);
}

// The player goes first, while the window that its handlers capture still exists.
VideoWindow::~VideoWindow() {
    delete WMP;
    WMP = nullptr;
    auto &list = Windows();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void VideoWindow::BuildMenu() {
    mnPlay = &mnMenu.AddItem("Play", [this] { PlayAction(); });
    mnOpen = &mnMenu.AddItem("Open video " + Ellipsis, [this] {
        // The empty name makes OpenFile ask for one.
        std::string f;
        OpenFile(f, false);
    });
    mnOpenURL = &mnMenu.AddItem("Open URL " + Ellipsis, [this] {
        std::string f;
        OpenFile(f, true);
    });
    Separator(mnMenu);
    Menu &size = mnMenu.AddSubmenu("Video size");
    Menu &fixed = size.AddSubmenu("Fixed");
    mnSize = &fixed.AddArray([this](int i) { FixedSize(i); });
    // Entry 0 is a placeholder until SetMenuState fills the list from VideoSizes.
    mnSize->Load(0, Ellipsis);
    for (int32_t p : kPercents) {
        MenuItem &item = size.AddItem(std::to_string(p) + " %", [this, p] { ResizeVideo(p); });
        mnSizePercent[p] = &item;
    }
    mnSizePercent[100]->SetChecked(true);
    mnFullScreen = &mnMenu.AddItem("Full screen", [this] { FullScreen(); });
    mnShowControls = &mnMenu.AddItem("Show controls", [this] { ToggleControls(); });
    mnSync = &mnMenu.AddItem("Sync video", [this] { ToggleSync(); });
    Separator(mnMenu);
    mnAddPlayer = &mnMenu.AddItem("Add player", [this] { Activate({"", false, true}); });
    Separator(mnMenu);
    mnHide = &mnMenu.AddItem("Hide", [this] { Activate({}); });
}

// Makes the player and ties its events to this window. On failure WMP stays null, which the other
// methods take as nothing to do.
bool VideoWindow::CreatePlayer() {
    MediaPlayer *p = MediaPlayer::Create(Client(), "Player");
    if (!p)
        return false;
    WMP = p;
    SetUpPlayer(*p, true, true);
    // OpenState is 0 while an open is pending, 1 once the stream is there and 2 after an error.
    // These two handlers are what ends the first wait in OpenFile.
    p->NewStream = [this] { OpenState = 1; };
    p->Error = [this] { OpenState = 2; };
    p->mouse.MouseDown = [this](int b, int s, double x, double y) { PlayerMouseDown(b, s, x, y); };
    p->mouse.MouseMove = [this](int b, int s, double x, double y) { PlayerMouseMove(b, s, x, y); };
    p->mouse.MouseUp = [this](int b, int s, double x, double y) { PlayerMouseUp(b, s, x, y); };
    p->keys.KeyDown = [this](int &k, int &s) { PlayerKeyDown(k, s); };
    p->keys.KeyUp = [this](int &k, int &s) { PlayerKeyUp(k, s); };
    p->setGeometry(0, 0, ScaleWidth(), ScaleHeight());
    p->show();
    // The window's keys are the player's.
    setFocusProxy(p);
    return true;
}

// On a visible window this adds a player, asks for an address or hides, in that order of
// precedence. On a hidden one it makes the player if needed, asks when an address is wanted or
// nothing is loaded, and then shows the window.
void VideoWindow::Activate(const ActivateArgs &args) {
    try {
        if (isVisible()) {
            if (args.add) {
                AddPlayer();
            } else if (args.useUrl) {
                std::string f;
                OpenFile(f, true);
            } else {
                if (WMP) {
                    if (IsAddress(WMP->FileName()))
                        WMP->Stop();
                    else
                        WMP->Pause();
                    // A full-screen picture is a window of its own: bring it back first.
                    WMP->SetDisplaySize(DisplayFit);
                }
                Hide();
            }
            return;
        }
        if (askCancelled_)
            return;
        if (!WMP && !CreatePlayer())
            return;
        // Input runs while a file opens: the window may be gone afterwards.
        QPointer<VideoWindow> self(this);
        std::string f;
        // Records that this call has asked for a name. A window that merely comes back keeps its
        // file and size and skips the fitting below.
        bool opened = false;
        if (args.useUrl) {
            OpenFile(f, true);
            opened = true;
        } else if (WMP && WMP->FileName().empty()) {
            OpenFile(f, false);
            opened = true;
        }
        if (!self)
            return;
        // A question answered with Cancel leaves no empty window behind. The key that asked
        // may still be on its way to the main window's parents: until input runs again it does
        // not ask once more.
        if (opened && f.empty() && WMP && WMP->FileName().empty()) {
            askCancelled_ = true;
            QTimer::singleShot(0, this, [this] { askCancelled_ = false; });
            return;
        }
        Show();
        // Shown again, the window keeps the size it had (fixed or dragged).
        if (!opened || OpenState != 1)
            return;
        // The client size is known once the window manager has framed the window (at most a
        // second): the picture's size is set again then.
        const double framed = Clock() + 1;
        // Equal frame and client rectangles mean that no frame has been added yet.
        while (self && isVisible() && frameGeometry() == geometry() && Clock() < framed)
            DeliverInput();
        // ... and the client laid out in it.
        for (const double settled = Clock() + 0.1; self && Clock() < settled;)
            DeliverInput();
        if (!self)
            return;
        ResizeVideo(0);
        if (WMP)
            WMP->setFocus();
    } catch (...) {
    }
}

// Uses what is there before making anything new: a hidden first window is shown, then a hidden
// further one, and only when all are visible is another created.
void VideoWindow::AddPlayer() {
    VideoWindow *first = FirstVideoWindow();
    if (!first)
        return;
    if (!first->isVisible()) {
        first->Activate({});
        return;
    }
    for (VideoWindow *w : LoadedVideoWindows())
        if (w != first && !w->isVisible()) {
            w->Activate({});
            return;
        }
    auto *w = new VideoWindow(static_cast<Form *>(first->parentWidget()), false);
    // Zero in both means that no window has been placed yet, so the steps start from where the
    // first window stands now.
    if (first->LastX == 0 && first->LastY == 0) {
        first->LastX = first->Left();
        first->LastY = first->Top();
    }
    // Each new window goes 25 pixels further right and down than the last: at 15 twips per pixel
    // that is 375 twips, and 750 for the second.
    first->LastX += 25 * TwipsPerPixelX();
    first->LastY += 25 * TwipsPerPixelY();
    w->Move(static_cast<int>(std::lround(first->LastX)), static_cast<int>(std::lround(first->LastY)));
    w->Activate({});
}

// Does not look at VideoSync itself, and neither does VideoSyncShift: the caller decides whether
// the video follows. Without a first window or its player both do nothing.
void VideoSyncPlay(bool play) {
    VideoWindow *first = FirstVideoWindow();
    if (first && first->WMP)
        play ? first->WMP->Play() : first->WMP->Pause();
}

// Moves relative to the present position; a negative number of seconds goes back.
void VideoSyncShift(double seconds) {
    VideoWindow *first = FirstVideoWindow();
    if (first && first->WMP)
        first->WMP->SetCurrentPosition(first->WMP->CurrentPosition() + seconds);
}

void VideoWindow::StopAll() {
    // Hidden windows are in the list too, so their players are stopped as well.
    for (VideoWindow *w : LoadedVideoWindows())
        if (w->WMP) {
            w->WMP->Pause();
            w->WMP->Stop();
        }
}

// Full screen is a state of the player, not of the window, so other methods ask DisplaySize and
// not WindowState for it.
void VideoWindow::FullScreen() {
    if (WMP)
        WMP->SetDisplaySize(WMP->DisplaySize() == DisplayFullScreen ? DisplayFit
                                                                    : DisplayFullScreen);
}

// A positive n becomes the new percentage, while 0 fits the window again with the present one.
// Before a picture size is known the percentage is only kept for later.
void VideoWindow::ResizeVideo(int32_t n) {
    if (n > 0)
        VideoSize = n;
    if (VideoSize <= 0)
        VideoSize = 100;
    if (!WMP || WMP->ImageSourceWidth() == 0 || WMP->ImageSourceHeight() == 0)
        return;
    WMP->SetShowControls(VideoControls);
    WMP->SetShowStatusBar(VideoControls);
    const int32_t bar = VideoControls ? PlayerBarHeight : 0;
    // Multiplied before dividing, so little is lost to whole numbers: 75 % of 1278 is 95850 / 100
    // = 958.
    int32_t w = VideoSize * WMP->ImageSourceWidth() / 100;
    int32_t picture = VideoSize * WMP->ImageSourceHeight() / 100;
    // A picture larger than the work area is scaled down to fit it with the frame and the bar.
    const QRect work = ScreenOf(this).workArea;
    const double tx = TwipsPerPixelX(), ty = TwipsPerPixelY();
    // The frame is the outer size, converted to pixels, less the client size, and never below
    // zero.
    const int32_t frameW = std::max<int32_t>(0, int32_t(std::lround(Width() / tx)) - ScaleWidth());
    const int32_t frameH =
        std::max<int32_t>(0, int32_t(std::lround(Height() / ty)) - ScaleHeight());
    const int32_t maxW = work.width() - frameW, maxH = work.height() - frameH - bar;
    if (WindowState() == StateNormal && maxW > 0 && maxH > 0 && (w > maxW || picture > maxH)) {
        // The smaller ratio keeps the picture's shape: 2000 x 1000 with room for 1500 x 800 gives
        // 0.75 and 0.8, so it becomes 1500 x 750. The bar is not scaled, as maxH already leaves
        // room for it. VideoSize keeps the chosen percentage.
        const double k = std::min(double(maxW) / w, double(maxH) / picture);
        w = std::max<int32_t>(1, int32_t(std::floor(w * k)));
        picture = std::max<int32_t>(1, int32_t(std::floor(picture * k)));
    }
    const int32_t h = picture + bar;
    // The resize runs the handler; an unchanged or refused size runs it here.
    if ((w == ScaleWidth() && h == ScaleHeight()) || !tarvo::ResizeClient(*this, w, h, false))
        FormResize();
    // ... and the whole window stays on the work area.
    if (WindowState() != StateNormal || work.isEmpty())
        return;
    const int32_t outerW = w + frameW, outerH = h + frameH;
    const int32_t left = int32_t(std::lround(Left() / tx)), top = int32_t(std::lround(Top() / ty));
    // With a work area from 0 to 1920 and a window 800 wide, left may be 0 to 1120, so 1500
    // becomes 1120. The inner max keeps the upper bound from falling below the lower one for a
    // window wider than the area, which std::clamp does not allow.
    const int32_t newLeft =
        std::clamp(left, work.left(), std::max(work.left(), work.left() + work.width() - outerW));
    const int32_t newTop =
        std::clamp(top, work.top(), std::max(work.top(), work.top() + work.height() - outerH));
    if (newLeft != left || newTop != top)
        Move(int(std::lround(newLeft * tx)), int(std::lround(newTop * ty)));
}

void VideoWindow::FormResize() {
    if (!WMP)
        return;
    // This also ends a full-screen picture, so whatever resizes the window leaves full screen.
    WMP->SetDisplaySize(DisplayFit);
    WMP->setGeometry(0, 0, ScaleWidth(), ScaleHeight());
}

// The name is passed both ways: an empty one is asked for and the answer written back, so the
// caller knows from a name still empty that the question was cancelled.
void VideoWindow::OpenFile(std::string &file, bool isUrl) {
    if (!WMP)
        return;
    if (file.empty()) {
        // Lives just for this block, so Ctrl+F4 gets its usual meaning back once the question is
        // answered.
        AskCancelKey cancelKey;
        if (isUrl) {
            if (InputBoxWindow *box = InputBox())
                file = box->Exec("Type a server address to connect " + Ellipsis + "\nExample: \"" +
                                     ExampleStreamAddress + "\"",
                                 "Open URL", "rtsp://", true);
        } else {
            file = OpenFileDialog(FileDialog, "", kVideoFilter, VideosFolder, false);
        }
    }
    if (file.empty() || !WMP)
        return;
    // The flag only chose the question; from here the name itself decides, so a plain path typed
    // as an address is opened as a file.
    isUrl = IsAddress(file);
    const std::string kind = isUrl ? "stream" : "file";
    SetCaption(isUrl ? file : BaseNameOf(file));
    ShowStatus("Opening video " + kind + " " + Ellipsis);
    // Each open takes a new number. If another starts during the waits below, the numbers differ
    // and this call returns without reporting anything.
    const int serial = ++openSerial_;
    QPointer<VideoWindow> self(this);
    QPointer<MediaPlayer> player(WMP);
    // Reset before the name is set, so that an event raised during SetFileName is not overwritten.
    OpenState = 0;
    WMP->SetFileName(file);
    // Input runs while the player opens: a key or menu here may start another open, which then
    // judges the outcome itself.
    const double deadline = Clock() + kOpenSeconds;
    // self is tested first because openSerial_ belongs to the window and cannot be read once that
    // is gone.
    auto superseded = [&] { return !self || !player || openSerial_ != serial; };
    while (OpenState == 0 && Clock() < deadline) {
        DeliverInput();
        if (superseded())
            return;
    }
    // Runs input at least once more after the stream is announced, then waits until the player has
    // left its waiting state.
    do {
        DeliverInput();
        if (superseded())
            return;
    } while (Clock() < deadline && WMP->PlayState() == PlayerWaiting);
    // A file must also have a picture size and a length. A stream is judged by the error event
    // alone, as it need not have a length.
    const bool failed = OpenState == 2 ||
                        (!isUrl && (WMP->ImageSourceHeight() <= 0 || WMP->ImageSourceWidth() <= 0 ||
                                    WMP->Duration() <= 0));
    if (!failed) {
        NoteOpened();
        ResizeVideo(0);
    } else if (OpenState == 2) {
        ShowStatus("Open " + kind + " error", 2000);
    } else {
        // No error was raised, so the opening note is just cleared.
        ShowStatus("");
    }
}

void VideoWindow::PlayAction() {
    if (!WMP)
        return;
    if (WMP->PlayState() != PlayerPlaying)
        WMP->Play();
    else if (IsAddress(WMP->FileName()))
        WMP->Stop();
    else
        WMP->Pause();
}

void VideoWindow::FixedSize(int index) {
    if (WindowState() != StateNormal)
        SetWindowState(StateNormal);
    std::vector<double> v(2, 0.0);
    // A caption such as "640 x 480" gives 640 and 480. Unless both numbers are positive, as with
    // the placeholder, nothing is resized. The size is that of the whole client area, bar
    // included, and VideoSize does not change.
    SplitToDoubles((*mnSize)[index].Caption(), " x ", v);
    if (v[0] > 0 && v[1] > 0)
        tarvo::ResizeClient(*this, static_cast<int32_t>(v[0]), static_cast<int32_t>(v[1]), false);
}

void VideoWindow::ToggleControls() {
    // In full screen the change is refused: ResizeVideo leads to FormResize, which would end it.
    if (!WMP || WMP->DisplaySize() == DisplayFullScreen)
        return;
    VideoControls = !VideoControls;
    ResizeVideo(0);
}

void VideoWindow::ToggleSync() {
    VideoSync = !VideoSync;
    // Only switching sync on touches the simulation; switching it off leaves these values as they
    // are.
    if (!VideoSync)
        return;
    RealTime = 255;
    CallFrontend(EngineFrontend.OptionsUpdateSimulation);
    RunState = 0;
}

// Runs just before the menu opens, so the captions and ticks need no upkeep when the states change
// elsewhere.
void VideoWindow::SetMenuState() {
    if (!WMP)
        return;
    mnPlay->SetCaption(WMP->PlayState() == PlayerPlaying ? "Pause" : "Play");
    SetChecked(*mnSync, VideoSync);
    SetChecked(*mnShowControls, VideoControls);
    SetChecked(*mnFullScreen, WMP->DisplaySize() == DisplayFullScreen);
    // A count of 1 means that only the placeholder is there. It is renamed and the rest are added
    // from index 1, which happens once.
    if (mnSize->Count() == 1 && !VideoSizes.empty()) {
        (*mnSize)[0].SetCaption(VideoSizes[0]);
        for (size_t i = 1; i < VideoSizes.size(); ++i)
            mnSize->Load(static_cast<int>(i), VideoSizes[i]);
    }
    // A percentage outside the menu, such as 120, leaves all of them unticked.
    for (auto &[p, item] : mnSizePercent)
        SetChecked(*item, VideoSize == p);
}

void VideoWindow::ShowVideoMenu() {
    if (!WMP)
        return;
    SetMenuState();
    PopupMenu(mnMenu, QCursor::pos());
}

// The strip at the bottom belongs to the player's own controls, so clicks and drags there must not
// play or seek. With the controls hidden the full height counts.
bool VideoWindow::AboveBar(double y) const {
    return WMP && y < WMP->height() - (VideoControls ? PlayerBarHeight : 0);
}

void VideoWindow::PlayerMouseDown(int button, int shift, double, double y) {
    // Left with a modifier is left out, since it starts a seeking drag in PlayerMouseMove.
    if (button == LeftButton && shift == 0 && AboveBar(y))
        PlayAction();
}

void VideoWindow::PlayerMouseMove(int button, int shift, double x, double y) {
    const bool middle = button == MiddleButton;
    const bool leftWith = button == LeftButton && shift != 0;
    if ((middle || leftWith) && AboveBar(y)) {
        // Any modifier makes the middle button fine, but with the left button Ctrl alone stays
        // coarse. Dragging 10 pixels to the right moves on 10 seconds, or 0.4 when fine.
        const bool fine = (middle && shift != 0) || (button == LeftButton && (shift & (kShift | kAlt)));
        WMP->SetCurrentPosition(WMP->CurrentPosition() + (x - MouseX) * (fine ? 0.04 : 1.0));
    }
    // Kept up to date on moves without a button too, so a drag starts from where the pointer is
    // and does not jump.
    MouseX = static_cast<float>(x);
    MouseY = static_cast<float>(y);
}

void VideoWindow::PlayerMouseUp(int button, int, double, double) {
    if (button == RightButton)
        ShowVideoMenu();
}

void VideoWindow::PlayerKeyDown(int &keyCode, int &shift) {
    if (!WMP)
        return;
    const int key = keyCode;
    auto pass = [&] { ForwardKeyDown(keyCode, shift); };
    // Shift wins over the others: Shift with Ctrl steps 0.04 seconds, Ctrl or Alt 10, and no
    // modifier 1.
    const double step = (shift & kShift) ? 0.04 : (shift & (kCtrl | kAlt)) ? 10.0 : 1.0;
    switch (key) {
    case kMenu:
        ShowVideoMenu();
        return;
    case kPageUp:
    case kPageDown:
        WMP->SetCurrentPosition(WMP->CurrentPosition() + (key == kPageUp ? -step : step));
        return;
    case kHome:
        WMP->SetCurrentPosition(0);
        return;
    case kEnd:
        WMP->SetCurrentPosition(WMP->Duration());
        return;
    case kSpace:
    case kEnter:
        if (shift != 0) {
            pass();
        } else if (key == kSpace) {
            PlayAction();
        } else {
            std::string f;
            OpenFile(f, false);
        }
        return;
    case kEsc:
        // In full screen Esc does nothing here; otherwise it hides the window.
        if (WMP->DisplaySize() != DisplayFullScreen)
            Activate({});
        return;
    default:
        break;
    }
    // Only Ctrl by itself toggles full screen. F11 in any other state falls to the next branch and
    // is passed on.
    if (key == kF11 && shift == kCtrl)
        FullScreen();
    else if (key >= kF1 && key <= kF12)
        pass();
    else if (((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') || key == kTab) &&
             (shift & (kCtrl | kAlt)))
        pass();
}

void VideoWindow::PlayerKeyUp(int &keyCode, int &shift) { PrintScreenKeyUp(keyCode, shift); }

} // namespace tarvo
