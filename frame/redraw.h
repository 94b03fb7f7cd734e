// The frame driver: redraws every view in the fixed order and swaps them.
#pragma once

#include "render/frame_record.h"

#include <cstdint>
#include <functional>

namespace tarvo {

// Redraws the views: first -2 none picked, -1 the main view picked, n >= 0 Views[n] picked.
// The picked view is drawn first with Picking on; then every view with a context (the main view
// always, through the 2D fallback without one) in order; then all are swapped, main view first;
// then the Setup target list, the globe viewer and the Map window are brought in step.
void RedrawViews(int32_t first);
// Chooses the body the view is drawn relative to (FrameBody) and draws its frame.
void RenderView(ViewData &view);
// The body code RenderView draws a view relative to: RelativeTo, or for Auto the reference body
// (8, the Earth-fixed frame, below 100 km above the Earth).
int32_t FrameBodyCode(const ViewData &view);

// Told of every view RedrawViews renders ("draw") and swaps ("swap"), in order; empty
// normally (tests watch the order).
extern std::function<void(const char *event, const ViewData &view)> RedrawObserver;

} // namespace tarvo
