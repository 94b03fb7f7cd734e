/*
 * Watches window events with Qt event filters and turns them into run-command events or service
 * calls. HookX keeps one filter per pair of kind and widget, and the kind decides what is watched
 * and who receives the result. Wheel turns, context requests and right-button releases are posted
 * as small codes, while scroll bar actions are sent at once with their position in ColorsBarY.
 * Moves of the main window and screen changes rearrange the panels. A filter is a child of its
 * window and dies with it; unhooking earlier must restore the window before the filter is deleted.
 */
#include "ui/main/window_hooks.h"

#include "platform/toolkit/application.h"
#include "platform/toolkit/form.h"
#include "startup/startup.h"
#include "startup/window_model.h"
#include "ui/main/services.h"
#include "ui/main/windows.h"

#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <map>
#include <utility>

namespace tarvo {

// Carries the thumb position beside the scroll event, which holds just a code. It is written right
// before the event is sent.
int16_t ColorsBarY = 0;

namespace {

enum class WheelTo { None, Main, Self, MapPic };

// Main and its companion windows steer the main view, and the map windows share one picture
// widget. Kinds that fall to the default ignore the wheel.
WheelTo WheelTarget(HookKind kind) {
    switch (kind) {
    case HookKind::Main:
    case HookKind::Setup:
    case HookKind::Data:
    case HookKind::ToolBar:
        return WheelTo::Main;
    case HookKind::View:
    case HookKind::Graph:
    case HookKind::Graph2:
    case HookKind::Model:
    case HookKind::Colors:
        return WheelTo::Self;
    case HookKind::Map:
    case HookKind::MapInfo:
        return WheelTo::MapPic;
    default:
        return WheelTo::None;
    }
}

// The control hooks watch events that Qt gives to a control's inner widgets (a list's or a
// text box's viewport), so they watch those too.
bool WatchesInner(HookKind kind) {
    return kind == HookKind::SetupMenu || kind == HookKind::Editor || kind == HookKind::Search ||
           kind == HookKind::Log || kind == HookKind::Notepad;
}

// A scroll area knows its own bar. For other widgets the first vertical bar among the descendants
// is taken, and null means there is none to watch.
QWidget *ColorsScrollBarOf(QWidget *list) {
    if (auto *area = qobject_cast<QAbstractScrollArea *>(list))
        return area->verticalScrollBar();
    for (QScrollBar *bar : list->findChildren<QScrollBar *>())
        if (bar->orientation() == Qt::Vertical)
            return bar;
    return nullptr;
}

int ScrollRequest(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        return ScrollLineUp;
    case QAbstractSlider::SliderSingleStepAdd:
        return ScrollLineDown;
    case QAbstractSlider::SliderPageStepSub:
        return ScrollPageUp;
    case QAbstractSlider::SliderPageStepAdd:
        return ScrollPageDown;
    case QAbstractSlider::SliderMove:
        return ScrollThumbTrack;
    case QAbstractSlider::SliderToMinimum:
        return ScrollTop;
    case QAbstractSlider::SliderToMaximum:
        return ScrollBottom;
    default:
        // Scroll drops negative requests, so an action without a counterpart sends nothing.
        return -1;
    }
}

// With Alt held the X11 platform turns the vertical wheel into a horizontal one; Alt+wheel is
// still the wheel here (a View forwards it to Main with Alt).
int WheelDelta(const QWheelEvent &e) {
    const QPoint d = e.angleDelta();
    // With Alt, a delta of (120, 0) gives 120. Without Alt the same event gives 0, so sideways
    // scrolling is not taken for a wheel notch.
    return d.y() == 0 && (e.modifiers() & Qt::AltModifier) ? d.x() : d.y();
}

class HookFilter : public QObject {
public:
    HookFilter(HookKind kind, QWidget *window) : QObject(window), kind_(kind), window_(window) {
        window->installEventFilter(this);
        // Covers the inner widgets that exist now; ones created later are not watched.
        if (WatchesInner(kind))
            for (QWidget *inner : window->findChildren<QWidget *>())
                inner->installEventFilter(this);
        switch (kind) {
        case HookKind::Main:
            WatchScreens();
            break;
        case HookKind::View:
            oldMaximum_ = window->maximumSize();
            // The old limit is kept so that Restore can put it back.
            window->setMaximumSize(32000, 32000);
            break;
        case HookKind::Colors:
            WatchScrollBar();
            break;
        case HookKind::Tip:
            oldNoActivate_ = window->testAttribute(Qt::WA_ShowWithoutActivating);
            oldNoFocus_ = window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus);
            window->setAttribute(Qt::WA_ShowWithoutActivating, true);
            SetNoFocus(true);
            break;
        default:
            break;
        }
    }

