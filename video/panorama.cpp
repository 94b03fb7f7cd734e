/*
 * Does the arithmetic of a strip of video segments that closes into a circle, without touching
 * windows or players. SeriesOf splits a path so that SeriesFile can name the files that follow,
 * and LayOutPanorama places the segments from their picture sizes. ShiftedLeft then moves one
 * segment at a time, and PanoramaHeading reads the view's direction from where the first one ended
 * up.
 */
#include "video/panorama.h"

#include "common/files.h"
#include "common/number_format.h"

#include <algorithm>
#include <cmath>

namespace tarvo {

double PanoramaLoadSeconds = 60;
const float PanoramaZoomSteps[10] = {10, 15, 20, 25, 35, 50, 75, 100, 150, 200};

PanoramaSeries SeriesOf(const std::string &path) {
    PanoramaSeries s;
    std::string base = StripExtension(path);
    if (base.empty() || base.back() < '0' || base.back() > '9')
        return s;
    s.ok = true;
    s.first = base.back() - '0';
    // Just one digit is taken off: "/v/cam12.mp4" gives the base "/v/cam1" and first 2.
    base.pop_back();
    s.base = base;
    s.extension = ExtensionOf(path);
    s.title = BaseNameOf(base);
    return s;
}

std::string SeriesFile(const PanoramaSeries &series, int32_t n) {
    return series.base + std::to_string(n) + series.extension;
}

float NextZoom(float percent, int32_t direction) {
    const float *steps = PanoramaZoomSteps;
    const float *end = steps + 10;
    if (direction > 0) {
        // The search below finds the first step above percent, 80 giving 100; from 200 on it would
        // find none and read past the table.
        if (percent >= 150)
            return 200;
        return *std::upper_bound(steps, end, percent);
    }
    if (direction < 0) {
        if (percent <= 15)
            return 10;
        // The step before the first one not below percent: 80 gives 75, and 75 gives 50. At 10 or
        // less there would be none before it, hence the check above.
        return *(std::lower_bound(steps, end, percent) - 1);
    }
    return percent;
}

PanoramaLayout LayOutPanorama(const std::vector<PictureSize> &pictures, float zoomPercent) {
    PanoramaLayout l;
    for (const PictureSize &p : pictures) {
        PanoramaPlace place;
        place.left = l.width;
        place.width = static_cast<int32_t>(std::nearbyint(zoomPercent * p.width / 100.0));
        place.height = static_cast<int32_t>(std::nearbyint(zoomPercent * p.height / 100.0));
        l.places.push_back(place);
        l.width += place.width;
        l.height = std::max(l.height, place.height);
    }
    return l;
}

int32_t ShiftedLeft(int32_t left, int32_t width, int32_t step, int32_t panoramaWidth) {
    left += step;
    // One turn of the strip is added or taken at most, so step must not exceed its width. In a
    // strip of 400, a segment 100 wide at 0 moved by -100 has its right edge at 0 and goes to 300.
    if (left + width <= 0)
        left += panoramaWidth;
    if (left + width > panoramaWidth)
        left -= panoramaWidth;
    return left;
}

int32_t TurnStep(int32_t direction, int32_t firstWidth, bool widthKnown) {
    if (direction == 0)
        return 0;
    if (!widthKnown)
        return direction;
    return direction > 0 ? firstWidth : -firstWidth;
}

int32_t PanoramaHeading(int32_t firstLeft, int32_t panoramaWidth) {
    if (panoramaWidth <= 0)
        return 0;
    // left × 360 is exact, so a whole share of the circle is never floored one degree short.
    int32_t h = -static_cast<int32_t>(std::floor(firstLeft * 360.0 / panoramaWidth));
    if (h < 0)
        h += 360;
    if (h >= 360)
        h -= 360;
    return h;
}

std::string HeadingCaption(const std::string &title, float zoomPercent, int32_t heading) {
    return title + " (" + NumberTextR(zoomPercent, false) + " %)  -  " + std::to_string(heading) +
           "\xC2\xBA";
}

WindowSpan KeepOnScreen(WindowSpan w, int32_t limit) {
    // The width is cut first because the left edge is worked out from it: 1200 wide at 300 with a
    // limit of 1000 ends as 1000 wide at 0.
    if (w.width >= limit)
        w.width = limit;
    if (w.left + w.width > limit)
        w.left = limit - w.width;
    return w;
}

} // namespace tarvo
