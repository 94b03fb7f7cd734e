/*
 * Puts a camera stream and its thumbnail selector on screen. Two adapters turn the calls of the
 * stream and the selector into widget operations, while the window turns clicks, keys, menu picks
 * and timer ticks into SetStream, SetSelector and SetCursor calls. Activate both shows and hides a
 * window, starting or stopping the capture with it. The loaded windows share one list, and the
 * first of them also keeps the place of the last added one. Handlers wrap separate steps in
 * separate SkipOnError calls, so that a failing step does not take the next ones with it.
 */
#include "video/windows/onboard_window.h"

#include "common/errors.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/desktop.h"
#include "platform/toolkit/picture_box.h"
#include "platform/toolkit/shapes.h"
#include "platform/toolkit/window_kind.h"
#include "startup/names.h"
#include "startup/status_note.h"
#include "startup/window_model.h"
#include "ui/main/docking.h"
#include "ui/main/main_menu.h"
#include "ui/main/pictures.h"
#include "ui/main/placement.h"
#include "ui/main/services.h"
#include "ui/main/view_window.h"
#include "video/camera_layout.h"

#include <QAction>
#include <QCursor>
#include <QElapsedTimer>
#include <QLayout>
#include <QPainter>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace tarvo {

namespace {

constexpr int kEsc = 27, kMenu = 93, kF11 = 122, kDigit1 = 49, kDigit9 = 57;
constexpr int kCtrl = 2;
constexpr int32_t kStripBack = 0x404040, kWhite = 0xFFFFFF, kBlue = 0xFF0000;
constexpr int32_t kLightBorder = 0xE0E0E0, kSepColour = 0x808080;
constexpr int32_t kPercents[] = {25, 50, 75, 100, 150, 200};
// The index is the StreamQuality value, so the order matters, and BuildMenu loads exactly indices
// 0 to 4. Qt menus set the text after the tab in a column of its own.
const char *const kQualities[] = {"Default", "Very low\t56kbps", "Low\t100kbps",
                                  "Normal\t256kbps", "High\t768kbps"};
const char *const kStripTip = "Camera selector", *const kStreamTip = "Start or stop video stream",
                  *const kCameraTip = "Refresh cameras";

// The entries are QPointers, which turn null when their window is destroyed; readers have to skip
// those.
std::vector<QPointer<OnboardWindow>> &Windows() {
    static std::vector<QPointer<OnboardWindow>> windows;
    return windows;
}

void Separator(Menu &menu) { menu.AddItem("-").Action()->setText(QString()); }

void Tip(const std::string &text) { CallService(MainServices.TipUpdate, text); }

// An empty text takes the tip down. It is sent only when a tip shows, and not at all while
// TipVisible is unbound.
void HideTip() {
    if (MainServices.TipVisible && MainServices.TipVisible())
        Tip(std::string());
}

// The light behind a strip button, 2 pixels around its 16-pixel image.
Shape *Light(QWidget *strip, int x) {
    auto *s = new Shape(strip);
    s->setGeometry(x - 2, 9, 20, 20);
    s->SetFillStyle(FillSolid);
    s->SetFillColor(LightOff);
    s->SetBorderColor(kLightBorder);
    return s;
}

Image *StripButton(QWidget *strip, int x, const std::string &file) {
    auto *i = new Image(strip);
    i->setGeometry(x, 11, 16, 16);
    // A picture that fails to load leaves the button in place without one, and the window can
    // still be built.
    SkipOnError([&] { LoadImagePicture(*i, file); });
    return i;
}

} // namespace

// --- The stream's host ---------------------------------------------------------------------

void OnboardHost::Status(const std::string &text, int32_t ms) { ShowStatus(text, ms); }

void OnboardHost::DeliverInput() { DoEvents(); }

void OnboardHost::SetCaption(const std::string &caption) { w_.SetCaption(caption); }

void OnboardHost::SetClipboard(const std::string &text) {
    ClipboardClear();
    ClipboardSetText(text);
}

uintptr_t OnboardHost::VideoOwner() { return static_cast<uintptr_t>(w_.Client()->winId()); }

void OnboardHost::FillStreamLight(int32_t colour) { w_.bStream->SetFillColor(colour); }

bool OnboardHost::NormalState() { return w_.WindowState() == StateNormal; }

