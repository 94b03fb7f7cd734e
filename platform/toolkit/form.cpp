#include "platform/toolkit/form.h"

#include "common/errors.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/keys.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/picture_box.h"
#include "platform/toolkit/window_kind.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace tarvo {
namespace {

// The last key event previewed: a key event that is not accepted travels up to the parents of
// its first receiver, and the preview must see it once.
struct PreviewMark {
    const QEvent *event = nullptr;
    QEvent::Type type = QEvent::None;
    int key = 0;
    quint64 timestamp = 0;
    QPointer<QWidget> receiver;
};
PreviewMark lastPreview;

bool IsPropagation(const QKeyEvent &k, QWidget *w) {
    const PreviewMark &m = lastPreview;
    return m.event == &k && m.type == k.type() && m.key == k.key() &&
           m.timestamp == k.timestamp() && m.receiver && w != m.receiver &&
           w->isAncestorOf(m.receiver);
}

int ToTwipsX(int px) {
    return static_cast<int>(px * TwipsPerPixelX() + 0.5);
}
int ToTwipsY(int py) {
    return static_cast<int>(py * TwipsPerPixelY() + 0.5);
}
int FromTwipsX(int t) {
    return static_cast<int>(t / TwipsPerPixelX() + 0.5);
}
int FromTwipsY(int t) {
    return static_cast<int>(t / TwipsPerPixelY() + 0.5);
}

// Mouse events of the client area go to the form's handlers, in pixels.
class ClientMouse : public QObject {
public:
    ClientMouse(Form &form, QWidget &client) : QObject(&client), form_(form), client_(client) {
        client.installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *e) override {
        return DispatchMouse(form_.mouse, client_, e, [](QPointF p) { return p; });
    }

private:
    Form &form_;
    QWidget &client_;
};

// One application filter serves every form with KeyPreview. A filter per form would not do:
// the application prepends each new filter to the list it is walking, so a key that opens a
// previewing window would reach the form that opened it again, and again.
class KeyPreviewFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *e) override {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease)
            return false;
        auto *w = qobject_cast<QWidget *>(watched);
        auto *form = w ? dynamic_cast<Form *>(w->window()) : nullptr;
        if (!form || !form->KeyPreview())
            return false;
        return form->PreviewKey(*w, *static_cast<QKeyEvent *>(e));
    }
};

void InstallKeyPreview() {
    static QPointer<KeyPreviewFilter> filter;
    if (!filter) {
        filter = new KeyPreviewFilter(qApp);
        qApp->installEventFilter(filter);
    }
}

} // namespace

void RaiseControlArrayError(bool loaded) {
    if (loaded)
        throw InvalidArgumentError("Object already loaded");
    throw ItemNotFoundError("Control array element does not exist");
}

Form::Form(Form *owner, bool noActivate)
    : QWidget(owner, owner ? Qt::Tool : Qt::Window), client_(new QWidget(this)) {
    RegisterFontSubstitutes();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(client_);
    new ClientMouse(*this, *client_);
    client_->setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    if (noActivate) {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    }
}

bool Form::TrySetBackColor(int32_t colour) {
    backColor_ = colour;
    QPalette pal = client_->palette();
    pal.setColor(QPalette::Window, ToQColor(colour));
    client_->setPalette(pal);
    client_->setAutoFillBackground(true);
    return true;
}

bool Form::TrySetForeColor(int32_t colour) {
    foreColor_ = colour;
    QPalette pal = client_->palette();
    pal.setColor(QPalette::WindowText, ToQColor(colour));
    client_->setPalette(pal);
    return true;
}

bool Form::TrySetFont(const QFont &font) {
    setFont(font);
    return true;
}

Form::~Form() {
    keyPreview_ = false;
    menus_.clear();
    if (MainForm() == this)
        SetMainForm(nullptr);
}

void Form::SetKeyPreview(bool on) {
    if (on == keyPreview_)
        return;
    keyPreview_ = on;
    if (on)
        InstallKeyPreview();
}

std::string Form::Caption() const {
    return windowTitle().toStdString();
}
void Form::SetCaption(const std::string &caption) {
    setWindowTitle(QString::fromStdString(caption));
}

void Form::Show() {
    show();
    raise();
}

void Form::Hide() {
    hide();
}

bool Form::UnloadForm() {
    bool cancel = false;
    if (QueryUnload)
        QueryUnload(cancel, ShuttingDown() ? UnloadFromApp : UnloadFromCode);
    if (!cancel && Unload)
        Unload(cancel);
    if (cancel)
        return false;
    hide();
    return true;
}

namespace {
// The frame margins last seen on a framed window, for tool windows and for the others: the
// estimate for a window the window manager has not framed yet.
QMargins lastFrame[2];
} // namespace

