// The zoomed layouts of the nine tool windows: every control's designed rectangle scaled from
// the window's design size to its current client size, so the window looks the same at any
// panels font. Each window's resize handler calls its layout after snapping the window to its
// cells.
//
// The layouts run on any container of named child widgets: a control is the descendant whose
// objectName is its name ("Lat"), an element of a control array the one named with its index
// in brackets ("Mass(3)", see ElementName). Controls of a picture box inside the window (the
// Options pages, the burn editor's warning image) are looked up inside that picture box and
// placed in its coordinates with the window's factors. A control or element the window does
// not have is skipped.
//
// Coordinates are pixels of the container. A Qt widget move cannot fail, so the fallback move
// through the window handle that a failed move would need is not made.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace tarvo {

// Visibility modes of ScaleControl.
constexpr int32_t KeepVisibility = 1; // visible and enabled states left as they are
constexpr int32_t HideControl = 0;    // hidden and disabled
constexpr int32_t ShowControl = -1;   // shown, then enabled

// Scales left and width by current / design width, top and height by current / design height,
// each in double with the product first and rounded half up (RoundToLong); a value that does
// not fit 32 bits (a design size of 0 among them) keeps its design value. Then moves the
// control and applies the visibility mode (below 1 only).
void ScaleControl(QWidget &control, int32_t left, int32_t top, int32_t width, int32_t height,
                  int32_t currentWidth, int32_t currentHeight, int32_t designWidth,
                  int32_t designHeight, int32_t mode);

// What a layout reads of its window: the client area holding the named controls (its size is
// the current size) and the window state the layouts depend on.
struct LayoutView {
    QWidget *client = nullptr;
    bool ShowOverview = false;   // Setup: the overview area is inside the window
    bool ShowParameters = false; // Stages: all five rows and the parameter column
    bool ShowLog = false;        // Burn: the engine log is inside the window
    int32_t Num = 0;             // Stages.Num, the number of stages 0..5
    int32_t Pos = 1;             // selected row: Stages and Editor 1..6, Link 0..2
};

enum class LayoutKind { Setup, Stages, Preset, Options, Editor, Burn, Link, Axes, Calc };

// One control's place at the design size, in design units of its container.
struct DesignPlacement {
    std::string container; // "" the client area, else the picture box holding the control
    std::string name;
    int32_t index = -1; // element of a control array; -1 a single control
    int32_t left = 0, top = 0, width = 0, height = 0;
    int32_t mode = KeepVisibility;
};

struct DesignLayout {
    int32_t width = 0, height = 0; // the window's design size for the state
    std::vector<DesignPlacement> controls;
};

// The design size and the controls of a window for the given state (Num, Pos, the buttons).
DesignLayout DesignOf(LayoutKind kind, const LayoutView &state);

// "Mass(3)": the objectName of element index of the control array name.
std::string ElementName(std::string_view name, int32_t index);

// Places the controls of view.client, then the window's selection frame `Cursor` (Stages,
// Editor, Link), which is moved directly from the controls just placed; the Stages frame is
// shown exactly while ShowParameters is pressed, the others keep their visibility. Nothing
// without a client.
void ApplyLayout(LayoutKind kind, const LayoutView &view);

void LayoutSetup(const LayoutView &view);
void LayoutStages(const LayoutView &view);
void LayoutPreset(const LayoutView &view);
void LayoutOptions(const LayoutView &view);
void LayoutEditor(const LayoutView &view);
void LayoutBurn(const LayoutView &view);
void LayoutLink(const LayoutView &view);
void LayoutAxes(const LayoutView &view);
void LayoutCalc(const LayoutView &view);

} // namespace tarvo
