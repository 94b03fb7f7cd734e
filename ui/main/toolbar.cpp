/*
 * Builds the main window's toolbar from a table of buttons, lays it out for three sizes and turns
 * mouse, key and timer events into clicks, drags and menus. Each button is a Label that takes the
 * mouse and an IconEx of the same index and geometry that shows its state; InitButtons makes them
 * and Resize places them, which has to run again when the set of shown buttons changes. Icon
 * states double as data: pressed means chosen while customizing. One timer serves both the end of
 * hovering and the repeat of held buttons. The button actions themselves lie behind
 * ClickToolbarButton.
 */
#include "ui/main/toolbar.h"

#include "common/files.h"
#include "common/value_helpers.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/picture_box.h"
#include "startup/startup.h"
#include "startup/window_model.h"
#include "state/settings.h"
#include "ui/main/placement.h"
#include "ui/main/services.h"
#include "ui/main/toolbar_actions.h"
#include "ui/main/toolbar_images.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QPainter>
#include <QPointer>
#include <cmath>

namespace tarvo {

// A row's position is the button's index everywhere: in Bt and Ic, in the click index and as the
// bit number in GetButtons and SetButtons. Moving or inserting a row therefore changes the meaning
// of any stored mask. A gap belongs after its row and takes no index.
const std::array<ToolbarButtonRow, ToolbarButtonCount> &ToolbarButtons() {
    // icon, second, tip, factor, menu, repeat, hidden, gap
    static const std::array<ToolbarButtonRow, ToolbarButtonCount> rows = {{
        {"iReset", nullptr, "Reset simulation", 1, false, false, false, false},
        {"iRewind", nullptr, "Apply changes and return to a predefined point", 1, false, false,
         true, false},
        {"iPrevSnap", nullptr, "Previous snapshot", 1, false, true, false, false},
        {"iPlay", "iPause", "Play or pause simulation", 2, false, false, false, false},
        {"iNextSnap", nullptr, "Next snapshot", 1, false, true, false, false},
        {"iNextStep", nullptr, "Advance the simulation one time step", 1, false, true, true, false},
        {"iSpeedDown", nullptr, "Slow down simulation", 1, false, false, false, false},
        {"iSpeedUp", nullptr, "Speed up simulation", 1, false, false, false, true},
        {"iRecord", "iStop", "Start or stop video recording", 1, false, false, false, false},
        {"iSaveSnap", nullptr, "Save a snapshot", 1, false, false, false, false},
        {"iDelPath", nullptr, "Delete current path", 1, false, false, false, false},
        {"iAddPath", nullptr, "Save current path", 1, false, false, false, false},
        {"iPrevPath", nullptr, "Select previous path", 1, false, false, false, false},
        {"iNextPath", nullptr, "Select next path", 1, false, false, false, false},
        {"iStepDown", nullptr, "Decrease time step", 1, false, false, true, false},
        {"iStepUp", nullptr, "Increase time step", 1, false, false, true, true},
        {"iFollowTo", nullptr, "Follow mode", 1, true, false, false, false},
        {"iLookAt", nullptr, "Look at target", 1, true, false, false, false},
        {"iRelativeTo", nullptr, "Relative to object", 1, true, false, false, false},
        {"iPaths", nullptr, "Paths", 1, true, false, false, false},
        {"iPresets", nullptr, "Presets", 1, true, false, false, false},
        {"iPanels", nullptr, "Show or hide panels", 1, true, false, false, true},
        {"iTools", nullptr, "Render tools", 1, false, false, false, false},
        {"iSimulation", nullptr, "Simulation options", 1, false, false, false, false},
        {"iEvents", nullptr, "Events control", 1, false, false, false, false},
        {"iScreen", nullptr, "Screen options", 1, false, false, false, false},
        {"iOptions", nullptr, "Viewer options", 1, false, false, false, false},
        {"iHelp", nullptr, "Show help", 1, false, false, false, false},
        {"iExit", nullptr, "Exit application", 1, false, false, true, false},
    }};
    return rows;
}

// Bit i stands for row i, as in GetButtons. The hidden rows 1, 5, 14, 15 and 28 leave their bits
// at 0; with 29 rows the highest bit is 28, which still fits an int32_t.
int32_t DefaultToolbarButtons() {
    int32_t bits = 0;
    for (int32_t i = 0; i < ToolbarButtonCount; ++i)
        if (!ToolbarButtons()[i].hidden)
            bits |= 1 << i;
    return bits;
}

// The size sits in the two low bits of mode. A negative absolute size keeps the held one; a
// relative size is a step that wraps round, so 2 + 1 gives 0 and 0 - 1 gives 2. A held value of 3
// also ends as 0.
int32_t ToolbarSizeFor(int32_t mode, int32_t size, bool relative) {
    const int32_t held = mode & 3;
    int32_t s = relative ? held + size : size < 0 ? held : size;
    if (s < 0)
        s = 2;
    if (s > 2)
        s = 0;
    return s;
}

// Pure arithmetic in pixels, without touching a widget. At size 1 a button is 24 high and 26 wide,
// or 52 with factor 2, so the first starts at 3 and the next at 29. A hidden button still gets a
// left and a width, which keeps both lists in step with the button indices, but the next button
// then starts at the same place.
ToolbarLayout LayoutToolbar(const std::vector<ToolbarSlot> &buttons, int32_t size,
                            const ToolbarGlyphSizes &g) {
    ToolbarLayout l;
    l.buttonHeight = 4 * size + 20;
    int32_t x = 3, lastGap = 3;
    for (const ToolbarSlot &s : buttons) {
        const int32_t w = s.factor * (4 * size + 22);
        l.lefts.push_back(x);
        l.widths.push_back(w);
        if (s.visible)
            x += w;
        // A gap marked on a hidden button still separates, once a visible one came since.
        if (s.gap && x > lastGap) {
            x += 5;
            lastGap = x;
        }
    }
    // No visible button came after the last gap, so its 5 pixels are taken back. With no visible
    // button at all x is still 3 and equals lastGap; the second test keeps it there.
    if (x == lastGap && x > 4)
        x -= 5;
    l.end = x;
    // Worked back from the right, the three glyphs stand side by side with Mini at x - 2, Maxi
    // after it and Quit last. The width is one pixel more than Quit's right edge, which leaves the
    // border column free.
    const int32_t t = g.mini + x - 1 + g.maxi;
    l.quitLeft = t - 1;
    l.width = g.quit + t;
    l.maxiLeft = l.quitLeft - g.maxi;
    l.miniLeft = l.maxiLeft - g.mini;
    l.height = l.buttonHeight + 6;
    l.moverLeft = l.width - g.moverWidth - 3;
    l.moverTop = l.height - g.moverHeight - 3;
    return l;
}

// The bar's client: the kept background under the controls, the border over it, and the
// pointer events of the bar's own surface.
class ToolbarSurface : public QWidget {
public:
    explicit ToolbarSurface(QWidget *parent) : QWidget(parent) {}
    MouseHandlers mouse;
    QImage background;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.drawImage(0, 0, background);
        p.setPen(ToQColor(0x808080));
        p.setBrush(Qt::NoBrush);
        // The outline is one pixel wide and is drawn on the far edges of the rectangle too, so the
        // size is one less each way; otherwise the right and bottom lines would fall outside.
        p.drawRect(0, 0, width() - 1, height() - 1);
    }
    bool event(QEvent *e) override {
        if (DispatchMouse(mouse, *this, e, [](QPointF p) { return p; }))
            return true;
        return QWidget::event(e);
    }
};

