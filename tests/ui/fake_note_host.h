// A main window for the status note: visible, not minimised, 1280 x 1024 pixels at 96 dpi.
#pragma once

#include "startup/status_note.h"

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

} // namespace tarvo::test
