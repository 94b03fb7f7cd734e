// A form: a top-level window created once, loaded hidden and shown or hidden from then on.
//
// Forms other than the main one are owned tool windows of the main form (not in the task bar,
// kept above it). A user close asks QueryUnload with mode 0; without a handler the form is
// hidden instead of closed. Closing for real happens only while the program shuts down (or
// when the handlers let it). Positions and outer sizes are in twips; the client area and the
// controls on it are in pixels. Controls go on Client(), below the menu bar when there is one. A
// window placed before the window manager framed it gets the frame seen last on a window of its
// kind, and is placed again once its own frame is known.
//
// Keys: with KeyPreview the form's KeyDown/KeyUp see every key of the form before the control
// that has the focus; setting the key code to 0 consumes the key. Posted run commands
// (application.h) arrive at KeyDown/KeyUp with the shift set held at that moment.
#pragma once

#include "platform/toolkit/colour.h"
#include "platform/toolkit/mouse.h"
#include "platform/toolkit/style_target.h"

#include <QMargins>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QMenuBar;
class QWindow;
class QKeyEvent;

namespace tarvo {

class Menu;

// Query-unload modes.
constexpr int UnloadFromControlMenu = 0; // the user closed the window
constexpr int UnloadFromCode = 1;
constexpr int UnloadFromApp = 2; // the program is shutting down

// Window states.
constexpr int StateNormal = 0;
constexpr int StateMinimized = 1;
constexpr int StateMaximized = 2;

class Form : public QWidget, public StyleTarget {
public:
    // owner nullptr: a top-level window of its own (the main form). Otherwise a tool window
    // owned by owner. noActivate: shown without taking the focus, never activated.
    explicit Form(Form *owner = nullptr, bool noActivate = false);
    ~Form() override;

    QWidget *Client() { return client_; }

    // The window's back and text colours (its client's palette) and its font.
    bool TrySetBackColor(int32_t colour) override;
    bool TrySetForeColor(int32_t colour) override;
    std::optional<int32_t> BackColorProperty() const override { return backColor_; }
    std::optional<int32_t> ForeColorProperty() const override { return foreColor_; }
    bool TrySetFont(const QFont &font) override;
    std::optional<QFont> FontProperty() const override { return font(); }

    // Handlers.
    std::function<void(bool &cancel, int unloadMode)> QueryUnload;
    std::function<void(bool &cancel)> Unload;
    std::function<void(int &keyCode, int &shift)> KeyDown;
    std::function<void(int &keyCode, int &shift)> KeyUp;
    std::function<void(int &ascii)> KeyPress;
    std::function<void()> Activate;
    std::function<void()> Deactivate;
    std::function<void()> Resize;
    std::function<void()> StateChanged;
    // Once the window manager framed the window and a rectangle asked for before was applied
    // in the real frame.
    std::function<void()> Framed;
    MouseHandlers mouse; // on the client area, in pixels

    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool on);

    std::string Caption() const;
    void SetCaption(const std::string &caption);

    // Show modeless, hide, and unload (QueryUnload mode 1, then Unload; hides when neither
    // cancels). Returns false when cancelled.
    void Show();
    void Hide();
    bool UnloadForm();

    // Outer frame in twips.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void Move(int left, int top, int width = -1, int height = -1);
    // Client size in pixels.
    int ScaleWidth() const;
    int ScaleHeight() const;
    // Sets the client area to width by height pixels (below 0: kept), the frame's top left
    // corner staying where it is. Before the window manager framed the window the size is kept
    // as asked and the frame it gets is added round it, so the client does not take the
    // guessed frame's error.
    void SetClientSize(int width, int height);
    // True while a rectangle asked for before the window was framed waits for the frame: the
    // client size read meanwhile holds the guessed frame's error.
    bool PlacementPending() const { return pendingOuter_.isValid(); }
    // The outer size (pixels) the window will have once framed: a client size asked for before
    // the frame holds inside the frame it is expected to get.
    QSize FramedSize() const;
    // The normal (restored) rectangle in pixels: the outer frame as Move takes it, also while
    // minimised or maximised.
    QRect NormalRect() const;

    int WindowState() const;
    void SetWindowState(int state);