QMargins Form::FrameMargins() const {
    // The native window's own answer: the widget's copy of the frame can be stale after the
    // window was hidden and shown again.
    QMargins m;
    if (QWindow *w = windowHandle(); w && isVisible()) {
        m = w->frameMargins();
    } else {
        const QRect frame = frameGeometry(), inner = geometry();
        m = QMargins(inner.left() - frame.left(), inner.top() - frame.top(),
                     frame.right() - inner.right(), frame.bottom() - inner.bottom());
    }
    // A frame inside the window is none: Qt gives a window never shown a frame one pixel
    // smaller than the window, which taken as a frame grew the window and lost the frame it
    // was to get.
    if (m.left() < 0 || m.top() < 0 || m.right() < 0 || m.bottom() < 0)
        return QMargins();
    return m;
}

bool Form::AwaitsFrame() const {
    return hasBorder_ && FrameMargins().isNull();
}

QMargins Form::ExpectedFrame() const {
    return lastFrame[windowType() == Qt::Tool ? 1 : 0];
}

QRect Form::OuterRect() const {
    if (pendingOuter_.isValid())
        return pendingOuter_;
    return geometry().marginsAdded(AwaitsFrame() ? ExpectedFrame() : FrameMargins());
}

int Form::Left() const {
    return ToTwipsX(OuterRect().x());
}
int Form::Top() const {
    return ToTwipsY(OuterRect().y());
}
int Form::Width() const {
    return ToTwipsX(OuterRect().width());
}
int Form::Height() const {
    return ToTwipsY(OuterRect().height());
}

void Form::Move(int left, int top, int w, int h) {
    // Outer sizes include the frame, which is known once the window manager framed the window.
    const QRect now = OuterRect();
    const QRect outer(FromTwipsX(left), FromTwipsY(top), w >= 0 ? FromTwipsX(w) : now.width(),
                      h >= 0 ? FromTwipsY(h) : now.height());
    if (!AwaitsFrame()) {
        // Framed before the rectangle waiting for it was applied: a client size asked for
        // meanwhile holds, as the size read back held the guessed frame.
        QRect target = outer.marginsRemoved(FrameMargins());
        if (outer.size() == now.size())
            target.setSize(WithPendingClient(target.size(), pendingClient_));
        pendingOuter_ = QRect();
        pendingClient_ = QSize();
        setGeometry(target);
        LayOutHidden();
        return;
    }
    // Not framed yet: the client goes inside the frame the window is expected to get, and the
    // rectangle is applied again once the real frame is known, so that the frame and not only
    // the client lands where asked (a title bar above the screen could not be grabbed). A move
    // alone, or one that writes back the size it read, keeps a client size asked for before.
    if (outer.size() != now.size())
        pendingClient_ = QSize();
    pendingOuter_ = outer;
    setGeometry(outer.marginsRemoved(ExpectedFrame()));
    LayOutHidden();
}

QSize Form::FramedSize() const {
    if (!pendingOuter_.isValid())
        return OuterRect().size();
    const QMargins f = AwaitsFrame() ? ExpectedFrame() : FrameMargins();
    const QSize area = WithPendingClient(pendingOuter_.marginsRemoved(f).size(), pendingClient_);
    return area + QSize(f.left() + f.right(), f.top() + f.bottom());
}

QSize Form::WithPendingClient(QSize area, const QSize &client) const {
    if (client.width() >= 0)
        area.setWidth(client.width());
    if (client.height() >= 0)
        area.setHeight(client.height() + MenuBarExtent(area.width()).height());
    return area;
}

QSize Form::MenuBarExtent(int width) const {
    if (!menuBar_ || menuBar_->isHidden())
        return QSize(0, 0);
    const int h = menuBar_->hasHeightForWidth() ? menuBar_->heightForWidth(width)
                                                : menuBar_->sizeHint().height();
    return QSize(0, std::max(h, 0));
}

void Form::SetClientSize(int w, int h) {
    // The form's own area holds the menu bar above the client.
    // A side not asked for is read off the form, which holds its new size at once (the client
    // widget follows only when its layout runs), or off a rectangle that waits for the frame
    // the window has just got.
    const bool framed = !AwaitsFrame();
    const QRect area = framed && pendingOuter_.isValid()
                           ? pendingOuter_.marginsRemoved(FrameMargins())
                           : geometry();
    const int width = w >= 0 ? w : area.width();
    const int height =
        h >= 0 ? h : std::max(0, area.height() - MenuBarExtent(area.width()).height());
    const QSize extra = MenuBarExtent(width);
    const QSize client(width, height);
    if (framed) {
        pendingOuter_ = QRect();
        pendingClient_ = QSize();
        setGeometry(QRect(area.topLeft(), client + extra));
        LayOutHidden();
        return;
    }
    const QMargins f = ExpectedFrame();
    const QRect now = OuterRect();
    // Only the sides asked for hold against the frame: a side left as it was follows the
    // outer size asked for, which the real frame may give another client.
    pendingClient_ =
        QSize(w >= 0 ? w : pendingClient_.width(), h >= 0 ? h : pendingClient_.height());
    pendingOuter_ =
        QRect(now.topLeft(), client + extra + QSize(f.left() + f.right(), f.top() + f.bottom()));
    setGeometry(pendingOuter_.marginsRemoved(f));
    LayOutHidden();
}

