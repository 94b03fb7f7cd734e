// What the Log window's menu does besides the clipboard: the "Extended log" and "High
// definition" switches, and saving the log text.
#pragma once

#include <cstdint>
#include <string>

namespace tarvo {

// Flips the switch (LogExtended or LogHighDef) between 1 and 0; at time 0 while stopped the
// simulation is reset at once (its first seven parts), so the Log shows the new start text.
// Otherwise the switch takes effect at the next reset.
void ToggleLogSetting(int32_t &setting);

// "Save log …": the Save dialog and the text written with a line break (SaveLogText). A file
// that could not be written keeps its old text and the error is shown on the status note.
void SaveLog(const std::string &text);

} // namespace tarvo