// A hidden window lays its client out only when shown: sizes read or set before that would
// start from the client's stale size.
void OnboardHost::LayOut() {
    if (QLayout *l = w_.layout(); l && !w_.isVisible()) {
        // activate does nothing for a layout that counts as up to date, so it is invalidated
        // first.
        l->invalidate();
        l->activate();
    }
}

void OnboardHost::GetClientSize(int32_t &width, int32_t &height) {
    LayOut();
    width = w_.ScaleWidth();
    height = w_.ScaleHeight();
}

void OnboardHost::SetClientSize(int32_t width, int32_t height) {
    LayOut();
    ResizeClient(w_, width, height, false);
}

void OnboardHost::PlaceStrip(int32_t width, int32_t top, bool visible) {
    // Sep is a child of Sel, so its top of 0 is the strip's upper edge and it moves with the
    // strip. Starting at -1 and being 2 wider puts both its ends just outside the strip.
    w_.Sep->setGeometry(-1, 0, width + 2, 3);
    w_.Sel->setGeometry(0, top, width, SelectorHeight);
    w_.Sel->setVisible(visible);
}

// --- The selector's strip ------------------------------------------------------------------

uintptr_t OnboardStrip::Handle() { return static_cast<uintptr_t>(w_.Sel->winId()); }

void OnboardStrip::Clear() { w_.Sel->Cls(); }

void OnboardStrip::Outline(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    w_.Sel->Line(x1, y1, x2, y2, w_.Sel->ForeColor(), LineShape::Box);
}

