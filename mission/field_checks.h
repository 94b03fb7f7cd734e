// Whether a typed mission field holds a value of its kind, and the last understood text that a
// field falls back to when it does not.
//
// A numeric field is understood when its text starts with a number (after blanks and a sign)
// that stays within the range of a double, or is one of the field's own letter words ("E" for
// a heading, "O" for a speed). A field that has a default may be empty; the others may not.
// Latitudes lie within ±90°, longitudes within ±180°; dates and times must name a real day
// and time of day. Texts that are names (preset, location, fuel, drag curve, model) are always
// understood.
#pragma once

#include "engine/launch_fields.h"

#include <map>
#include <string>

namespace tarvo {

// "" when the text is understood, else the note: the field's name, the text and what it
// expects ("Latitude not understood: abc, expected degrees from 90S to 90N"). Row -1 names a
// Setup or Trajectory editor field, rows 0 to 7 the Stages rows (0 the total mass).
std::string FieldProblem(const std::string &name, int32_t row, const std::string &text);

// The understood texts the fields had before the user began typing into them.
class FieldMemory {
public:
    // Before a typed text is stored: keeps the field's present text when this typing begins.
    void Typing(const LaunchFields &fields, const std::string &name, int32_t row);
    // Checks the field's text: understood, it is kept; else the text it had before the typing
    // (the Default mission's when that is not understood either) is put back. "" or the note.
    std::string Settle(LaunchFields &fields, const std::string &name, int32_t row);
    void Clear() { before_.clear(); }

private:
    std::map<std::string, std::string> before_;
};

extern FieldMemory MissionFieldMemory;

// Typing and Settle on MissionFields and MissionFieldMemory; a note goes to the status note
// (5 s, warning). True when the field was understood.
void MissionFieldTyping(const std::string &name, int32_t row = -1);
bool SettleMissionField(const std::string &name, int32_t row = -1);

} // namespace tarvo
