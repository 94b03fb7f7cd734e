// The Data panel as text for the clipboard: all rows in a fixed order, one value a line, a
// label and a tab before it, CR LF after every line. The row bits and the layout play no part.
#pragma once

#include <string>

namespace tarvo {

struct BodyRecord;

// Appends the 92 lines to the program's text builder, which must be empty.
void DataPanelText(BodyRecord &b, BodyRecord &t);
// Chooses the pair from the main view and returns the whole text, the builder emptied.
std::string GetDataPanelText();

} // namespace tarvo
