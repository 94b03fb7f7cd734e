// Records the camera and window calls of the 3D windows' mouse, keys and menus as text lines
// ("RotateView MainView 0 0 5 1"), with the views named by their record.
#pragma once

#include "state/views.h"
#include "ui/main/services.h"

#include <cstdio>
#include <string>
#include <vector>

namespace tarvo::test {

// Replaces the program's camera, pick and menu services with lambdas that each turn a call into
// one line of text, so a test can check what the input code asked for without moving a camera.
// BindCameraRecorder fills MainServices; its lambdas name the view, format the numbers and append
// to the list behind Recorded(). That list is one static shared by all includers, and binding does
// not empty it, so a test must clear it to see only its own calls.
inline std::vector<std::string> &Recorded() {
    static std::vector<std::string> calls;
    return calls;
}

// %g drops trailing zeros and keeps six significant digits: 5.0 gives "5", 1234567 gives
// "1.23457e+06".
inline std::string Num(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", v);
    return b;
}

// Views are matched by address, so a copy of MainView would give "?".
inline std::string RecordName(const ViewData &v) {
    if (&v == &MainView)
        return "MainView";
    if (&v == &ModelView)
        return "ModelView";
    if (&v == &Model2View)
        return "Model2View";
    for (size_t i = 0; i < Views.size(); ++i)
        if (&v == &Views[i])
            return "Views" + std::to_string(i);
    return "?";
}

// The fold appends the arguments left to right, each cast to double, so true is written as 1.
template <class... A> void Record(const std::string &name, A... args) {
    std::string s = name;
    ((s += " " + Num(static_cast<double>(args))), ...);
    Recorded().push_back(s);
}

// Binds every camera, pick and menu entry to the recorder (the rest of the table is cleared).
inline void BindCameraRecorder() {
    auto &s = MainServices;
    // The previous table is not saved here; a caller that needs it again must keep its own copy.
    s = {};
    s.RotateView = [](ViewData &v, double a, double b, double c, bool rel) {
        Record("RotateView " + RecordName(v), a, b, c, rel);
    };
    s.SetFieldOfView = [](ViewData &v, double d, bool r, bool rel) {
        Record("SetFieldOfView " + RecordName(v), d, r, rel);
    };
    s.ZoomView = [](ViewData &v, double a, bool r, bool rel) {
        Record("ZoomView " + RecordName(v), a, r, rel);
    };
    s.ZoomIn = [](ViewData &v, bool f, bool r) { Record("ZoomIn " + RecordName(v), f, r); };
    s.ZoomOut = [](ViewData &v, bool f, bool r) { Record("ZoomOut " + RecordName(v), f, r); };
    s.PanView = [](ViewData &v, double x, double y, double z, bool r, bool rel) {
        Record("PanView " + RecordName(v), x, y, z, r, rel);
    };
    s.ShowPointerPosition = [](ViewData &v, double dx, double dy) {
        Record("ShowPointerPosition " + RecordName(v), dx, dy);
    };
    // The view comes third in the call but first in the line: (3, 4, MainView, 1) gives
    // "PickObject MainView 3 4 1".
    s.PickObject = [](double x, double y, ViewData &v, int32_t shift) {
        Record("PickObject " + RecordName(v), x, y, shift);
    };
    s.SetFollow = [](ViewData &v, int32_t m) { Record("SetFollow " + RecordName(v), m); };
    s.SetLookAt = [](ViewData &v, int32_t m) { Record("SetLookAt " + RecordName(v), m); };
    s.SetRelativeTo = [](ViewData &v, int32_t m) { Record("SetRelativeTo " + RecordName(v), m); };
    s.ToggleFlat = [](ViewData &v) { Record("ToggleFlat " + RecordName(v)); };
    s.ToggleOrtho = [](ViewData &v) { Record("ToggleOrtho " + RecordName(v)); };
    s.ResetViewAngles = [](ViewData &v) { Record("ResetViewAngles " + RecordName(v)); };
    s.AddView = [](bool arrange, int32_t source) { Record("AddView", arrange, source); };
    s.ToggleView = [](ViewData &v, bool arrange, bool onboard) {
        Record("ToggleView " + RecordName(v), arrange, onboard);
    };
    s.ShowMainMenu = [] { Record("ShowMainMenu"); };
    s.RedrawViews = [](int32_t f) { Record("RedrawViews", f); };
    // Text cannot go through Num, so the line is built here; the quotes keep an empty tip visible.
    s.TipUpdate = [](const std::string &t) { Recorded().push_back("Tip '" + t + "'"); };
}

} // namespace tarvo::test