    // Puts back what the install changed; the filters go with the object.
    void Restore() {
        if (!window_)
            return;
        if (kind_ == HookKind::View)
            window_->setMaximumSize(oldMaximum_);
        if (kind_ == HookKind::Tip) {
            window_->setAttribute(Qt::WA_ShowWithoutActivating, oldNoActivate_);
            SetNoFocus(oldNoFocus_);
        }
    }

protected:
    // Returning true stops the event, false lets it go on to the widget. Most cases only observe;
    // the log and the notepad stop context requests and right-button releases.
    bool eventFilter(QObject *watched, QEvent *e) override {
        switch (e->type()) {
        case QEvent::Wheel:
            if (watched == window_)
                Wheel(WheelDelta(*static_cast<QWheelEvent *>(e)));
            return false;
        case QEvent::Move:
            if (watched == window_)
                Moved();
            return false;
        case QEvent::ContextMenu:
            // A request the inner widget leaves goes on to the control itself as a new event in
            // the same delivery: act once.
            if (contextPending_)
                return Swallows();
            contextPending_ = true;
            // The zero timer fires once control is back in the event loop, after the request has
            // passed up through the parents. Having this object as its context cancels it if the
            // filter is deleted first.
            QTimer::singleShot(0, this, [this] { contextPending_ = false; });
            return ContextMenu();
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent *>(e)->button() == Qt::RightButton && Swallows()) {
                PostRunCommand(window_->window(), 1);
                return true;
            }
            return false;
        case QEvent::Enter:
            // The editor's inner widgets are watched as well, so the test keeps their own Enter
            // events from posting the code again.
            if (kind_ == HookKind::Editor && watched == window_)
                PostRunCommand(window_, 2, true);
            return false;
        default:
            return false;
        }
    }

