/*
 * Opens consecutive files of a series in a row of players and plays, turns and zooms them as one.
 * OpenSeries fills the slots from 1 upward through LoadPlayer, counts them, has ResizePanorama lay
 * them out and then starts them. Slot 1 is the reference: the play state, the turning step and the
 * heading are read from it. The strip's width and height, stored by the layout, are what turning,
 * the heading and the resize handler work with, so a layout has to come first. Loading runs input,
 * so guarded pointers are tested again after it.
 */
#include "video/windows/video360_window.h"

#include "common/calendar.h"
#include "platform/media/media_player.h"
#include "video/windows/player_properties.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/picture_box.h"
#include "platform/toolkit/window_kind.h"
#include "startup/startup.h"
#include "startup/status_note.h"
#include "ui/main/docking.h"
#include "ui/main/main_menu.h"
#include "ui/main/placement.h"
#include "ui/main/view_window.h"

#include <QThread>

#include <cmath>

namespace tarvo {

namespace {

constexpr int kTab = 9, kEnter = 13, kEsc = 27, kSpace = 32, kPageUp = 33, kPageDown = 34,
              kHome = 36, kLeft = 37, kRight = 39, kPad0 = 96, kPad4 = 100, kPad5 = 101,
              kPad6 = 102, kPadPlus = 107, kPadMinus = 109, kF1 = 112, kF10 = 121, kF11 = 122,
              kF12 = 123;
// Shift states are bits added together (Ctrl is 2), so a state of 2 or more means that Ctrl or Alt
// is held, while Shift alone is 1.
constexpr int kCtrl = 2;
constexpr int32_t kVideoFilter = 10;


bool OneOf(int key, std::initializer_list<int> keys) {
    for (int k : keys)
        if (k == key)
            return true;
    return false;
}

} // namespace

Video360Window::Video360Window(Form *owner) : PanelForm(owner) {
    setObjectName("Video360");
    // The two escapes are the UTF-8 bytes of º. The space after them ends the second escape, which
    // would otherwise take in a following hex digit.
    SetCaption("360\xC2\xBA player");
    SetTitleBoxes(*this, false, true); // maximised for full screen
    TrySetBackColor(0x000000);
    TrySetForeColor(0xFFFFFF);
    SetKeyPreview(true);
    Move(Left(), Top(), 4800, 4800);
    InitFileDialog(FileDialog, 0, 0);
    mnPlay = &mnHidden.AddItem("Play", [this] { PlayToggle(); });
    mnPlay->SetVisible(false);
    KeyDown = [this](int &k, int &s) { KeyDownHandler(k, s); };
    KeyUp = PrintScreenKeyUp;
    Resize = [this] { FormResize(); };
    // The close button only hides the window, through Activate, and keeps the series loaded. Any
    // other way of unloading removes the players.
    QueryUnload = [this](bool &cancel, int mode) {
        if (mode == UnloadFromControlMenu) {
            cancel = true;
            Activate({});
            return;
        }
        RemovePlayers();
    };
}

// After an unload the slots are already empty and this does nothing; it matters when the window is
// destroyed without one.
Video360Window::~Video360Window() {
    RemovePlayers();
}

// Gives null for a slot out of range, never filled, or whose player has been destroyed, so callers
// test the result and not the index.
MediaPlayer *Video360Window::Slot(int slot) const {
    return slot >= 1 && slot <= MaxPanoramaPlayers ? PlayerSlots[slot - 1].data() : nullptr;
}

void Video360Window::Activate(const ActivateArgs &) {
    if (isVisible()) {
        // PlayToggle is called only while slot 1 plays, so here it can only pause.
        if (MediaPlayer *p = Slot(1); p && p->PlayState() == PlayerPlaying)
            PlayToggle();
        Hide();
        return;
    }
    QPointer<Video360Window> self(this);
    if (!Slot(1))
        OpenSeries(""); // input runs while the series loads: the window may be gone afterwards
    if (self)
        Show();
}

void Video360Window::OpenSeries(const std::string &chosen) {
    std::string file = chosen;
    if (file.empty()) {
        file = OpenFileDialog(FileDialog, "", kVideoFilter, VideosFolder, false);
        if (file.empty())
            return;
    }
    ShowStatus("Opening video files " + Ellipsis);
    // The old series goes only after a file has been chosen: cancelling the question above leaves
    // it as it was.
    if (Slot(1))
        RemovePlayers();
    const PanoramaSeries series = SeriesOf(file);
    if (series.ok) {
        SeriesTitle = series.title;
        SetCaption(SeriesTitle);
        // LoadPlayer counts next on for each file that opens, and the loop ends at the first that
        // does not, so the opened players fill the slots without a gap. With first = 3 and files 3
        // and 4 opening, next ends at 5 and PlayerCount is 2.
        int32_t next = series.first;
        QPointer<Video360Window> self(this);
        for (int slot = 1; slot <= MaxPanoramaPlayers; ++slot)
            if (LoadPlayer(slot, series, next))
                break;
        // If the window was destroyed during the wait, its players went with it: LoadPlayer then
        // returned true without touching a member, and nothing below may touch one either.
        if (!self)
            return;
        PlayerCount = next - series.first;
        if (PlayerCount > 0) {
            // The layout reads PlayerCount, so the count has to be set before this call.
            ResizePanorama(0);
            PlayToggle();
            NoteOpened();
            return;
        }
    }
    // Reached when the name gives no series and when not one file opened. The zero height also
    // stops FormResize from holding the window to the old strip.
    PlayerCount = 0;
    PanoramaWidth = 0;
    PanoramaHeight = 0;
    SeriesTitle = "Video360";
    SetCaption(SeriesTitle);
    ShowStatus("Open file error", 2000);
}

// A filled slot is left alone. When no player can be made the slot stays empty, which LoadPlayer
// reports as a failure.
void Video360Window::CreatePlayer(int slot, const std::string &number) {
    if (Slot(slot) || slot < 1 || slot > MaxPanoramaPlayers)
        return;
    MediaPlayer *p = MediaPlayer::Create(Client(), "Player" + number);
    if (!p)
        return;
    SetUpPlayer(*p, false, false);
    // Without focus of their own the players leave the keys to the window and its KeyDownHandler.
    p->setFocusPolicy(Qt::NoFocus);
    p->show();
    PlayerSlots[slot - 1] = p;
}

bool Video360Window::LoadPlayer(int slot, const PanoramaSeries &series, int32_t &next) {
    // The name counts from 1 within the series, whatever its first file number is: file 3 of a
    // series starting at 3 gets "Player1".
    if (!Slot(slot))
        CreatePlayer(slot, std::to_string(next - series.first + 1));
    QPointer<MediaPlayer> p = Slot(slot);
    if (!p)
        return true;
    p->SetFileName(SeriesFile(series, next));
    // A file the player never answers for counts as not opened once the bound has passed.
    const double deadline = Clock() + PanoramaLoadSeconds;
    // Waits until a picture size or an error is known, the player is gone or the time is up.
    // DoEvents may destroy the player, hence the guarded pointer and the test of p before each
    // use.
    while (p && p->ImageSourceWidth() == 0 && p->ImageSourceHeight() == 0 && p->ErrorCode() == 0 &&
           Clock() < deadline) {
        DoEvents();
        QThread::msleep(2);
    }
    if (!p || p->ImageSourceWidth() == 0 || p->ImageSourceHeight() == 0)
        return true;
    ++next;
    return false;
}

void Video360Window::RemovePlayers() {
    for (int slot = MaxPanoramaPlayers; slot >= 1; --slot)
        if (MediaPlayer *p = Slot(slot)) {
            // The slot is emptied before the delete, so code that runs during it finds no
            // half-destroyed player. PlayerCount stays as it is, and the loops over it therefore
            // test each slot.
            PlayerSlots[slot - 1] = nullptr;
            delete p;
        }
}

void Video360Window::PlayToggle() {
    MediaPlayer *first = Slot(1);
    if (!first)
        return;
    // The state is read once, before the loop, so players that had drifted apart all get the same
    // command.
    const bool pause = first->PlayState() == PlayerPlaying;
    for (int slot = 1; slot <= PlayerCount; ++slot)
        if (MediaPlayer *p = Slot(slot))
            pause ? p->Pause() : p->Play();
}

void Video360Window::TurnPanorama(int32_t direction) {
    MediaPlayer *first = Slot(1);
    if (!first)
        return;
    // One step, worked out from the width of slot 1, serves all players, so they keep their places
    // relative to each other.
    const int32_t step = TurnStep(direction, first->width(), true);
    if (step == 0)
        return;
    for (int slot = 1; slot <= PlayerCount; ++slot)
        ShiftPlayer(slot, step);
    ShowHeading();
}

void Video360Window::ShiftPlayer(int slot, int32_t step) {
    if (MediaPlayer *p = Slot(slot))
        p->move(ShiftedLeft(p->x(), p->width(), step, PanoramaWidth), p->y());
}

void Video360Window::ResizePanorama(int32_t direction) {
    // The zoom changes even with no series loaded and then applies to the next one.
    ZoomPercent = NextZoom(ZoomPercent, direction);
    if (!Slot(1))
        return;
    std::vector<PictureSize> pictures;
    for (int slot = 1; slot <= PlayerCount; ++slot) {
        MediaPlayer *p = Slot(slot);
        // A missing player still adds an empty entry, so that places[slot - 1] below belongs to
        // its slot.
        pictures.push_back(p ? PictureSize{p->ImageSourceWidth(), p->ImageSourceHeight()}
                             : PictureSize{});
    }
    const PanoramaLayout layout = LayOutPanorama(pictures, ZoomPercent);
    for (int slot = 1; slot <= MaxPanoramaPlayers; ++slot)
        if (MediaPlayer *p = Slot(slot)) {
            // A player past the series is kept but not shown.
            if (slot > PlayerCount) {
                p->hide();
                continue;
            }
            const PanoramaPlace &place = layout.places[static_cast<size_t>(slot - 1)];
            p->setGeometry(place.left, 0, place.width, place.height);
            p->show();
        }
    // Stored before the Move below, because the resize it causes runs FormResize, which reads the
    // height.
    PanoramaWidth = layout.width;
    PanoramaHeight = layout.height;
    if (WindowState() == StateNormal) {
        // The new size goes out in one request, already kept on the screen: with two, the
        // window manager's late answer to the first (a strip wider than the screen) could come
        // last, and the resize handler, which keeps only the height, would keep that width.
        WindowSpan span{Left(), static_cast<int32_t>(std::lround(NewOuterExtent(
                                    Width(), ScaleWidth(), PanoramaWidth, false, TwipsPerPixelX())))};
        const auto height = static_cast<int32_t>(std::lround(
            NewOuterExtent(Height(), ScaleHeight(), PanoramaHeight, false, TwipsPerPixelY())));
        // Window positions and widths are in twips, the screen in pixels: at 15 twips per pixel,
        // 1920 pixels make 28800.
        const auto limit = static_cast<int32_t>(std::lround(ScreenWidth * TwipsPerPixelX()));
        if (limit > 0)
            span = KeepOnScreen(span, limit);
        if (span.left != Left() || span.width != Width() || height != Height())
            Move(span.left, Top(), span.width, height);
    }
    ShowHeading();
}

void Video360Window::ShowHeading() {
    MediaPlayer *first = Slot(1);
    if (!first)
        return;
    SetCaption(HeadingCaption(SeriesTitle, ZoomPercent, PanoramaHeading(first->x(), PanoramaWidth)));
}

// Pulls the client height back to the strip after a drag, while the width stays free. With no
// series (height 0) or maximised, the size is left alone.
void Video360Window::FormResize() {
    if (PanoramaHeight > 0 && WindowState() != StateMaximized)
        ResizeClientHeight(*this, PanoramaHeight, false);
}

void Video360Window::KeyDownHandler(int &keyCode, int &shift) {
    // A key handled below sets this flag, and the next call only clears it. Keys that match no
    // branch return before the flag is set.
    if (SkipNextKey) {
        SkipNextKey = false;
        return;
    }
    const int key = keyCode;
    auto pass = [&] { ForwardKeyDown(keyCode, shift); };
    if (OneOf(key, {kSpace, '0', kPad0})) {
        shift == 0 ? PlayToggle() : pass();
    } else if (OneOf(key, {kLeft, '4', kPad4, kPageUp})) {
        TurnPanorama(1);
    } else if (OneOf(key, {kRight, '6', kPad6, kPageDown})) {
        TurnPanorama(-1);
    } else if (OneOf(key, {kHome, '5', kPad5})) {
        // Passes the distance that would bring slot 1 back to the left edge, not a direction of 1
        // or -1.
        if (MediaPlayer *p = Slot(1))
            TurnPanorama(-p->x());
    } else if (key == kPadPlus) {
        ResizePanorama(1);
    } else if (key == kPadMinus) {
        ResizePanorama(-1);
    } else if (key == kEnter) {
        if (shift != 0)
            pass();
    } else if (key == kEsc) {
        // Esc first leaves full screen; only from a normal window does it hide the player.
        if (WindowState() == StateMaximized)
            ToggleFullScreen(*this);
        else
            Activate({});
    } else if (key == kF11) {
        shift == kCtrl ? ToggleFullScreen(*this) : pass();
    } else if ((key >= kF1 && key <= kF10) || key == kF12) {
        pass();
    } else if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') || key == kTab) {
        // Unmodified or with Shift alone, these keys are swallowed. The digits 0, 4, 5 and 6 never
        // get here, as branches above take them.
        if (shift >= kCtrl)
            pass();
    } else {
        return;
    }
    SkipNextKey = true;
}

} // namespace tarvo
