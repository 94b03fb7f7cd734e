/*
 * Decides when the shared tooltip appears, draws it and takes it away again. Update receives the
 * texts and arms the Delay timer; when that is due, Pump calls Update again with show set, and
 * Show measures, places and paints the box. From then on the Focus timer checks whether the
 * pointer is still over the same window. Both timers are only due times on the TipSystem's clock,
 * and Schedule turns the earlier one into a single wake-up. Show and Hide change timers without
 * rescheduling, so their callers must end with Schedule.
 */
#include "ui/controls/tip.h"

#include "platform/toolkit/application.h"
#include "platform/toolkit/colour.h"
#include "platform/toolkit/desktop.h"
#include "platform/toolkit/font_measure.h"
#include "platform/toolkit/picture_box.h"
#include "startup/startup.h"
#include "state/settings.h"
#include "ui/main/placement.h"
#include "ui/main/window_hooks.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <cmath>

namespace tarvo {
namespace {

constexpr uint32_t BackRows[32] = {
    0xFFFFFF, 0xFEFEFF, 0xFEFEFE, 0xFEFEFE, 0xFCFCFE, 0xFCFCFE, 0xFBFAFD, 0xFBFAFD,
    0xF9F9FB, 0xF9F9FB, 0xF7F7FA, 0xF7F7FA, 0xF5F6FA, 0xF5F6FA, 0xF3F4F8, 0xF3F4F8,
    0xF1F2F7, 0xF1F2F7, 0xEFF0F6, 0xEFF0F6, 0xEDEEF5, 0xEDEEF5, 0xEAEBF4, 0xEAEBF4,
    0xE9E9F2, 0xE9E9F2, 0xE7E8F2, 0xE7E8F2, 0xE5E6F0, 0xE5E6F0, 0xE5E5F0, 0xE4E5F0,
};
constexpr int32_t FrameColour = 0x404040;
constexpr int DefaultPointerExtent = 32;

QImage BackGradient() {
    QImage img(2, 32, QImage::Format_RGB888);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 2; ++x)
            img.setPixel(x, y, 0xFF000000u | BackRows[y]);
    return img;
}

QStringList TextLines(const std::string &text) {
    // A text without a line break, even an empty one, still gives one line.
    QString t = QString::fromStdString(text);
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return t.split(QLatin1Char('\n'));
}

class WindowSystemTip : public TipSystem {
public:
    WindowSystemTip() {
        clock_.start();
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (pump_)
                pump_();
        });
    }
    QPoint PointerPos() const override { return tarvo::PointerPos(); }
    QWidget *WindowAt(QPoint screen) const override { return tarvo::WindowAt(screen); }
    int PointerExtentBelowHotSpot() const override { return tarvo::PointerExtentBelowHotSpot(); }
    int64_t Now() const override { return clock_.elapsed(); }
    void WakeAfter(int ms, std::function<void()> pump) override {
        // There is one timer and one pending callback, so a new request replaces the old one; a
        // negative ms leaves the timer stopped.
        timer_.stop();
        pump_ = std::move(pump);
        if (ms >= 0)
            timer_.start(ms);
    }

private:
    QElapsedTimer clock_;
    QTimer timer_;
    std::function<void()> pump_;
};

QPointer<TipWindow> tipWindow;
TipSystem *nextSystem = nullptr;

} // namespace

TipSystem &RealTipSystem() {
    static WindowSystemTip system;
    return system;
}

TipWindow::TipWindow(Form *owner, TipSystem &system)
    : Form(owner, true), Back(BackGradient()), system_(system) {
    setObjectName("Tip");
    if (!owner)
        setWindowFlag(Qt::Tool);
    SetBorder(false);
    SetTopmost(true);
    QFont f("Tahoma");
    f.setPointSizeF(8.25);
    setFont(f);
    surface_ = new PictureBox(Client());
    surface_->setObjectName("Surface");
    surface_->SetScaleMode(ScalePixels);
    surface_->setFocusPolicy(Qt::NoFocus);
    surface_->SetBackColor(FrameColour);
    // Takes back the hook set below. The destructor does not do it, which is why UnloadTip runs
    // QueryUnload before deleting.
    QueryUnload = [this](bool &, int) {
        if (!DebugMode)
            HookTip(this, false);
    };
    if (!DebugMode)
        HookTip(this, true);
}

const QImage &TipWindow::Drawing() const {
    return surface_->Image();
}

void TipWindow::Start(TipTimer &t) {
    // An interval of 0 leaves the timer off. Starting a running timer pushes its due time back to
    // a full interval from now.
    t.running = t.interval > 0;
    t.due = system_.Now() + t.interval;
}

void TipWindow::Update(const std::string &text, bool show) {
    if (show) {
        const QPoint p = system_.PointerPos();
        // Hides only when both coordinates differ from the armed point: armed at (100, 50), the
        // pointer at (100, 60) still shows the tip, at (101, 51) it does not.
        if (p.x() != armed_.x() && p.y() != armed_.y())
            Hide();
        else
            Show();
        Schedule();
        return;
    }
    if (!text.empty()) {
        armed_ = system_.PointerPos();
        if (Delay.running)
            Start(Delay); // a run of moves keeps postponing the show
    }
    // The same text again changes no more than the armed point and the delay above, so a mouse
    // move within one control does not redraw the tip.
    if (text == text_)
        return Schedule();
    if (text.empty()) {
        Hide();
        return Schedule();
    }
    text_ = text;
    if (Visible()) {
        Show(); // a neighbour's tip without a new delay
        return Schedule();
    }
    armed_ = system_.PointerPos();
    if (ToolTipDelay > 0 && ToolTipDelay <= 60) {
        // 0.5 seconds give 500 ms; 0.0004 would round to 0 and is raised to 1, since Start treats
        // 0 as off.
        Delay.interval = std::max(1, static_cast<int>(std::floor(ToolTipDelay * 1000 + 0.5)));
        Start(Delay);
    } else {
        // With no delay running nothing will show the text, though it stays remembered in text_.
        Delay.interval = 0;
        Delay.running = false;
    }
    Schedule();
}