private:
    bool Swallows() const { return kind_ == HookKind::Log || kind_ == HookKind::Notepad; }

    void SetNoFocus(bool on) {
        // Read before the flag changes, since afterwards the window is hidden; one that was hidden
        // already stays so.
        const bool visible = window_->isVisible();
        window_->setWindowFlag(Qt::WindowDoesNotAcceptFocus, on);
        if (visible)
            window_->show(); // a change of flags hides a shown window
    }

    QObject *WheelReceiver() const {
        switch (WheelTarget(kind_)) {
        case WheelTo::Main:
            return MainForm();
        case WheelTo::Self:
            return window_->window();
        case WheelTo::MapPic:
            // The hook may sit on the picture itself or on another widget of the same window. If
            // no "Pic" is found the result is null and the wheel is ignored.
            if (window_->objectName() == "Pic")
                return window_.data();
            return window_->window()->findChild<QWidget *>("Pic");
        default:
            return nullptr;
        }
    }

    void Wheel(int delta) {
        QObject *target = WheelReceiver();
        if (!target)
            return;
        // High-resolution wheels and touchpads send many small deltas: one code per notch.
        wheel_ += delta;
        // Three deltas of 50 make 150: one code is posted and 30 stays for the next event. A
        // single delta of 240 posts two.
        while (wheel_ >= 120) {
            wheel_ -= 120;
            PostRunCommand(target, 1);
        }
        while (wheel_ <= -120) {
            wheel_ += 120;
            PostRunCommand(target, 2);
        }
    }

    void Moved() {
        if (kind_ == HookKind::Main) {
            CallService(MainServices.ArrangePanels);
        } else if (kind_ == HookKind::Setup) {
            auto *setup = dynamic_cast<Form *>(window_.data());
            PanelForm *stages = FindWindow("Stages");
            // Moves "Stages" only along with the real "Setup" window, and only while panel
            // snapping is on; it lands directly below, at Top plus Height.
            if (!setup || setup != FindWindow("Setup") || !stages ||
                !Check("Options.SnapPanels").Checked())
                return;
            stages->Move(setup->Left(), setup->Top() + setup->Height());
        }
    }

    bool ContextMenu() {
        // The log and the notepad post their code at the button's release; the request the
        // press brings on X11 is only kept from their own menu.
        if (Swallows())
            return true;
        if (kind_ == HookKind::SetupMenu || kind_ == HookKind::Editor ||
            kind_ == HookKind::Search) {
            // The control takes the focus before its code is posted. The false returned below lets
            // the request continue to the control.
            window_->setFocus(Qt::OtherFocusReason);
            PostRunCommand(window_, 1, true);
        }
        return false;
    }

    void WatchScreens() {
        auto arrange = [] { CallService(MainServices.ArrangePanels); };
        // The filter is the context of these connections, so they end with it. Screens plugged in
        // later get the same watch through screenAdded.
        auto watch = [this, arrange](QScreen *screen) {
            connect(screen, &QScreen::geometryChanged, this, arrange);
        };
        for (QScreen *s : QGuiApplication::screens())
            watch(s);
        connect(qApp, &QGuiApplication::screenAdded, this, [watch, arrange](QScreen *s) {
            watch(s);
            arrange();
        });
        connect(qApp, &QGuiApplication::screenRemoved, this, arrange);
    }

    void WatchScrollBar() {
        auto *bar = qobject_cast<QScrollBar *>(ColorsScrollBarOf(window_));
        if (!bar)
            return;
        // Qt emits this signal when the slider position is already new but the value is not, hence
        // sliderPosition() and not value().
        connect(bar, &QAbstractSlider::actionTriggered, this,
                [this, bar](int action) { Scroll(ScrollRequest(action), bar->sliderPosition()); });
        connect(bar, &QAbstractSlider::sliderReleased, this,
                [this, bar] { Scroll(ScrollThumbPosition, bar->sliderPosition()); });
    }

    // Delivered before the scroll bar goes on, so the window has scrolled when it does.
    void Scroll(int request, int position) {
        if (request < 0)
            return;
        const bool thumb = request == ScrollThumbPosition || request == ScrollThumbTrack;
        // Other requests carry no position, so 0 is stored and no old thumb position remains. This
        // must precede sendEvent, which runs the receiver before it returns.
        ColorsBarY = static_cast<int16_t>(thumb ? position : 0);
        RunCommandEvent key(270 + request);
        QCoreApplication::sendEvent(window_->window(), &key);
    }

    HookKind kind_;
    QPointer<QWidget> window_;
    // What is left of the wheel deltas, between -119 and 119 once an event is handled.
    int wheel_ = 0;
    bool contextPending_ = false; // a request is being delivered
    QSize oldMaximum_;
    bool oldNoActivate_ = false, oldNoFocus_ = false;
};

// The kind is part of the key, so one widget can carry several hooks. The guarded pointers turn
// null when a window takes its filter with it.
std::map<std::pair<HookKind, QWidget *>, QPointer<HookFilter>> &Hooks() {
    static std::map<std::pair<HookKind, QWidget *>, QPointer<HookFilter>> hooks;
    return hooks;
}

} // namespace

// Hooking twice or unhooking something not hooked changes nothing, so callers need not keep track.
// In debug mode no filters are installed.
void HookX(HookKind kind, QWidget *window, bool on) {
    if (DebugMode || !window)
        return;
    auto &hooks = Hooks();
    const auto key = std::make_pair(kind, window);
    auto it = hooks.find(key);
    if (it != hooks.end() && !it->second)
        it = hooks.erase(it); // the window went away hooked; its address may be reused
    if (on) {
        if (it == hooks.end())
            hooks[key] = new HookFilter(kind, window);
        return;
    }
    if (it == hooks.end())
        return;
    it->second->Restore();
    delete it->second.data();
    hooks.erase(it);
}

} // namespace tarvo
