// The fixed name tables that the program indexes by number, and InitNames, which fills them and
// puts the settings variables, the view records and the run-time start values back to their
// built-in defaults. The settings reader runs it first, so a key the file lacks keeps the value
// given here; a second run gives the same result as the first.
#pragma once

#include "common/calendar.h" // MonthNames (1..12), WeekdayNames (1..7)

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

// Indexed by BodyCode -1 to 16 through BodyTableIndex; slots without a body are "".
constexpr int32_t BodyTableSize = 18;
constexpr int32_t BodyTableIndex(int32_t bodyCode) {
    return bodyCode + 1;
}
extern std::array<std::string, BodyTableSize> BodyNames;
extern std::array<std::string, BodyTableSize> ApoapsisNames;
extern std::array<std::string, BodyTableSize> PeriapsisNames;
// The name of a body code, "" outside -1..16.
const std::string &BodyName(int32_t bodyCode);
const std::string &ApoapsisName(int32_t bodyCode);
const std::string &PeriapsisName(int32_t bodyCode);

// The asteroid orbit classes (0 "All asteroids", the no-filter entry, then 1 to 12) and the
// comet classes 0 to 5, as bar-separated lists and split.
extern const char *const AsteroidClassList;
extern const char *const CometClassList;
extern std::vector<std::string> AsteroidClasses;
extern std::vector<std::string> CometClasses;

// ObjectKind 0 to 13: "None", "Planet", "Moon" ... "Ghost".
extern std::vector<std::string> ObjectKindNames;

// The 21 video frame sizes, "1920 x 1080" first, "320 x 240" last.
extern std::vector<std::string> VideoSizes;

// Fills the tables and puts the view records, the settings variables and the run-time
// variables back to their start values. Opens and closes no window; an open link is stopped
// (StopLinks hook of the settings) before its handles are marked closed, and the propellant
// table and drag-curve texts are kept, since nothing would reload them on a settings re-read.
void InitNames();

} // namespace tarvo
