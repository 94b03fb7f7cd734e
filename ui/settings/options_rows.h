// The rows of the Options tabs: each control with its captions, tooltips and what its boxes
// write. The handlers and the tab updates read the same row; the Options layout places the
// controls by name.
#pragma once

#include <cstdint>
#include <span>

namespace tarvo {

// The Tools tab. A row without tip2 is a Check; with it, a Check2. Bit 0 is the preset of the
// "All tools" row.
enum class ToolWord : uint8_t { Tools, Ext, Labels };
struct ToolRow {
    const char *name, *caption, *tip;
    ToolWord word;
    int32_t bit;
    const char *caption2 = nullptr, *tip2 = nullptr;
    ToolWord word2 = ToolWord::Tools;
    int32_t bit2 = 0;
};
std::span<const ToolRow> ToolRows();

// The Simulation tab's switches (255 on, 0 off) and what a change does after storing.
enum class SwitchAfter : uint8_t {
    None,
    RedrawAndData,            // while stopped: redraw the views, refresh the Data panel
    EnvironmentRedrawAndData, // while stopped: update the environment first
    Redraw,                   // while stopped: redraw the views
    ResetAtStart,             // at simulation time 0 while stopped: reset
    StopRun,                  // switched on: the run stops after its pass
    Airspaces,                // through the airspace display setter
};
struct SwitchRow {
    const char *name, *caption, *tip;
    uint8_t *value;
    SwitchAfter after = SwitchAfter::None;
};
std::span<const SwitchRow> SwitchRows();

// The model lists: items "|"-separated, the item's position is the model's value.
enum class ModelKind : uint8_t { Gravity, Terrain, Atmosphere };
struct ModelRow {
    const char *name, *caption, *tip, *items, *design;
    ModelKind model;
};
std::span<const ModelRow> ModelRows();

// The log columns: bits of LogToFile. A row without tip2 is a Check.
struct LogRow {
    const char *name, *caption, *tip;
    int32_t bit;
    const char *caption2 = nullptr, *tip2 = nullptr;
    int32_t bit2 = 0;
};
std::span<const LogRow> LogRows();

// The Events tab: one row per event, in event order (the event is the position + 1).
struct EventRow {
    const char *name, *tip;
};
std::span<const EventRow> EventRows();

} // namespace tarvo