void Form::LayOutHidden() {
    if (isVisible() || !layout())
        return;
    layout()->invalidate();
    layout()->activate();
}

void Form::ApplyPendingFrame(int tries) {
    frameLookPending_ = false;
    if (!pendingOuter_.isValid() || !isVisible())
        return; // a hidden window waits for its next show
    const QMargins m = FrameMargins();
    if (m.isNull() && tries > 0) {
        // Mapped, but the frame is not known yet: look again shortly (without a window manager
        // it never comes, and the window stays where it was put).
        frameLookPending_ = true;
        QTimer::singleShot(50, this, [this, tries] { ApplyPendingFrame(tries - 1); });
        return;
    }
    const QRect outer = pendingOuter_;
    const QSize client = pendingClient_;
    pendingOuter_ = QRect();
    pendingClient_ = QSize();
    if (m.isNull() || WindowState() != StateNormal)
        return;
    QRect target = outer.marginsRemoved(m);
    target.setSize(WithPendingClient(target.size(), client));
    const bool resized = target.size() != size();
    if (geometry() != target)
        setGeometry(target);
    // The handler sees the client of the real frame once, even when its size stayed: what it
    // saw while the frame was guessed was not the window's.
    if (!resized && Resize)
        Resize();
    if (Framed)
        Framed();
}

int Form::ScaleWidth() const {
    return client_->width();
}
int Form::ScaleHeight() const {
    return client_->height();
}

void Form::NoteNormalFrame() const {
    if (WindowState() != StateNormal)
        return;
    normalFrame_ = FrameMargins();
    if (hasBorder_ && !normalFrame_.isNull() && isVisible())
        lastFrame[windowType() == Qt::Tool ? 1 : 0] = normalFrame_;
}

QRect Form::NormalRect() const {
    // A rectangle still waiting for the window's frame is the one asked for.
    if (pendingOuter_.isValid())
        return pendingOuter_;
    // Qt's normal geometry is the client area; the frame of a maximised window may differ from
    // the one it returns to, so the margins are those of the normal state.
    NoteNormalFrame();
    const QRect n = normalGeometry();
    return (n.isValid() ? n : geometry()).marginsAdded(normalFrame_);
}

int Form::WindowState() const {
    const Qt::WindowStates s = windowState();
    if (s & Qt::WindowMinimized)
        return StateMinimized;
    if (s & Qt::WindowMaximized)
        return StateMaximized;
    return StateNormal;
}

void Form::SetWindowState(int state) {
    switch (state) {
    case StateMinimized:
        setWindowState(windowState() | Qt::WindowMinimized);
        break;
    case StateMaximized:
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        break;
    default:
        setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
        break;
    }
}

void Form::SetBorder(bool border) {
    if (border == hasBorder_)
        return;
    hasBorder_ = border;
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::FramelessWindowHint, !border);
    if (QWindow *w = windowHandle(); w && isVisible()) {
        // Changed in place: the window flags of a shown widget re-create its window, which the
        // window manager then takes for a new one, forgetting the owned windows kept above it.
        overrideWindowFlags(flags);
        w->setFlags(flags);
        NameWindowKind(*this);
        return;
    }
    setWindowFlags(flags);
    NameWindowKind(*this);
}

void Form::SetOpacity(int alpha, bool clickThrough) {
    alpha = std::clamp(alpha, 0, 255);
    setWindowOpacity(alpha / 255.0);
    if (testAttribute(Qt::WA_TransparentForMouseEvents) != clickThrough ||
        windowFlags().testFlag(Qt::WindowTransparentForInput) != clickThrough) {
        const bool visible = isVisible();
        setWindowFlag(Qt::WindowTransparentForInput, clickThrough);
        NameWindowKind(*this);
        if (visible)
            show();
    }
}

void Form::SetTopmost(bool topmost) {
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == topmost)
        return;
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    NameWindowKind(*this);
    if (visible)
        show();
}

