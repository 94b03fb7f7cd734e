// Labels at scene points: a text, or only a marker, where the point is visible.
#pragma once

#include "render/labels.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

// Where a label's text starts from its point: dx pixels right and dy pixels down of it (the
// arguments of DrawText3D); by default 7 right and 3 up.
struct LabelOffset {
    int32_t dx = 7;
    int32_t dy = -3;
};

// The text (or only the marker) at the scene point (x, y, z) when the point is visible; with
// project (and Vectors with GroundProjection) also a line down to the surface of the Earth and
// of the Moon, for each that the point lies within one diameter of. A marker list of 0 means
// GreenDotMarker.
void DrawPointLabel(const std::string &text, double x, double y, double z, int32_t markerList,
                    bool project, LabelOffset offset = {});
// The same in the flat view at the flat position of the scene point (x, y, z) over the Earth;
// a marker list below 0 means GreenDotMarker, 0 no marker; with groundLine a line down to the map.
void DrawPointLabelFlat(const std::string &text, double x, double y, double z, int32_t markerList,
                        bool groundLine, LabelOffset offset = {});

// The default offset lifted by lines of the main GL font.
LabelOffset LinesUp(int32_t lines);

// Places the labels of a family, in drawing order, so that none covers one placed before it:
// a label keeps the default offset when its text's box is free there, else it goes up line by
// line until it is (the events of one time step, which share their point, end in a column).
// Positions are those of the current coordinates; the matrices are read when it is made.
class LabelStack {
public:
    // The offset for the text at the point; the default one for a point behind the camera.
    LabelOffset Place(const std::string &text, double x, double y, double z);
    // Keeps the room of a label that another drawer puts at the window point (wx, wy; y up)
    // with that offset, so that the labels placed here stay clear of it.
    void Reserve(const std::string &text, double wx, double wy, LabelOffset offset);

private:
    struct Box {
        double left, right, bottom, top; // window pixels, y up
    };
    static Box BoxOf(const std::string &text, double wx, double wy, LabelOffset offset);
    bool Free(const Box &box) const;
    WindowProjection window_;
    std::vector<Box> placed_;
};

} // namespace tarvo
