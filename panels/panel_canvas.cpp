/*
 * Records texts and lines in memory and moves a print position by fixed font metrics, so that
 * LinesSeen can rebuild the text as rows.
 */
#include "panels/panel_canvas.h"

#include <cmath>
#include <map>

namespace tarvo {

namespace {

double CodePoints(const std::string &s) {
    double n = 0;
    // Skips UTF-8 continuation bytes, so the three bytes of "•" count as one character.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

} // namespace

void CanvasRecorder::Cls() {
    texts.clear();
    segments.clear();
    ++clears;
    x_ = y_ = 0;
}

void CanvasRecorder::Print(const std::string &text, bool newLine) {
    if (!text.empty())
        texts.push_back({x_, y_, text});
    if (newLine) {
        x_ = 0;
        y_ += lineHeight_;
    } else {
        x_ += TextWidth(text);
    }
}

void CanvasRecorder::Tab(int column) {
    const double target = (std::max(column, 1) - 1) * charWidth_;
    // The tolerance keeps a rounding error in x_ from causing a line break.
    if (x_ > target + 1e-9)
        y_ += lineHeight_;
    x_ = target;
}

double CanvasRecorder::TextHeight(const std::string &) const { return lineHeight_; }

double CanvasRecorder::TextWidth(const std::string &text) const {
    return CodePoints(text) * charWidth_;
}

std::vector<std::string> CanvasRecorder::LinesSeen() const {
    // The map sorts rows by y, whatever order they were printed in; only texts with exactly equal
    // y share a row.
    std::map<double, std::string> rows;
    for (const Text &t : texts) {
        std::string &row = rows[t.y];
        const auto at = static_cast<size_t>(std::lround(t.x / charWidth_));
        const auto have = static_cast<size_t>(CodePoints(row));
        if (have < at)
            row.append(at - have, ' ');
        row += t.text;
    }
    std::vector<std::string> out;
    for (auto &[y, row] : rows)
        out.push_back(row);
    return out;
}

} // namespace tarvo
