// A main window for the status note (visible, not minimised, 1280 x 1024 pixels at 96 dpi) and
// the Note window as far as the status note needs it.
#pragma once

#include "startup/status_note.h"

#include <functional>
#include <string>
#include <vector>

namespace tarvo::test {

struct FakeNoteHost : StatusNoteHost {
    bool MainVisible() const override { return true; }
    bool MainMinimized() const override { return false; }
    double MainLeft() const override { return 0; }
    double MainTop() const override { return 0; }
    double MainWidth() const override { return 19200; }
    double MainHeight() const override { return 15360; }
    double TwipsPerPixelX() const override { return 15; }
    double TwipsPerPixelY() const override { return 15; }
    void DeliverInput() override {}
};

// The Note window as far as the status note needs it.
class FakeNote : public StatusNoteWindow {
public:
    std::string text;
    std::vector<std::string> texts; // every text shown, in order
    bool visible = false;
    int hides = 0;
    void SetText(const std::string &t) override {
        text = t;
        texts.push_back(t);
    }
    NoteMetrics Metrics() const override { return {}; }
    bool IconVisible() const override { return false; }
    void SetIconVisible(bool) override {}
    int32_t BackColor() const override { return 0; }
    void SetBackColor(int32_t) override {}
    void SetButtonsVisible(bool) override {}
    void Place(const NoteLayout &) override { visible = true; }
    bool Visible() const override { return visible; }
    void Hide() override {
        visible = false;
        ++hides;
    }
    void StopTimer() override {}
    void StartTimer(int32_t) override {}
    void Repaint() override {}
    // The user presses "x".
    void Close() {
        Hide();
        Active = false;
    }
};

// The main window, counting the passes that deliver input.
struct FakeHost : FakeNoteHost {
    int inputPasses = 0;
    std::function<void()> onInput;
    void DeliverInput() override {
        ++inputPasses;
        if (onInput)
            onInput();
    }
};

} // namespace tarvo::test