namespace {

void HideTip() {
    if (MainServices.TipVisible && MainServices.TipVisible())
        CallService(MainServices.TipHide);
}

void Tip(const std::string &text) {
    CallService(MainServices.TipUpdate, text);
}

// A replacement icon from the Toolbar folder, at the given size; nullptr when there is none.
IconHandle LoadIconFile(const std::string &base, int size) {
    const std::string path = ResolvePath(ToolbarFolder + base + ".ico");
    // The folder is mostly empty, and an icon of a missing file still asks the image readers.
    if (!FileExists(path))
        return nullptr;
    const QIcon icon(QString::fromStdString(path));
    // An icon made from a file name counts as non-null even when no picture can be read from the
    // file; the list of sizes shows that.
    if (icon.isNull() || icon.availableSizes().isEmpty())
        return nullptr;
    QImage img = icon.pixmap(QSize(size, size)).toImage();
    if (img.isNull())
        return nullptr;
    // QIcon gives a smaller picture rather than enlarging one, so a 16 pixel file asked for at 24
    // has to be scaled up here.
    if (img.size() != QSize(size, size))
        img = img.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return std::make_shared<const QImage>(img.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

// The icon of an image: its file in the Toolbar folder, else the built-in picture.
IconHandle ImageIcon(const char *image) {
    if (!image)
        return nullptr;
    // The file name is the image name without its first letter: "iPlay" looks for Play.ico in the
    // Toolbar folder.
    if (IconHandle file = LoadIconFile(std::string(image).substr(1), ToolbarIconSize))
        return file;
    return ToolbarImage(image);
}

bool SnapPanels() {
    return Check("Options.SnapPanels").Checked();
}

} // namespace

// The two factories given to Bt and Ic run only when a button is first loaded. They parent the new
// widgets to surface_, so surface_ has to be set before InitButtons, which comes last. The glyphs,
// too, must exist before the first Resize, since the layout is computed from their widths.
ToolBar::ToolBar(Form *owner)
    : PanelForm(owner), Bt([this](int) {
          auto *l = new Label(surface_);
          l->SetOpaque(false);
          return l;
      }),
      Ic([this](int) {
          auto *c = new IconEx(surface_);
          c->setEnabled(false);
          return c;
      }) {
    SetBorder(false);
    SetKeyPreview(true);
    KeepOnWorkAreaWhenShown(*this);
    QFont tahoma("Tahoma");
    tahoma.setPointSizeF(8.25); // QFont's constructor takes whole points only
    setFont(tahoma);
    surface_ = new ToolbarSurface(Client());
    // These three are replaceable functions, so the pointer and the popup can be supplied from
    // elsewhere. HoverButton's timer relies on the first to notice that the pointer has left.
    PointerOverBar = [this] {
        QWidget *w = QApplication::widgetAt(QCursor::pos());
        return w && w->window() == this;
    };
    OpenMenu = [](Menu &menu, QPoint at) { PopupMenu(menu, at); };
    PointerPos = [] { return QCursor::pos(); };

    Mini = new Label(surface_);
    Maxi = new Label(surface_);
    Quit = new Label(surface_);
    Mover = new Label(surface_);
    Mini->setObjectName("Mini");
    Maxi->setObjectName("Maxi");
    Quit->setObjectName("Quit");
    Mover->setObjectName("Mover");
    BindGlyph(*Mini, "0", "Minimize window", 9.75, [] {
        if (Form *m = MainForm())
            m->SetWindowState(StateMinimized);
    });
    BindGlyph(*Maxi, "2", "Maximize window", 9.75, [] {
        if (Form *m = MainForm())
            ToggleMainFullScreen(*m, true);
    });
    BindGlyph(*Quit, "r", "Exit application", 9.75, [] { CallService(MainServices.CloseMain); });
    // The empty action makes this glyph the grip: BindGlyph then wires it for dragging instead of
    // clicking.
    BindGlyph(*Mover, "p", "Move toolbar", 9, {});
    BindSurface();

    mnSizeSmall = &mnMenu.AddItem("Small", [this] { Resize(0, true); });
    mnSizeNormal = &mnMenu.AddItem("Normal", [this] { Resize(1, true); });
    mnSizeLarge = &mnMenu.AddItem("Large", [this] { Resize(2, true); });
    // Separators without their "-" text, which some styles draw as a section title.
    mnMenu.AddItem("-").Action()->setText(QString());
    mnCustomize = &mnMenu.AddItem("Customize", [this] { Customize(); });
    mnMenu.AddItem("-").Action()->setText(QString());
    mnHide = &mnMenu.AddItem("Hide", [this] { Activate(ActivateArgs{}); });

    Tm.Tick = [this] { TimerTick(); };
    // Keys pressed while the bar has the focus are handed to the main form, so its shortcuts go on
    // working. The code is then set to 0 through the reference, whether or not the form had a
    // handler.
    KeyDown = [this](int &code, int &shift) {
        if (code == 93)
            ShowToolBarMenu();
        else if (Form *m = MainForm(); m && m->KeyDown) {
            m->KeyDown(code, shift);
        }
        code = 0;
    };
    KeyUp = [](int &code, int &shift) {
        if (Form *m = MainForm(); m && m->KeyUp)
            m->KeyUp(code, shift);
        code = 0;
    };
    // Closing the bar from its window menu only hides it, since the cancel keeps the form loaded;
    // any other unload goes ahead.
    QueryUnload = [this](bool &cancel, int mode) {
        if (mode == UnloadFromControlMenu) {
            cancel = true;
            Activate(ActivateArgs{});
        }
    };
    InitButtons();
}

ToolBar::~ToolBar() = default;

// Wires one glyph in one of two ways. Without an action it is the grip, which forwards presses,
// releases and drags to the surface. With an action it is a small button: left runs the action,
// right opens the menu and middle switches customizing.
void ToolBar::BindGlyph(Label &glyph, const char *code, const char *tag, double points,
                        std::function<void()> action) {
    QFont f = glyph.font();
    f.setPointSizeF(points);
    glyph.SetLabelFont(f);
    glyph.SetSymbolGlyphs(true);
    glyph.SetAutoSize(true);
    glyph.SetCaption(code);
    glyph.SetForeColor(0x808080);
    glyph.SetBackColor(0xC0C0C0);
    glyph.SetOpaque(false);
    glyph.setToolTip(QString());
    const std::string tip = tag;
    if (!action) {
        // The grip passes its events on to the surface at the matching point.
        auto pass = [this, &glyph](auto handler) {
            return [this, &glyph, handler](int button, int shift, double x, double y) {
                // The handler is looked up at each event, not when the glyph is bound, because the
                // constructor calls BindSurface only after the glyphs. The glyph's position is
                // added since the surface compares x with Mini's left in its own coordinates: 4 on
                // a grip at 700 arrives as 704.
                auto &h = surface_->mouse.*handler;
                if (h)
                    h(button, shift, x + glyph.x(), y + glyph.y());
            };
        };
        glyph.mouse.MouseDown = pass(&MouseHandlers::MouseDown);
        glyph.mouse.MouseUp = pass(&MouseHandlers::MouseUp);
        auto move = pass(&MouseHandlers::MouseMove);
        glyph.mouse.MouseMove = [move, tip](int button, int shift, double x, double y) {
            Tip(tip);
            // Plain hover is not passed on: the surface would answer it by hiding the tip just
            // shown.
            if (button != 0)
                move(button, shift, x, y);
        };
        // Only noted here and carried out at the release that follows. The surface's MouseUp
        // returns early after a drag, but the second press of a double click does not reach
        // MouseDown, so Moving is off by then.
        glyph.mouse.DblClick = [this] { PendingCustomize = true; };
        return;
    }
    glyph.mouse.MouseDown = [&glyph](int button, int, double, double) {
        HideTip();
        if (button == LeftButton)
            glyph.SetOpaque(true);
    };
    glyph.mouse.MouseMove = [this, tip](int, int, double, double) {
        if (Last)
            HoverButton(-1);
        Tip(tip);
    };
    glyph.mouse.MouseUp = [this, &glyph, action](int button, int, double, double) {
        if (button == LeftButton) {
            // The highlight goes first and nothing touches the glyph after the action, which for
            // Quit closes the main window.
            glyph.SetOpaque(false);
            action();
        } else if (button == RightButton) {
            ShowToolBarMenu();
        } else if (button == MiddleButton) {
            Customize();
        }
    };
}

// Dragging the bar has two ways in. A left press from Mini's left edge onwards starts it at once,
// while a middle press anywhere becomes a drag at the first move. A release that ends a drag does
// nothing else, so a middle click customizes only if the pointer stayed still.
void ToolBar::BindSurface() {
    auto &m = surface_->mouse;
    m.MouseDown = [this](int button, int, double x, double) {
        HideTip();
        Moving = button == LeftButton && x >= Mini->x();
        StartDrag(PointerPos());
    };
    m.MouseMove = [this](int button, int, double x, double) {
        const QPoint g = PointerPos();
        if (button == 0 && !Moving) {
            // Taken again at each hover move, so the start point is fresh even if a drag's press
            // was not seen here.
            StartDrag(g);
            if (Last)
                HoverButton(-1);
            if (x >= Mini->x())
                HideTip();
            return;
        }
        if (button == MiddleButton || Moving) {
            Moving = true;
            DragTo(g);
        }
    };
    m.MouseUp = [this](int button, int, double, double) {
        if (Moving) {
            Moving = false;
            return;
        }
        if (PendingCustomize) {
            PendingCustomize = false;
            Customize();
        } else if (button == RightButton) {
            ShowToolBarMenu();
        } else if (button == MiddleButton) {
            Customize();
        }
    };
}

// Both values must be taken at the same moment: DragTo adds the pointer's way since the one to the
// other.
void ToolBar::StartDrag(QPoint global) {
    pressGlobal_ = global;
    pressOrigin_ = pos();
}

void ToolBar::DragTo(QPoint global) {
    // Absolute: the window's place at the press plus the pointer's way since, so the bar follows
    // the pointer whatever the window system has made of earlier moves.
    const QPoint to = pressOrigin_ + (global - pressGlobal_);
    // Move takes twips, not pixels: at 15 twips per pixel, a place of 100 becomes 1500.
    Move(static_cast<int>(std::lround(to.x() * TwipsPerPixelX())),
         static_cast<int>(std::lround(to.y() * TwipsPerPixelY())));
}

// Binds one button's mouse handlers, with its index captured by value. Left presses and clicks,
// middle drags the bar or customizes, and right opens the menu. While customizing, a left click
// only switches the button's choice and runs no action.
void ToolBar::BindLabel(Label &label, int32_t i) {
    label.mouse.MouseDown = [this, i](int button, int shift, double, double) {
        HideTip();
        if (button == LeftButton) {
            PressButton(i);
            repeatPress_ = false;
            // A repeating button clicks on the press and then again from TimerTick. repeatPress_
            // remembers this, so that the release does not click once more.
            if (Ic[i].Repeat && !customizing_) {
                repeatPress_ = true;
                ClickButton(static_cast<int16_t>(i), static_cast<int16_t>(shift));
                // Index 0 stands for no repeat, so the button in row 0 cannot be a repeating one.
                RepeatIndex = static_cast<int16_t>(i);
                RepeatDelay = 8;
                if (!Tm.Enabled())
                    Tm.SetEnabled(true);
            }
        } else if (button == MiddleButton) {
            Moving = false;
            StartDrag(PointerPos());
        }
    };
    label.mouse.MouseMove = [this, i, &label](int button, int, double x, double y) {
        if (button == 0) {
            HoverButton(i);
            return;
        }
        // Rounded down rather than cut off: an x of -0.5 becomes -1 and counts as outside, where a
        // plain cast would give 0 and count as inside.
        if ((button & LeftButton) && !label.rect().contains(static_cast<int>(std::floor(x)),
                                                            static_cast<int>(std::floor(y)))) {
            // Dragged off: the held button stops repeating.
            if (RepeatIndex == i)
                RepeatIndex = 0;
        }
        // A move event at the unchanged press point does not start a drag, so a still middle click
        // can customize.
        if (button == MiddleButton && (Moving || PointerPos() != pressGlobal_)) {
            Moving = true;
            DragTo(PointerPos());
        }
    };
    label.mouse.MouseUp = [this, i, &label](int button, int shift, double x, double y) {
        HideTip();
        const bool inside =
            label.rect().contains(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
        if (button == LeftButton) {
            // Copied and cleared before the click, since the click may destroy the bar and its
            // members with it.
            const bool repeated = repeatPress_;
            repeatPress_ = false;
            RepeatIndex = 0;
            if (customizing_) {
                if (inside)
                    ToggleButtonChoice(i);
                return;
            }
            // Only a release on the pressed button clicks, and a held repeat has clicked.
            QPointer<ToolBar> self(this);
            if (inside && !repeated)
                ClickButton(static_cast<int16_t>(i), static_cast<int16_t>(shift));
            if (self && !Closing)
                ReleaseButton(i);
        } else if (button == MiddleButton) {
            if (Moving)
                Moving = false;
            else
                Customize();
        } else if (button == RightButton) {
            ShowToolBarMenu();
        }
    };
    // Each click of a double click acts: the second press comes as a double click.
    label.mouse.DblClick = [&label] {
        if (label.mouse.MouseDown)
            label.mouse.MouseDown(LeftButton, 0, 0, 0);
    };
}

// Two calls here add no button: "iArrow" sets the count back to 0, and a null icon marks a gap
// after the button added last. A second run therefore fills the existing buttons again from index
// 0.
void ToolBar::InitButtons() {
    AddButton("iArrow", nullptr, {}, 1, false, nullptr, false, false);
    const auto &rows = ToolbarButtons();
    for (int32_t i = 0; i < ToolbarButtonCount; ++i) {
        const ToolbarButtonRow &r = rows[i];
        int32_t index = 0;
        AddButton(r.icon, r.second, r.tip, r.factor, r.menu, &index, r.hidden, r.repeat);
        if (r.gap)
            AddButton(nullptr, nullptr, {}, 1, false, nullptr, false, false);
    }
}

void ToolBar::AddButton(const char *icon, const char *icon2, const std::string &tip, int32_t scale,
                        bool menu, int32_t *index, bool hidden, bool repeat) {
    if (!icon) {
        if (ButtonCount > 0) {
            Label &prev = Bt[ButtonCount - 1];
            prev.setProperty("gap", true);
        }
        return;
    }
    if (std::string(icon) == "iArrow") {
        ButtonCount = 0;
        return;
    }
    const int32_t n = ButtonCount;
    // Widgets are made and bound once per index. On a later run the handlers stay valid because
    // the index they hold has not changed.
    if (!Bt.Exists(n)) {
        BindLabel(Bt.Load(n), n);
        Ic.Load(n);
    }
    Label &label = Bt[n];
    IconEx &ic = Ic[n];
    label.setProperty("factor", scale);
    label.setProperty("gap", false);
    // Visibility is kept on the label alone; ButtonVisible reads it back, and Resize copies it to
    // the icon.
    label.setVisible(!hidden);
    ic.Icon1 = ImageIcon(icon);
    ic.Icon2 = ImageIcon(icon2);
    // The small arrow is loaded with the first button and shared by the others, so button 0 has to
    // be added before them.
    if (n == 0) {
        arrow_ = LoadIconFile("Arrow", ToolbarArrowSize);
        if (!arrow_)
            arrow_ = ToolbarArrowImage();
    }
    ic.Icon3 = arrow_;
    // Provisional places; Resize centres the icons and puts the arrow in the lower right corner.
    ic.Left1 = ic.Top1 = ic.Left2 = ic.Top2 = 0;
    ic.Left3 = ic.Top3 = 12;
    ic.PaintIcon = menu ? 5 : 1;
    ic.raise();
    ic.setVisible(true);
    ic.Tag = tip.empty() ? std::string(icon) : tip;
    ic.Repeat = repeat;
    if (index)
        *index = n;
    ++ButtonCount;
}

bool ToolBar::ButtonVisible(int32_t i) const {
    // Asks for the button's own hidden flag. isVisible would be false for every button while the
    // bar itself is hidden, and the layout and the saved mask would come out empty.
    return !Bt[i].isHidden();
}

// Stores the new size, computes the layout from the current visibility and then sets every place,
// skin and the window size from it. A size of -1 keeps the size and only lays out again, as
// Customize does. Only update lets the other panels be rearranged, and then only when snapping is
// on.
void ToolBar::Resize(int32_t size, bool update, bool relative) {
    const int32_t s = ToolbarSizeFor(ToolbarMode, size, relative);
    // Only the two size bits are replaced: mode 5 with size 2 becomes 6, and the bit worth 4
    // survives.
    ToolbarMode = (ToolbarMode & ~3) | s;
    std::vector<ToolbarSlot> buttons;
    for (int32_t i = 0; i < ButtonCount; ++i)
        buttons.push_back(
            {Bt[i].property("factor").toInt(), Bt[i].property("gap").toBool(), ButtonVisible(i)});
    const ToolbarLayout l = LayoutToolbar(
        buttons, s, {Mini->width(), Maxi->width(), Quit->width(), Mover->width(), Mover->height()});
    static const char sizeLetters[] = {'S', 'M', 'B'};
    const std::string style = PanelsStyle == 1 ? "B" : "W";
    for (int32_t i = 0; i < ButtonCount; ++i) {
        const int32_t w = l.widths[i], h = l.buttonHeight;
        Label &label = Bt[i];
        IconEx &ic = Ic[i];
        label.setGeometry(l.lefts[i], 3, w, h);
        ic.setGeometry(l.lefts[i], 3, w, h);
        auto centre = [](int32_t outer, const IconHandle &icon) {
            return icon ? (outer - icon->width()) / 2 : 0;
        };
        // In a button 26 wide, an icon 16 wide starts at 5. A missing icon gets 0.
        ic.Left1 = centre(w, ic.Icon1);
        ic.Top1 = ic.Icon1 ? (h - ic.Icon1->height()) / 2 : 0;
        ic.Left2 = centre(w, ic.Icon2);
        ic.Top2 = ic.Icon2 ? (h - ic.Icon2->height()) / 2 : 0;
        const int32_t k = s == 0 ? 0 : 1;
        if (ic.Icon3) {
            ic.Left3 = w - ic.Icon3->width() - k;
            ic.Top3 = h - ic.Icon3->height() - k;
        }
        // Style 2 has no skin pictures. Otherwise the name is built from the state, the size
        // letter, the style letter and a 2 for double width: at size 1 and style 1 the focused
        // Play button uses "FocusMB2". There is no active skin for double width.
        if (PanelsStyle == 2) {
            ic.iFocus = ic.iPressed = ic.iActivated = nullptr;
        } else {
            const std::string suffix = std::string(1, sizeLetters[s]) + style;
            const bool wide = label.property("factor").toInt() == 2;
            ic.iFocus = ToolbarSkin("Focus" + suffix + (wide ? "2" : ""));
            ic.iPressed = ToolbarSkin("Pressed" + suffix + (wide ? "2" : ""));
            ic.iActivated = wide ? nullptr : ToolbarSkin("Active" + suffix);
        }
        ic.setVisible(ButtonVisible(i));
        ic.update();
    }
    Mini->move(l.miniLeft, 2);
    Maxi->move(l.maxiLeft, 2);
    Quit->move(l.quitLeft, 2);
    Mover->move(l.moverLeft, l.moverTop);
    // The grip is raised first, so that the other three lie over it wherever they overlap and get
    // the mouse there.
    Mover->raise();
    Mini->raise();
    Maxi->raise();
    Quit->raise();
    surface_->setGeometry(0, 0, l.width, l.height);
    Client()->resize(l.width, l.height);
    Move(Left(), Top(), static_cast<int>(std::lround(l.width * TwipsPerPixelX())),
         static_cast<int>(std::lround(l.height * TwipsPerPixelY())));
    // Painted after the resize and at the same measures, as the surface draws this picture
    // unscaled.
    PaintBackground(l.width, l.height);
    if (update && SnapPanels())
        CallService(MainServices.ArrangePanels);
}

void ToolBar::PaintBackground(int32_t width, int32_t height) {
    // At least one pixel each way, because an image of size 0 is null and cannot be painted on.
    QImage img(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    if (PanelsStyle == 2) {
        img.fill(ToQColor(BackColor));
    } else {
        QPainter p(&img);
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.drawImage(QRect(0, 0, width, height), ToolbarBackStrip(PanelsStyle));
    }
    surface_->background = img;
    surface_->update();
}

const QImage &ToolBar::Background() const {
    return surface_->background;
}

// Switches between shown and hidden, and does nothing while the main form is minimized. The menu's
// Hide entry and the window's close both come here.
void ToolBar::Activate(const ActivateArgs &) {
    if (Form *m = MainForm(); m && m != this && m->WindowState() == StateMinimized)
        return;
    if (isVisible())
        Hide();
    else
        Show();
    if (SnapPanels())
        CallService(MainServices.ArrangePanels);
}

void ToolBar::ClickButton(int16_t index, int16_t shift) {
    ClickToolbarButton(*this, index, shift);
}

// Going in, every button is shown and its earlier visibility is kept as the pressed state; coming
// out, the pressed state becomes the visibility. In both directions the old value must be read
// before it is overwritten, which fixes the order of the two lines in each branch.
void ToolBar::Customize() {
    customizing_ = !customizing_;
    mnCustomize->SetChecked(customizing_);
    for (int32_t i = 0; i < ButtonCount; ++i) {
        if (customizing_) {
            Ic[i].SetState(ButtonVisible(i) ? IconPressed : IconNormal);
            Bt[i].setVisible(true);
        } else {
            Bt[i].setVisible(Ic[i].State == IconPressed);
            Ic[i].SetState(IconNormal);
        }
    }
    // The number of shown buttons has changed, so the bar is laid out again at the same size.
    Resize(-1, true);
}

void ToolBar::SetIcon(int32_t index, int32_t icon) {
    if (index >= 0 && index < ButtonCount)
        Ic[index].SetIcon(icon);
}

int32_t ToolBar::GetButtons() const {
    int32_t bits = 0;
    // While customizing, every button is visible and the choice stands in the icon state. Buttons
    // 0 and 2 chosen give 1 + 4 = 5.
    for (int32_t i = 0; i < ButtonCount; ++i)
        if (customizing_ ? Ic[i].State == IconPressed : ButtonVisible(i))
            bits |= 1 << i;
    return bits;
}

// The reverse of GetButtons: 5 selects buttons 0 and 2. It moves nothing, so a Resize has to
// follow for the bar to close up around the new set.
void ToolBar::SetButtons(int32_t buttons) {
    for (int32_t i = 0; i < ButtonCount; ++i) {
        const bool on = (buttons >> i) & 1;
        if (customizing_)
            Ic[i].SetState(on ? IconPressed : IconNormal);
        else
            Bt[i].setVisible(on);
    }
}

bool ToolBar::IsPressedButton(int32_t n) const {
    // An index out of range answers false. While customizing, true means that the button is
    // chosen, not that it is held down.
    return n >= 0 && n < ButtonCount && Ic[n].State == IconPressed;
}

bool ToolBar::IsActiveButton(int32_t n) const {
    return n >= 0 && n < ButtonCount && Ic[n].State == IconActivated;
}

// The activated state outlasts hovering: HoverButton and ReleaseButton both leave it alone, so it
// stays until it is cleared here or a press replaces it.
void ToolBar::ActivateButton(int32_t n, bool activate) {
    if (n >= 0 && n < ButtonCount)
        Ic[n].SetState(activate ? IconActivated : IconNormal);
}

void ToolBar::ShowToolBarMenu() {
    HideTip();
    // A size of -1 reads the current size without changing it, so exactly one of the three entries
    // is checked.
    const int32_t s = ToolbarSizeFor(ToolbarMode, -1, false);
    SetChecked(*mnSizeSmall, s == 0);
    SetChecked(*mnSizeNormal, s == 1);
    SetChecked(*mnSizeLarge, s == 2);
    if (OpenMenu)
        OpenMenu(mnMenu, QCursor::pos());
}

// Moves the highlight to button i, or removes it when i is negative. Last points to the icon lit
// by hovering. While customizing only the tip is shown, because a change of state would alter the
// user's choice.
void ToolBar::HoverButton(int32_t i) {
    if (i >= 0) {
        if (!customizing_) {
            if (Last && Last->State != IconActivated)
                Last->SetState(IconNormal);
            IconEx &ic = Ic[i];
            if (ic.State != IconActivated) {
                Last = &ic;
                ic.SetState(IconFocus);
                // No event tells the bar that the pointer has left it, so the timer runs while a
                // button is lit and TimerTick checks.
                if (!Tm.Enabled())
                    Tm.SetEnabled(true);
            }
        }
        Tip(Ic[i].Tag);
        return;
    }
    // Only the hover state is undone; a button pressed or activated since keeps its state.
    if (Last && Last->State == IconFocus)
        Last->SetState(IconNormal);
    Last = nullptr;
    Tm.SetEnabled(false);
}

// Left out while customizing, where the pressed state would count as choosing the button before
// the release had switched it.
void ToolBar::PressButton(int32_t i) {
    if (!customizing_)
        Ic[i].SetState(IconPressed);
}

void ToolBar::ReleaseButton(int32_t i) {
    // The click runs between press and release and may have activated the button; resetting it
    // here would lose that.
    if (Ic[i].State != IconActivated)
        Ic[i].SetState(IconNormal);
}

void ToolBar::ToggleButtonChoice(int32_t i) {
    Ic[i].SetState(Ic[i].State == IconPressed ? IconNormal : IconPressed);
}

// Ends hover and repeat once the pointer is off the bar, then serves a held button. The press sets
// RepeatDelay to 8, so eight ticks only count down, the ninth clicks and each later one clicks
// again.
void ToolBar::TimerTick() {
    if (PointerOverBar && !PointerOverBar()) {
        // This also switches the timer off, so the check ends with it until the next hover or
        // repeating press.
        HoverButton(-1);
        RepeatIndex = 0;
    }
    if (RepeatIndex == 0)
        return;
    if (RepeatDelay > 0)
        --RepeatDelay;
    else
        ClickButton(RepeatIndex, static_cast<int16_t>(ModifierKeys()));
}

} // namespace tarvo