Menu &Form::AddMenu(const std::string &caption) {
    if (!menuBar_) {
        menuBar_ = new QMenuBar(this);
        static_cast<QVBoxLayout *>(layout())->setMenuBar(menuBar_);
    }
    menus_.push_back(std::make_unique<Menu>(caption, this));
    Menu &m = *menus_.back();
    menuBar_->addMenu(m.QtMenu());
    return m;
}

bool Form::HandleKey(QKeyEvent &event) {
    const bool down = event.type() == QEvent::KeyPress;
    VirtualKey vk = TranslateKey(event);
    bool consumed = false;
    if (vk.code != 0) {
        auto &handler = down ? KeyDown : KeyUp;
        if (handler) {
            handler(vk.code, vk.shift);
            consumed = vk.code == 0;
        }
    }
    if (!consumed && down && KeyPress && !event.text().isEmpty()) {
        const char16_t ch = event.text().at(0).unicode();
        if (ch < 256) {
            int ascii = ch;
            KeyPress(ascii);
            consumed = ascii == 0;
        }
    }
    return consumed;
}

void Form::closeEvent(QCloseEvent *e) {
    const int mode = ShuttingDown() ? UnloadFromApp : UnloadFromControlMenu;
    bool cancel = false;
    if (QueryUnload)
        QueryUnload(cancel, mode);
    else if (!ShuttingDown())
        cancel = true; // hide instead of close
    if (!cancel && Unload)
        Unload(cancel);
    if (cancel) {
        e->ignore();
        if (!QueryUnload)
            hide();
        return;
    }
    e->accept();
}

void Form::keyPressEvent(QKeyEvent *e) {
    if (!keyPreview_ && HandleKey(*e))
        return;
    QWidget::keyPressEvent(e);
}

void Form::keyReleaseEvent(QKeyEvent *e) {
    if (!keyPreview_ && HandleKey(*e))
        return;
    QWidget::keyReleaseEvent(e);
}

void Form::changeEvent(QEvent *e) {
    if (e->type() == QEvent::WindowStateChange) {
        if (MainForm() == this)
            HideOwnedForMinimise(windowState() & Qt::WindowMinimized);
        if (StateChanged)
            StateChanged();
    } else if (e->type() == QEvent::ActivationChange) {
        auto &h = isActiveWindow() ? Activate : Deactivate;
        if (h)
            h();
    }
    QWidget::changeEvent(e);
}

void Form::HideOwnedForMinimise(bool minimised) {
    // X11 window managers do not reliably hide transient windows with their owner.
    if (minimised) {
        hiddenForMinimise_.clear();
        for (QObject *o : children()) {
            auto *f = dynamic_cast<Form *>(o);
            if (f && f->isVisible()) {
                hiddenForMinimise_.emplace_back(f);
                f->hide();
            }
        }
    } else {
        for (auto &w : hiddenForMinimise_)
            if (w)
                w->show();
        hiddenForMinimise_.clear();
    }
}

void Form::moveEvent(QMoveEvent *e) {
    QWidget::moveEvent(e);
    NoteNormalFrame();
}

void Form::resizeEvent(QResizeEvent *e) {
    QWidget::resizeEvent(e);
    NoteNormalFrame();
    if (Resize)
        Resize();
}

bool Form::event(QEvent *e) {
    if (e->type() == QEvent::WinIdChange) {
        const bool handled = QWidget::event(e);
        NameWindowKind(*this); // after Qt named the new native window's kind
        return handled;
    }
    if (e->type() == RunCommandEvent::EventType())
        return DispatchKey({KeyDown, KeyUp}, e);
    if (e->type() == QEvent::ToolTip)
        return true; // the program shows its own tips (never Qt's)
    return QWidget::event(e);
}

void Form::showEvent(QShowEvent *e) {
    QWidget::showEvent(e);
    if (QWindow *w = windowHandle(); w && w != exposeWatched_) {
        w->installEventFilter(this);
        exposeWatched_ = w;
    }
}

bool Form::eventFilter(QObject *watched, QEvent *e) {
    if (e->type() == QEvent::Expose && watched == windowHandle()) {
        // The window manager maps the window once it has framed it; one look at a time.
        if (!frameLookPending_)
            ApplyPendingFrame(40);
        return false;
    }
    return false;
}

bool Form::PreviewKey(QWidget &receiver, QKeyEvent &event) {
    if (IsPropagation(event, &receiver))
        return false;
    const PreviewMark mark{&event, event.type(), event.key(), event.timestamp(), &receiver};
    lastPreview = mark;
    const bool consumed = HandleKey(event);
    // Keys delivered inside the handler were previewed meanwhile: this key's travel up to the
    // parents of its receiver must still be known as such.
    lastPreview = mark;
    return consumed;
}

} // namespace tarvo
