// The selection cursor, the measurement ruler between Ctrl-picked objects and the label at the
// spacecraft.
#pragma once

#include "render/selection.h"

#include <array>
#include <string>

namespace tarvo {

struct BodyRecord;

// A Ctrl-pick taken into the ruler (vertex first): the first pick measures from the object
// selected before it (or from the spacecraft), later ones add or move the third point.
void TakeMeasurePick(std::array<ObjectRef, 3> &refs, const ObjectRef &selected,
                     const ObjectRef &previous);

// Flat view: the cursor picture at the selected ground object.
void DrawSelectionMarker();
// Space view: the cursor at the selected object, or the ruler with its texts.
void DrawSelection(BodyRecord &body);
// The distance text of the ruler segment p0-p1 at its middle; with the camera on the surface
// also the bearing and the elevation of p1 seen from p0.
void DrawMeasureText(const BodyRecord &body, const std::array<double, 3> &p0,
                     const std::array<double, 3> &p1);
std::string MeasureText(const BodyRecord &body, const std::array<double, 3> &p0,
                        const std::array<double, 3> &p1, bool onSurface);

// The spacecraft label: the stage tag ("S", "H" or the stage number), and with "Extra
// information" the speed and, on a second line, the altitude.
std::string SpacecraftLabelText(const BodyRecord &body, bool air, const std::string &format);
// The air flag the globe frame draws the spacecraft label with: the frame body is the Earth, or
// Mars with the all-planets gravity model.
bool SpacecraftLabelAir(int32_t frameBody);
// Where the globe frame puts the spacecraft label's text from the vehicle: 4 pixels right, the
// first line just below the point.
int32_t SpacecraftLabelDx();
int32_t SpacecraftLabelDy();
void DrawSpacecraftLabel(BodyRecord &body, bool air, const std::string &format, int32_t mode);

} // namespace tarvo
