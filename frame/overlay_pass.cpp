/*
 * Draws the flat layer over the main view: logo, information box, colour legend and report, each
 * only when its switch is on. The box comes before the legend because the legend hangs below
 * InfoBoxBottom, which the box sets. The legend is split into ColorLegendEntries, which decides
 * colours, texts and heights, and DrawColorLegend, which finds the place and draws. The report is
 * read from a text file, cut into pages by SplitReportPages and kept in globals that ScrollReport
 * and DrawReport share.
 */
#include "frame/later_passes.h"

#include "common/calendar.h"
#include "common/display_settings.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/quantity_format.h"
#include "frame/info_box.h"
#include "frame/overlays.h"
#include "frame/redraw.h"
#include "render/gl_state.h"
#include "render/images.h"
#include "render/labels.h"
#include "render/render_hooks.h"
#include "render/selection.h"
#include "startup/named_colours.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace tarvo {

std::vector<std::string> ReportPages;
// Both are zero-based; ReportLastPage is the page shown before the last change, to which
// ScrollReport can jump back.
int32_t ReportPage = 0, ReportLastPage = 0;
std::string ReportText;
// Clock value after which DrawReport reads the file again.
double ReportNextRead = 0;

namespace {


// Sets the top byte and keeps the colour bytes: 0x00112233 becomes 0xFF112233.
int32_t Opaque(int32_t colour) {
    return static_cast<int32_t>(static_cast<uint32_t>(colour) | 0xFF000000u);
}

// The search goes on behind the inserted text, so replacing "\n" by "\r\n" does not find its own
// result again. from must not be empty, or the loop would not end.
std::string ReplaceAll(std::string s, const std::string &from, const std::string &to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

// The main window's text height of an empty text and the width of a text.
int32_t MainTextHeight() {
    int32_t w = 0, h = 0;
    MeasureMainText("", w, h);
    return h;
}

int32_t MainTextWidth(const std::string &text) {
    int32_t w = 0, h = 0;
    MeasureMainText(text, w, h);
    return w;
}

} // namespace

void DrawOverlayPass(ViewData &view) {
    if (view.Mode != ViewMain || MainView.Follow == FollowOnboard)
        return;
    BeginOverlay2D();
    // Zero tells DrawColorLegend that no box was drawn; DrawObjectInfo leaves it untouched when
    // its lookup fails.
    InfoBoxBottom = 0;
    glDisable(GL_LINE_SMOOTH);
    if (LogoVisible)
        SkipOnError([] { DrawImage(LogoImage, 0, 0); });
    if (Selected.Kind != 0)
        SkipOnError(DrawObjectInfo);
    if (Tool(ToolFlags::InfoLabel) &&
        (Tool(ToolFlags::Atmosphere) || Tool(ToolFlags::GravityField)))
        SkipOnError(DrawColorLegend);
    if (Tool(ToolFlags::Report))
        SkipOnError(DrawReport);
    EndOverlay2D();
}

// Entries stack downwards one box height apart, with an empty box height after the wind and
// temperature blocks. From firstY = 100 with box = 24 the seven wind entries stand at 100 to 244
// and the first temperature entry at 292.
std::vector<LegendEntry> ColorLegendEntries(int32_t firstY, int32_t box) {
    std::vector<LegendEntry> out;
    const bool atmosphere = Tool(ToolFlags::Atmosphere);
    const bool temp = atmosphere && (AtmosphereStyle & LayerFlags::LayerTemp);
    const bool wind =
        atmosphere && (AtmosphereStyle & (LayerFlags::LayerWind | LayerFlags::LayerWindVector));
    const bool gravity = Tool(ToolFlags::GravityField) && (GravityField & FieldFlags::GravityZone);
    int32_t y = firstY;
    auto add = [&](int32_t colour, std::string text) {
        out.push_back({Opaque(colour), std::move(text), y});
        y += box;
    };
    if (wind) {
        const bool overGround = RelativeSpeed != 0; // not relative to the air
        const double speeds[] = {5, 15, 25, 50, 75, 100, 125};
        const int32_t colours[] = {ColorAtmosphereWind5,  ColorAtmosphereWind15,
                                   ColorAtmosphereWind25, ColorAtmosphereWind50,
                                   ColorAtmosphereWind75, ColorAtmosphereWind100,
                                   ColorAtmosphereWind125};
        for (size_t i = 0; i < 7; ++i)
            add(colours[i],
                overGround ? FormatSpeed(speeds[i], "0") : FormatMachOrSpeed(speeds[i], "0"));
        y += box;
    }
    if (temp) {
        const bool relative = AbsoluteTemp != 0; // the setting holds the negation
        const double degrees[] = {-50, -30, -15, 0, 15, 30};
        const int32_t colours[] = {ColorAtmosphereTempN50, ColorAtmosphereTempN30,
                                   ColorAtmosphereTempN15, ColorAtmosphereTempP0,
                                   ColorAtmosphereTempP15, ColorAtmosphereTempP30};
        for (size_t i = 0; i < 6; ++i) {
            // The sign marks values that are above zero in the unit shown. -15 and 0 degrees
            // Celsius are 5 and 32 Fahrenheit, so they get a plus only with English units; 15 and
            // 30 get it in both, the two coldest in neither.
            const bool plus = i < 2 ? false : i < 4 ? (EnglishUnits != 0 && relative) : relative;
            add(colours[i], (plus ? "+" : "") + FormatTemperature(degrees[i] + 273.15, "0"));
        }
        y += box;
    }
    if (gravity) {
        const double values[] = {10, 1, 0.1, 0.01};
        const int32_t colours[] = {ColorGravityZone10m, ColorGravityZone1m, ColorGravityZone100mm,
                                   ColorGravityZone10mm};
        // A zero scale counts as 1 to avoid dividing by zero; a scale of 2 halves the values, so
        // the first entry stands for 5 instead of 10.
        const double scale = GravityScale != 0 ? GravityScale : 1;
        for (size_t i = 0; i < 4; ++i)
            add(colours[i], FormatAcceleration(values[i] / scale, "0.0"));
    }
    return out;
}

void DrawColorLegend() {
    const bool atmosphere = Tool(ToolFlags::Atmosphere);
    const bool layers = (AtmosphereStyle & (LayerFlags::LayerTemp | LayerFlags::LayerWind |
                                            LayerFlags::LayerWindVector)) != 0;
    const bool zone = (GravityField & FieldFlags::GravityZone) != 0;
    // Both tools are on but neither shows anything that has a legend. In the other cases without
    // entries the list is simply empty and the loop draws nothing.
    if (atmosphere && !layers && Tool(ToolFlags::GravityField) && !zone)
        return;
    const int32_t th = MainTextHeight();
    const int32_t t3 = MainTextWidth("   ");
    // Integer arithmetic: a text height of 16 gives boxes of 24 and a gap of 3 above the text.
    const int32_t b = (3 * th) / 2;
    const int32_t gap = ((th + b) / 2) / 6;
    const int32_t x = FrameWidth - b - 15;
    int32_t y0 = static_cast<int32_t>(std::nearbyint(InfoBoxBottom));
    // Without a box the legend starts below the logo, with room for twelve rows if an object is
    // selected, or else near the bottom of a snapped toolbar that reaches far enough right.
    if (y0 == 0) {
        int32_t right = -1, bottom = 0;
        if (LogoVisible) {
            y0 = LogoImage.YOffset + LogoImage.Height +
                 (Selected.Kind != 0 ? 12 * ((th + b) / 2) : 0);
        } else if (RenderHooks.SnapPanels && RenderHooks.SnapPanels() &&
                   RenderHooks.SnappedToolbar && RenderHooks.SnappedToolbar(right, bottom) &&
                   right > x - b) {
            y0 = bottom - 15;
        }
    }
    for (const LegendEntry &e : ColorLegendEntries(y0 + b, b)) {
        DrawOverlayBox(static_cast<float>(x), static_cast<float>(e.Y), static_cast<float>(b),
                       static_cast<float>(b), e.Colour, ColorColorScale);
        DrawOverlayText(e.Text, x - t3, e.Y + gap, -1, true, false);
    }
}

std::vector<std::string> SplitReportPages(std::string text) {
    std::vector<std::string> pages;
    if (text.empty())
        return pages;
    // Reducing to "\n" first lets mixed line ends come out alike, without doubling the "\r" of
    // those already complete.
    text = ReplaceAll(ReplaceAll(text, "\r\n", "\n"), "\n", "\r\n");
    // A leading bar would otherwise produce an empty first page.
    if (text[0] == '|')
        text.erase(0, 1);
    size_t start = 0;
    while (true) {
        const size_t bar = text.find('|', start);
        std::string page = text.substr(start, bar == std::string::npos ? bar : bar - start);
        // The first line of each page is dropped, and a page without a line end becomes empty:
        // "|A\nx|B\ny" gives the pages "x" and "y".
        const size_t eol = page.find("\r\n");
        page = eol == std::string::npos ? "" : page.substr(eol + 2);
        pages.push_back(page);
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    return pages;
}

void ScrollReport(int32_t amount, bool relative, bool force, bool back) {
    if (!Tool(ToolFlags::Report))
        return;
    const int32_t old = ReportPage;
    int32_t page = relative ? old + amount : amount;
    if (page < 0)
        page = 0;
    // The upper limit needs at least one page; DrawReport limits the index again once pages are
    // loaded.
    if (!ReportPages.empty())
        page = std::min(page, static_cast<int32_t>(ReportPages.size()) - 1);
    ReportPage = page;
    // Compares after limiting, so a request beyond either end counts as no change. With back set,
    // such a request, or one for the page already shown, returns to ReportLastPage.
    const bool changed = page != old;
    if (changed)
        ReportLastPage = old;
    else if (back)
        ReportPage = ReportLastPage;
    if ((changed || force) && RunState == 0)
        RedrawViews(-2);
}

void DrawReport() {
    const double now = Clock();
    if (now > ReportNextRead) {
        // Set before the read, so a failing read also waits for the next turn instead of being
        // repeated every frame.
        ReportNextRead = now + 1;
        SkipOnError([] {
            ReportText = ReadAllText(ResolvePath(LogsFolder + "Report.txt"));
            // An empty file keeps the pages read before.
            if (!ReportText.empty())
                ReportPages = SplitReportPages(ReportText);
        });
    }
    EnsureReportFont();
    if (ReportPages.empty())
        return;
    // A fresh read may have brought fewer pages. The test for no pages must come first, as the
    // upper limit would be -1.
    ReportPage = std::clamp(ReportPage, 0, static_cast<int32_t>(ReportPages.size()) - 1);
    DrawWrappedText(ReportPages[static_cast<size_t>(ReportPage)], ReportGLFont, 10, 10,
                    FrameWidth - 20);
    // The first page has no number; index 1 reads "Page 2". The offset grows with the logo: a
    // width of 120 gives -135.
    if (ReportPage > 0)
        DrawWrappedText("Page " + std::to_string(ReportPage + 1), ReportGLFont,
                        -(LogoVisible ? LogoImage.Width : 0) - 15, 10, FrameWidth);
}

} // namespace tarvo