void OnboardStrip::DrawBgr(const uint8_t *bits, int32_t width, int32_t height, int32_t x,
                           int32_t y, int32_t drawWidth, int32_t drawHeight) {
    if (!bits || width < 1 || height < 1 || drawWidth < 1 || drawHeight < 1)
        return;
    // Rows of a 24-bit bitmap are padded to 4 bytes and stored bottom row first.
    const qsizetype stride = (qsizetype(width) * 3 + 3) / 4 * 4;
    // A width of 33 has 99 bytes of pixels per row and a stride of 100. QImage borrows bits
    // without copying, so the buffer must stay valid during this call; the vertical mirror then
    // puts the top row first.
    const QImage rows(bits, width, height, stride, QImage::Format_BGR888);
    const QImage picture = rows.mirrored(false, true).scaled(
        drawWidth, drawHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    w_.Sel->PaintPicture(picture, x, y);
}

void OnboardStrip::FillCameraLight(int32_t colour) { w_.bCamera->SetFillColor(colour); }

void OnboardStrip::SetTimer(bool running) { w_.Tm.SetEnabled(running); }

// A label is loaded the first time its number is needed and reused afterwards. The caption is set
// before the width is read, because the label sizes itself to its text: with right at 100 and a
// width of 12 it goes to 88.
void OnboardStrip::ShowLabel(int32_t n, const std::string &caption, int32_t right) {
    Label &label = w_.Num.Exists(n) ? w_.Num[n] : w_.Num.Load(n);
    label.SetCaption(caption);
    label.move(right - label.width(), LabelTop);
    label.show();
    label.raise();
}

void OnboardStrip::HideLabel(int32_t n) {
    if (w_.Num.Exists(n))
        w_.Num[n].hide();
}

// HideLabel keeps the control for reuse, while this one drops it and a later ShowLabel loads a new
// one. A number that is not loaded is ignored.
void OnboardStrip::RemoveLabel(int32_t n) {
    if (w_.Num.Exists(n))
        w_.Num.Unload(n);
}

void OnboardStrip::ShowCursor(bool shown, int32_t left) {
    w_.Cursor->move(left, ThumbnailTop);
    w_.Cursor->setVisible(shown);
    if (shown)
        w_.Cursor->raise();
}

// --- The window ----------------------------------------------------------------------------

std::vector<OnboardWindow *> LoadedOnboardWindows() {
    // Callers get a copy of the list, so opening a window while they walk it does not disturb the
    // loop. The plain pointers hold only as long as no window is destroyed.
    std::vector<OnboardWindow *> list;
    for (const QPointer<OnboardWindow> &w : Windows())
        if (w)
            list.push_back(w.data());
    return list;
}

OnboardWindow *FirstOnboardWindow() {
    for (OnboardWindow *w : LoadedOnboardWindows())
        if (w->First)
            return w;
    return nullptr;
}

// The label factory reads Sel when it is called, not here, so nothing may load a label before
// BuildControls has made the strip. The members after it depend on their declaration order in the
// class: host_, strip_ and api_ must exist before stream, and stream before selector, because each
// is handed to the next. Destruction runs the other way round, so the selector and the stream go
// while their adapters still exist.
OnboardWindow::OnboardWindow(Form *owner, bool first, CaptureApi &api)
    : PanelForm(owner), First(first), Num([this](int index) {
          auto *l = new Label(Sel, " " + std::to_string(index + 1) + " ");
          l->SetForeColor(kWhite);
          l->SetBackColor(kBlue);
          QFont f = l->font();
          f.setPointSizeF(6.75);
          l->SetLabelFont(f);
          l->SetAutoSize(true);
          // Clicks on a number are clicks on its thumbnail.
          l->setAttribute(Qt::WA_TransparentForMouseEvents);
          l->hide();
          return l;
      }),
      host_(*this), strip_(*this), api_(api), stream(api, host_), selector(stream, strip_) {
    setObjectName("Onboard");
    SetCaption("Payload camera");
    TrySetBackColor(0x000000);
    TrySetForeColor(kWhite);
    SetKeyPreview(true);
    SetTitleBoxes(*this, false, true);
    // Move takes twips, so the 320 by 290 pixels are converted: at 15 twips per pixel that is 4800
    // by 4350.
    Move(Left(), Top(), static_cast<int>(std::lround(320 * TwipsPerPixelX())),
         static_cast<int>(std::lround(290 * TwipsPerPixelY())));
    // The library's video window is an X11 child of the client.
    Client()->setAttribute(Qt::WA_NativeWindow);
    BuildControls();
    BuildMenu();
    // The stream is built before the selector and reaches it through this callback.
    stream.ClearSelector = [this] { selector.ClearSelector(); };
    stream.StreamSize = 100;
    // The controls exist by now, and the stream starts from the client's real size.
    host_.GetClientSize(stream.StreamWidth, stream.StreamHeight);
    stream.IsSelector = true;

    // Tm is created switched off; the selector starts and stops it through OnboardStrip::SetTimer.
    Tm.Tick = [this] { SkipOnError([&] { selector.SetSelector(1); }); };
    Resize = [this] {
        SkipOnError([&] { stream.ResizeFrame(); });
        if (First)
            SkipOnError([&] {
                if (Check("Options.SnapPanels").Checked())
                    CallService(MainServices.ArrangePanels);
            });
    };
    // Closing from the control menu is cancelled and becomes a hide, since Activate on a visible
    // window hides it; the window and its thumbnails stay loaded. Any other unload goes ahead, and
    // a running capture is stopped first: the selector's record, then the stream, even if the
    // first step fails.
    QueryUnload = [this](bool &cancel, int mode) {
        if (mode == UnloadFromControlMenu) {
            cancel = true;
            Activate({});
            return;
        }
        if (stream.StreamMode != 0) {
            SkipOnError([&] { api_.StopStream(&selector.SelectorState); });
            SkipOnError([&] { stream.SetStream(0); });
        }
    };
    KeyDown = [this](int &k, int &s) { KeyDownHandler(k, s); };
    KeyUp = [](int &k, int &s) {
        if (Form *main = MainForm(); main && main->KeyUp)
            main->KeyUp(k, s);
    };
    mouse.DblClick = [this] { SkipOnError([&] { FullScreen(); }); };
    mouse.MouseUp = [this](int button, int, double, double) {
        if (button == RightButton)
            SkipOnError([&] { ShowOnboardMenu(); });
    };

    auto &list = Windows();
    // Entries of destroyed windows are dropped before the new one goes in. The first window goes
    // to the front, which gives LoadedOnboardWindows its order.
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    if (first)
        list.insert(list.begin(), this);
    else
        list.push_back(this);
}

OnboardWindow::~OnboardWindow() {
    // The stream and the selector stop their records as they go, before the child windows
    // the library draws into.
    auto &list = Windows();
    // The QPointer is cleared later, in the base class's destructor, so the entry still compares
    // equal to this here.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// Sel has to come first, because the other controls are its children and the label factory needs
// it.
void OnboardWindow::BuildControls() {
    Sel = new PictureBox(Client());
    Sel->setObjectName("Sel");
    Sel->SetScaleMode(ScalePixels);
    Sel->SetBackColor(kStripBack);
    Sel->SetForeColor(kWhite);
    Sel->setFocusPolicy(Qt::NoFocus);
    // A scan's preview is an X11 child of the strip.
    Sel->setAttribute(Qt::WA_NativeWindow);
    // A client lower than the strip puts it at 0 instead of at a negative top.
    Sel->setGeometry(0, std::max(ScaleHeight() - SelectorHeight, 0), ScaleWidth(),
                     SelectorHeight);
    Sel->mouse.MouseDown = [](int, int, double, double) { SkipOnError([] { HideTip(); }); };
    Sel->mouse.MouseMove = [this](int, int, double x, double) { StripMouseMove(x); };
    Sel->mouse.MouseUp = [this](int button, int, double x, double) { StripMouseUp(button, x); };

    Sep = new Shape(Sel);
    Sep->SetFillStyle(FillSolid);
    Sep->SetFillColor(kSepColour);
    Sep->SetBorderStyle(0);
    Sep->setGeometry(-1, 0, ScaleWidth() + 2, 3);

    // The lights are made before the buttons: Qt stacks later siblings on top, so the images stay
    // visible and take the clicks.
    bStream = Light(Sel, 7);
    bCamera = Light(Sel, 32);
    iStream = StripButton(Sel, 7, "Stream.ico");
    iCamera = StripButton(Sel, 32, "Camera.ico");
    iStream->mouse.Click = [this] { StreamVideoClick(); };
    iCamera->mouse.Click = [this] { RefreshCamerasClick(); };
    for (auto [image, tip] : {std::pair{iStream, kStreamTip}, std::pair{iCamera, kCameraTip}}) {
        // The handlers outlive the loop, so each captures its own copy of the text.
        const std::string text = tip;
        image->mouse.MouseMove = [text](int, int, double, double) {
            SkipOnError([&] { Tip(text); });
        };
        image->mouse.MouseDown = [](int, int, double, double) { SkipOnError([] { HideTip(); }); };
    }

    Num.Load(0);

    Cursor = new Shape(Sel);
    // The unfilled shape leaves a frame through which the thumbnail below can be seen.
    Cursor->SetFillStyle(FillTransparent);
    Cursor->SetBorderColor(kBlue);
    Cursor->setGeometry(ThumbnailLeft(0), ThumbnailTop, 32, 32);
    Cursor->hide();
}

void OnboardWindow::BuildMenu() {
    mnVideoDevices = &mnMenu.AddSubmenu("Video device");
    // The index is shared by the menu, VideoDeviceNames and the selector's cursor, so all three
    // must keep the same order. The name is stored before SetStream(1), which is to use it.
    mnVideoDevice = &mnVideoDevices->AddArray([this](int i) {
        SkipOnError([&] { selector.SetCursor(i, false); });
        SkipOnError([&] { stream.StreamVideo = VideoDeviceNames.at(size_t(i)); });
        SkipOnError([&] { stream.SetStream(1); });
    });
    // Item 0 is the disabled placeholder until DeviceMenu puts a device in it, and it takes that
    // role again when no device is left.
    mnVideoDevice->Load(0, Ellipsis).SetEnabled(false);
    mnAudioDevices = &mnMenu.AddSubmenu("Audio device");
    mnAudioDevice = &mnAudioDevices->AddArray([this](int i) {
        SkipOnError([&] { stream.StreamAudio = AudioDeviceNames.at(size_t(i)); });
        SkipOnError([&] { stream.SetStream(1); });
    });
    mnAudioDevice->Load(0, Ellipsis).SetEnabled(false);
    // In mode -2 one SetStream(1) does the restart. From any other mode the device is stopped with
    // 0 and then started again as a preview with -1.
    mnRestartDevice = &mnMenu.AddItem("Restart device", [this] {
        if (stream.StreamMode == -2) {
            SkipOnError([&] { stream.SetStream(1); });
        } else {
            SkipOnError([&] { stream.SetStream(0); });
            SkipOnError([&] { stream.SetStream(-1); });
        }
    });
    mnRefreshCameras = &mnMenu.AddItem("Refresh cameras", [this] { RefreshCamerasClick(); });
    Separator(mnMenu);
    mnStreamVideo = &mnMenu.AddItem("Start video stream", [this] { StreamVideoClick(); });
    Separator(mnMenu);
    mnStreamQuality = &mnMenu.AddSubmenu("Stream quality");
    mnQuality = &mnStreamQuality->AddArray([this](int i) {
        // The choice is stored in every mode, but only a running stream is restarted for it.
        stream.StreamQuality = i;
        if (stream.StreamMode == -2)
            SkipOnError([&] { stream.SetStream(1); });
    });
    for (int i = 0; i < 5; ++i)
        mnQuality->Load(i, kQualities[i]);
    mnVideoSize = &mnMenu.AddSubmenu("Video size");
    mnSizeX = &mnVideoSize->AddSubmenu("Fixed");
    mnSize = &mnSizeX->AddArray([this](int i) { FixedSize(i); });
    // This placeholder stays until SetMenuState finds sizes in VideoSizes.
    mnSize->Load(0, Ellipsis);
    for (int32_t p : kPercents)
        mnSizePercent[p] = &mnVideoSize->AddItem(std::to_string(p) + " %", [this, p] {
            SkipOnError([&] { stream.ResizeVideo(p, 0, 0, true); });
        });
    mnFullScreen = &mnMenu.AddItem("Full screen", [this] { SkipOnError([&] { FullScreen(); }); });
    mnVideoSettings = &mnMenu.AddItem("Video settings " + Ellipsis, [this] {
        SkipOnError([&] {
            // Without an open capture there is nothing to set, and the click does nothing.
            if (stream.StreamState.VideoCapture)
                api_.ShowSettings(stream.StreamState.VideoCapture, winId(),
                                  stream.StreamVideo.c_str());
        });
    });
    mnAudioSettings = &mnMenu.AddItem("Audio settings " + Ellipsis, [this] {
        SkipOnError([&] {
            if (stream.StreamState.AudioCapture)
                api_.ShowSettings(stream.StreamState.AudioCapture, winId(),
                                  stream.StreamAudio.c_str());
        });
    });
    Separator(mnMenu);
    mnAddCamera = &mnMenu.AddItem("Add camera", [this] { Activate({"", false, true}); });
    Separator(mnMenu);
    mnHide = &mnMenu.AddItem("Hide", [this] { Activate({}); });
}

// Mode -2 is the running stream, for which the menu says "Stop". A click then goes back to the
// preview, -1; from any other mode it asks for -2.
void OnboardWindow::StreamVideoClick() {
    SkipOnError([&] { stream.SetStream(stream.StreamMode == -2 ? -1 : -2); });
}

void OnboardWindow::RefreshCamerasClick() {
    // The same button ends a running scan with 0 and starts one with -1.
    SkipOnError([&] { selector.SetSelector(selector.Scanning() ? 0 : -1); });
}

// This is a toggle, so a caller that wants one direction has to check isVisible first. When
// hiding, the scan ends before the stream stops, and the window goes last. When showing, the
// capture starts on the still hidden window, which is why OnboardHost lays the client out itself
// and SizeWhenFramed sets the size again afterwards. The panels are arranged in all cases, the
// added window included.
void OnboardWindow::Activate(const ActivateArgs &args) {
    if (isVisible()) {
        if (args.add) {
            SkipOnError([&] { OpenCameraWindow(); });
        } else {
            SkipOnError([&] {
                if (selector.Scanning())
                    selector.SetSelector(0);
            });
            SkipOnError([&] { stream.SetStream(0); });
            SkipOnError([&] { Hide(); });
        }
    } else {
        SkipOnError([&] {
            if (First && !selector.HasThumbnails())
                selector.SetSelector(-1);
            else
                stream.SetStream(-1);
        });
        SkipOnError([&] { Show(); });
        SkipOnError([&] { SizeWhenFramed(); });
    }
    SkipOnError([&] {
        if (Check("Options.SnapPanels").Checked())
            CallService(MainServices.ArrangePanels);
    });
}

void OnboardWindow::SizeWhenFramed() {
    if (stream.StreamMode == 0)
        return;
    // A size set before the window manager framed the window guessed the frame: once it is
    // known (at most a second) the picture's size is set again.
    QPointer<OnboardWindow> self(this);
    QElapsedTimer clock;
    clock.start();
    // Equal geometries mean that no frame is known yet. DoEvents can let the window be destroyed,
    // so self is tested before any member is touched. A window that gets no frame waits the whole
    // second.
    while (self && isVisible() && frameGeometry() == geometry() && clock.elapsed() < 1000) {
        DoEvents();
        QThread::msleep(2);
    }
    // ... and the client laid out in it.
    for (clock.start(); self && clock.elapsed() < 100;) {
        DoEvents();
        QThread::msleep(2);
    }
    // The events handled above may have stopped the stream, so the mode is checked again.
    if (self && stream.StreamMode != 0)
        stream.ResizeVideo(0, 0, 0, true);
}

// A hidden window is reused before a new one is made: the first window if it is hidden, then the
// first hidden added one.
void OnboardWindow::OpenCameraWindow() {
    OnboardWindow *first = FirstOnboardWindow();
    if (!first)
        return;
    OnboardWindow *open = nullptr;
    if (!first->isVisible()) {
        open = first;
    } else {
        for (OnboardWindow *w : LoadedOnboardWindows())
            if (w != first && !w->isVisible()) {
                open = w;
                break;
            }
        if (!open) {
            // The new window gets the first one's owner and capture library, whichever window the
            // call came from.
            open = new OnboardWindow(dynamic_cast<Form *>(first->parentWidget()), false,
                                     first->api_);
            // LastX and LastY in the first window carry the place from one added window to the
            // next. They stay unrounded, and only the values given to Move are rounded, so
            // rounding errors do not add up.
            NextCameraPlace(first->LastX, first->LastY, first->Left(), first->Top(),
                            TwipsPerPixelX(), TwipsPerPixelY());
            open->Move(static_cast<int>(std::lround(first->LastX)),
                       static_cast<int>(std::lround(first->LastY)));
        }
    }
    // The thumbnails and their numbers are copied from the first window, so the added one has them
    // without a scan of its own.
    if (open != first && first->selector.HasThumbnails() && !open->selector.HasThumbnails()) {
        SkipOnError([&] {
            // A strip narrower than the first one's would cut the copy.
            open->Sel->resize(std::max(open->Sel->width(), first->Sel->width()), SelectorHeight);
            open->Sel->PaintPicture(first->Sel->Image(), 0, 0);
        });
        SkipOnError([&] { open->selector.ShowNums(first->selector.HighestLabel()); });
    }
    // Activate on the other window handles events while it waits for its frame, and this window
    // could be destroyed meanwhile.
    QPointer<OnboardWindow> self(this);
    SkipOnError([&] { open->Activate({}); });
    if (self)
        SkipOnError([&] { selector.SetCursor(selector.GetCursor(), false); });
}

void OnboardWindow::FullScreen() {
    if (stream.StreamMode != 0)
        ToggleFullScreen(*this);
}

void OnboardWindow::DeviceMenu(MenuArray &items, int32_t count,
                               const std::vector<std::string> &names, const std::string &chosen) {
    // Existing items are reused and missing ones loaded. The loop is bounded by the names as well
    // as by count, so a count larger than the list does not read past its end.
    for (int32_t i = 0; i < count && size_t(i) < names.size(); ++i) {
        MenuItem &item = items.Exists(i) ? items[i] : items.Load(i, std::string());
        item.SetEnabled(true);
        // An ampersand in a device name would otherwise be taken as a mnemonic.
        item.SetCaption(EscapeMnemonic(names[size_t(i)]));
        item.SetChecked(names[size_t(i)] == chosen);
    }
    // The indices are copied because Unload changes the array, and walked from the highest down
    // until one is below count. With items 0 to 3 and a count of 2, items 3 and 2 go; with a count
    // of 0, items 3, 2 and 1 go and item 0 becomes the placeholder again.
    std::vector<int> indices = items.Indices();
    for (auto at = indices.rbegin(); at != indices.rend() && *at >= count; ++at) {
        if (*at > 0) {
            items.Unload(*at);
        } else {
            items[0].SetCaption(Ellipsis);
            items[0].SetEnabled(false);
            items[0].SetChecked(false);
        }
    }
}

void OnboardWindow::UpdateDevicesMenu() {
    int32_t count = 0;
    SkipOnError([&] { count = stream.GetVideoDevices(false); });
    SkipOnError([&] { DeviceMenu(*mnVideoDevice, count, VideoDeviceNames, stream.StreamVideo); });
    // Without the reset, a failed audio query would leave the number of video devices in count.
    count = 0;
    SkipOnError([&] { count = stream.GetAudioDevices(false); });
    SkipOnError([&] { DeviceMenu(*mnAudioDevice, count, AudioDeviceNames, stream.StreamAudio); });
}

void OnboardWindow::SetMenuState() {
    SkipOnError([&] { UpdateDevicesMenu(); });
    SkipOnError([&] {
        mnStreamVideo->SetCaption(std::string(stream.StreamMode == -2 ? "Stop" : "Start") +
                                  " video stream");
    });
    SkipOnError([&] {
        for (int i : mnQuality->Indices())
            SetChecked((*mnQuality)[i], i == stream.StreamQuality);
    });
    SkipOnError([&] {
        // A count of 1 means the placeholder is still alone. Once more sizes are loaded the list
        // is not filled again.
        if (mnSize->Count() == 1 && !VideoSizes.empty()) {
            (*mnSize)[0].SetCaption(VideoSizes[0]);
            for (size_t i = 1; i < VideoSizes.size(); ++i)
                mnSize->Load(static_cast<int>(i), VideoSizes[i]);
        }
    });
    // A size that is not one of the listed percentages leaves every item unchecked.
    SkipOnError([&] {
        for (auto &[p, item] : mnSizePercent)
            SetChecked(*item, stream.StreamSize == p);
    });
    SkipOnError([&] { SetChecked(*mnFullScreen, WindowState() == StateMaximized); });
}

void OnboardWindow::ShowOnboardMenu() {
    SetMenuState();
    SkipOnError([&] { PopupMenu(mnMenu, QCursor::pos()); });
}

void OnboardWindow::FixedSize(int index) {
    SkipOnError([&] {
        // The window leaves the maximised state before its client gets a fixed size.
        if (WindowState() != StateNormal)
            SetWindowState(StateNormal);
    });
    // The size is read from the item's caption; a caption that yields none leaves the window as it
    // is.
    SkipOnError([&] {
        if (const std::optional<ClientSize> c =
                FixedClientSize((*mnSize)[index].Caption(), stream.IsSelector))
            ResizeClient(*this, c->width, c->height, false);
    });
}

// Each branch sets keyCode to 0, which marks the key as used. Keys this window has no use for go
// through ForwardKeyDown first.
void OnboardWindow::KeyDownHandler(int &keyCode, int &shift) {
    const int key = keyCode;
    if (key >= kDigit1 && key <= kDigit9) {
        // The digit codes are consecutive, so key 3, code 51, selects index 2.
        SkipOnError([&] { selector.SetCursor(key - kDigit1, true); });
        keyCode = 0;
    } else if (key == kMenu) {
        SkipOnError([&] { ShowOnboardMenu(); });
        keyCode = 0;
    } else if (key == kEsc) {
        keyCode = 0;
        // Esc undoes one thing per press: a running scan first, then full screen, and then the
        // window itself is hidden.
        SkipOnError([&] {
            if (selector.Scanning())
                selector.SetSelector(0);
            else if (WindowState() == StateMaximized)
                FullScreen();
            else
                Activate({});
        });
    } else if (key == kF11 && shift == kCtrl) {
        // The modifiers must equal Ctrl exactly; F11 with Ctrl and Shift is forwarded like other
        // keys.
        SkipOnError([&] { FullScreen(); });
        keyCode = 0;
    } else {
        SkipOnError([&] { ForwardKeyDown(keyCode, shift); });
        keyCode = 0;
    }
}

void OnboardWindow::StripMouseUp(int button, double x) {
    if (button == LeftButton) {
        SkipOnError([&] { selector.SetCursor(CameraAt(x), true); });
        SkipOnError([&] {
            // The strip takes no focus itself, so in full screen a click on it gives the window
            // the focus back for its keys.
            if (WindowState() == StateMaximized && isVisible()) {
                activateWindow();
                setFocus();
            }
        });
    } else if (button == RightButton) {
        SkipOnError([&] { ShowOnboardMenu(); });
    }
}

void OnboardWindow::StripMouseMove(double x) {
    SkipOnError([&] {
        // The camera button spans 32 to 47, and right() gives 47, so the selector's tip starts at
        // x = 53. Further left the empty text clears it, and the two buttons set their own tips.
        Tip(x >= iCamera->geometry().right() + 1 + 5 ? std::string(kStripTip) : std::string());
    });
}

} // namespace tarvo
