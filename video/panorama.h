// The 360º player's strip as plain numbers: the files of a numbered series, the zoom steps, the
// layout of the segments side by side, the turn by one segment with the wrap, the heading shown
// in the caption and the window kept on the screen. Pixels unless said otherwise.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

constexpr int32_t MaxPanoramaPlayers = 10;
// How long a player may take to give a file's picture size before the file counts as not opened.
extern double PanoramaLoadSeconds; // 60

// A series picked by one of its files: base + n + extension for n = first, first + 1, … The
// starting number is the last character before the extension; ok is false when that is not a
// digit (or the name is empty), and nothing else is set then.
struct PanoramaSeries {
    bool ok = false;
    std::string base;      // the path without the starting digit and the extension
    std::string extension; // with its "."
    int32_t first = 0;
    std::string title; // the base's file name part ("cam" for "/v/cam1.mp4")
};
PanoramaSeries SeriesOf(const std::string &path);
// The file of number n of the series.
std::string SeriesFile(const PanoramaSeries &series, int32_t n);

// The zoom steps in percent, and the next one up (direction > 0), down (< 0) or the same (0).
extern const float PanoramaZoomSteps[10];
float NextZoom(float percent, int32_t direction);

// One segment's place in the strip.
struct PanoramaPlace {
    int32_t left = 0, width = 0, height = 0;
};
struct PanoramaLayout {
    std::vector<PanoramaPlace> places;
    int32_t width = 0, height = 0; // the sum of the widths, the largest height
};
// The segments of the given picture sizes at the zoom, side by side from x = 0; sizes are
// rounded to whole pixels, halves to even.
struct PictureSize {
    int32_t width = 0, height = 0;
};
PanoramaLayout LayOutPanorama(const std::vector<PictureSize> &pictures, float zoomPercent);

// The left edge of a segment moved by step, wrapped so that its right edge lies in
// (0, panoramaWidth].
int32_t ShiftedLeft(int32_t left, int32_t width, int32_t step, int32_t panoramaWidth);
// The step of a turn: the first segment's width toward the left for direction > 0, toward the
// right for < 0, 0 for 0; without a known width the direction itself.
int32_t TurnStep(int32_t direction, int32_t firstWidth, bool widthKnown);

// The heading in whole degrees 0 … 359 of the view whose first segment is at firstLeft;
// 0 for an empty strip.
int32_t PanoramaHeading(int32_t firstLeft, int32_t panoramaWidth);
// "cam (100 %)  -  60º"
std::string HeadingCaption(const std::string &title, float zoomPercent, int32_t heading);

// The window's left and outer width (twips) kept within the screen of limit twips: no wider than
// the screen, its right edge at most at the screen's.
struct WindowSpan {
    int32_t left = 0, width = 0;
};
WindowSpan KeepOnScreen(WindowSpan window, int32_t limit);

} // namespace tarvo
