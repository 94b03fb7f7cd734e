// The view records' settings text, read by the settings file and the View windows.
#pragma once

#include "state/views.h"

#include <cstdint>
#include <string>

namespace tarvo {

// Reads a record from its settings text: 18 comma fields (full) or the last 11, see FormatView.
// A non-empty text also sets Mode and Index. Then, empty text or not, the load fixes: Distance
// not above 0 → 3,000,000; FieldOfView not above 0 → 45 with Scale 1; Scale not above 0 → 1;
// Follow not above 0 → 1. Missing fields read as 0, extra fields are ignored; a number that is
// not finite, or an integer beyond 32 bits, reads as 0. Never fails.
void ParseView(ViewData &view, const std::string &text, int32_t mode, int32_t index, bool full);

// The settings text: Yaw, Pitch, Roll, OffsetX, OffsetY, OffsetZ, Distance (full form only),
// FieldOfView, Scale, ShipScale as numbers ("." decimal point, up to 15 digits), Follow, LookAt,
// RelativeTo, Target as integers, Free, Flat, Ortho, AutoZoom as "1"/"0". A number that is not
// finite is written as 0.
std::string FormatView(const ViewData &view, bool full);

} // namespace tarvo
