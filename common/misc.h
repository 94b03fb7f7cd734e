// Misc: the one program-wide record of shared working state. Each member belongs to the
// subsystem that uses it; add members here rather than new scattered globals.
#pragma once

#include "common/file_dialogs.h"
#include "common/text_builder.h"

namespace tarvo {

struct MiscRecord {
    TextBuilder Builder2;          // the second text builder (Append2)
    FileDialogRecord LogDialog;    // the Log panel's save dialog (SaveLogText)
    FileDialogRecord GraphDialog;  // the Graph panel's save dialog (SaveGraphData)
    FileDialogRecord BurnDialog;   // the Burn editor's data save dialog (Burn.SaveGraph)
};

extern MiscRecord Misc;

} // namespace tarvo