    // Caption and sizing frame; re-shows the window when visible.
    bool HasBorder() const { return hasBorder_; }
    void SetBorder(bool border);
    // alpha 0..255; clickThrough lets the pointer pass. alpha 255 without click-through is the
    // plain window.
    void SetOpacity(int alpha, bool clickThrough);
    void SetTopmost(bool topmost);

    // A menu on the form's menu bar (created with the first one).
    Menu &AddMenu(const std::string &caption);
    QMenuBar *MenuBar() { return menuBar_; }

    // The key handling behind KeyPreview and the form's own keys: true when consumed.
    bool HandleKey(QKeyEvent &event);
    // A key on its way to receiver, a widget of this form, seen first with KeyPreview.
    bool PreviewKey(QWidget &receiver, QKeyEvent &event);

protected:
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void changeEvent(QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void moveEvent(QMoveEvent *e) override;
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void HideOwnedForMinimise(bool minimised);
    void NoteNormalFrame() const;
    // Places the window at the rectangle asked for before it was framed, once the frame is
    // known; looks again up to tries times while it is not.
    void ApplyPendingFrame(int tries);
    // The frame's margins around the client area (0 before the window manager framed it).
    QMargins FrameMargins() const;
    // True while a window with a frame has not been framed by the window manager yet.
    bool AwaitsFrame() const;
    QMargins ExpectedFrame() const;
    // The outer rectangle in pixels: the frame, or the client in the frame it is expected to
    // get, or the rectangle still waiting for it.
    QRect OuterRect() const;
    // A hidden window gets its resize event only when shown: its client is laid out at once
    // here, so that its size reads right before then.
    void LayOutHidden();
    // The height the menu bar takes above the client at that width (0 without one).
    QSize MenuBarExtent(int width) const;
    // The form's area for an area read off the outer rectangle, with the client sides asked for.
    QSize WithPendingClient(QSize area, const QSize &client) const;

    QWidget *client_;
    QMenuBar *menuBar_ = nullptr;
    int32_t backColor_ = SystemColourMarker + 15; // button face
    int32_t foreColor_ = SystemColourMarker + 18; // button text
    std::vector<std::unique_ptr<Menu>> menus_;
    bool keyPreview_ = false;
    bool hasBorder_ = true;
    bool unloading_ = false;
    mutable QMargins normalFrame_;    // the frame's margins last seen in the normal state
    QRect pendingOuter_;              // asked for before the window had its frame (pixels)
    QSize pendingClient_;             // the client sides asked for meanwhile (-1: not asked)
    bool frameLookPending_ = false;   // a look for the frame is already scheduled
    QPointer<QWindow> exposeWatched_; // the native window whose expose events reach us
    std::vector<QPointer<QWidget>> hiddenForMinimise_;
};

// Controls indexed by number that are loaded and unloaded at run time (gaps allowed).
template <class T> class ControlArray {
public:
    explicit ControlArray(std::function<T *(int index)> make) : make_(std::move(make)) {}
    ~ControlArray() {
        for (auto &[i, c] : items_)
            delete c.data();
    }
    ControlArray(const ControlArray &) = delete;
    ControlArray &operator=(const ControlArray &) = delete;

    // A loaded index raises InvalidArgumentError.
    T &Load(int index);
    void Unload(int index); // a missing index raises ItemNotFoundError
    T &operator[](int index) const;
    bool Exists(int index) const { return items_.count(index) && items_.at(index); }
    int Count() const { return static_cast<int>(items_.size()); }
    int LBound() const { return items_.empty() ? 0 : items_.begin()->first; }
    int UBound() const { return items_.empty() ? -1 : items_.rbegin()->first; }
    const std::map<int, QPointer<T>> &Items() const { return items_; }

private:
    std::function<T *(int)> make_;
    std::map<int, QPointer<T>> items_;
};

void RaiseControlArrayError(bool loaded);

template <class T> T &ControlArray<T>::Load(int index) {
    if (Exists(index))
        RaiseControlArrayError(true);
    T *c = make_(index);
    items_[index] = c;
    return *c;
}

template <class T> void ControlArray<T>::Unload(int index) {
    if (!Exists(index))
        RaiseControlArrayError(false);
    delete items_[index].data();
    items_.erase(index);
}

template <class T> T &ControlArray<T>::operator[](int index) const {
    if (!Exists(index))
        RaiseControlArrayError(false);
    return *items_.at(index);
}

} // namespace tarvo