void TipWindow::Show() {
    const QPoint p = system_.PointerPos();
    // shown_ starts at INT32_MIN, which lets the first tip through, and Hide does not reset it. A
    // tip therefore stays away at that point until one has been shown elsewhere.
    if (p == shown_) {
        Hide(); // not twice at the very same pointer position
        return;
    }
    shown_ = p;
    watched_ = system_.WindowAt(p);
    int dy = system_.PointerExtentBelowHotSpot();
    if (dy < 0)
        dy = DefaultPointerExtent;

    const FontMeasure &m = CurrentFontMeasure();
    const QStringList lines = TextLines(text_);
    double widest = 0;
    for (const QString &l : lines)
        widest = std::max(widest, m.TextWidth(font(), l));
    const int line = static_cast<int>(std::ceil(m.LineHeight(font())));
    // Leaves 6 pixels on either side and 3 above and below. Two lines of 13 with a widest text of
    // 80.2 give 81 + 12 = 93 by 26 + 6 = 32.
    const int W = static_cast<int>(std::ceil(widest)) + 12;
    const int H = line * static_cast<int>(lines.size()) + 6;

    int x = p.x() - W / 2;
    // The left and top limits are applied last and so win: a tip wider than the screen keeps its
    // beginning visible.
    if (x > VirtualRight - W)
        x = VirtualRight - W;
    if (x < VirtualLeft)
        x = VirtualLeft;
    int y = p.y() + dy;
    if (y > VirtualBottom - H)
        y = VirtualBottom - H;
    if (y < VirtualTop)
        y = VirtualTop;
    setGeometry(x, y, W, H);
    surface_->setGeometry(0, 0, W, H);

    QImage &img = surface_->Image();
    {
        QPainter painter(&img);
        painter.drawImage(QRect(1, 1, W - 2, H - 2), Back);
        painter.setFont(font());
        painter.setPen(Qt::black);
        for (int i = 0; i < lines.size(); ++i)
            painter.drawText(QRect(6, 3 + i * line, W - 6, line), Qt::AlignLeft | Qt::AlignTop,
                             lines[i]);
        painter.setPen(ToQColor(FrameColour));
        painter.setBrush(Qt::NoBrush);
        // Qt's outline reaches one pixel beyond the given width and height, hence the - 1 to stay
        // inside the image.
        painter.drawRect(0, 0, W - 1, H - 1);
    }
    surface_->update();
    if (!Visible())
        show();
    Delay.running = false;
    Start(Focus);
}

void TipWindow::Hide() {
    if (Visible())
        hide();
    // Forgetting the text lets the same text start a new delay on the next move; otherwise Update
    // would take it as unchanged.
    text_.clear();
    Delay.running = false;
    Focus.running = false;
    watched_ = nullptr;
}

void TipWindow::Pump() {
    const int64_t now = system_.Now();
    if (Delay.running && now >= Delay.due) {
        // The text is ignored when show is true; text_ still holds the one to draw.
        Update(std::string(), true);
        Delay.running = false;
    }
    if (Focus.running && now >= Focus.due) {
        // Counted from now and not from the old due time, so a late wake-up is not followed by a
        // burst of checks.
        Focus.due = now + Focus.interval;
        if (!watched_)
            Focus.running = false;
        else if (system_.WindowAt(system_.PointerPos()) != watched_)
            Update(std::string(), false);
    }
    Schedule();
}

void TipWindow::Schedule() {
    int64_t next = -1;
    for (const TipTimer *t : {&Delay, &Focus})
        if (t->running && (next < 0 || t->due < next))
            next = t->due;
    if (next < 0) {
        system_.WakeAfter(-1, nullptr);
        return;
    }
    // With Delay due at 1500, Focus at 1100 and the clock at 1040 this waits 60 ms; an overdue
    // timer waits 0.
    const int64_t wait = std::max<int64_t>(0, next - system_.Now());
    QPointer<TipWindow> self(this);
    system_.WakeAfter(static_cast<int>(wait), [self] {
        if (self)
            self->Pump();
    });
}

TipWindow &Tip() {
    // The pointer clears itself when the window is deleted, for instance along with its owner, and
    // the next call then makes a new one.
    if (!tipWindow)
        tipWindow = new TipWindow(MainForm(), nextSystem ? *nextSystem : RealTipSystem());
    return *tipWindow;
}

bool TipLoaded() {
    return !tipWindow.isNull();
}

void UnloadTip() {
    if (!tipWindow)
        return;
    bool cancel = false;
    if (tipWindow->QueryUnload)
        tipWindow->QueryUnload(cancel, UnloadFromApp);
    // The cancel flag is not looked at: the window goes in any case.
    delete tipWindow.data();
}

void UseTipSystem(TipSystem *system) {
    // The existing window holds a reference to its system, so it has to go before the caller may
    // drop that system.
    UnloadTip();
    nextSystem = system;
}

void TipUpdate(const std::string &text) {
    if (text.empty() && !tipWindow)
        return; // nothing shown or pending
    Tip().Update(text, false);
}

bool TipVisible() {
    return tipWindow && tipWindow->Visible();
}

} // namespace tarvo
