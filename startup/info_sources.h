// Object information sources, Data/Info.ini: the address prefix of the information page of each
// object kind and the keys the downloads look up. The whole text stays in InfoText
// (common/settings_text.h) for GetInfo; a key is found only on a later line, never on the first.
#pragma once

#include <array>
#include <string>

namespace tarvo {

// Indexed by ObjectKind; entries 1 ("Planets") to 12 ("Cities") come from the file, the others
// stay "".
extern std::array<std::string, 14> InfoPages;

// The keys of InfoPages 1 .. 12 in order.
extern const char *const InfoPageKeys[12];

// InfoText = the whole of DataFolder + "Info.ini" ("" when missing), then the page prefixes.
void LoadInfo();

} // namespace tarvo
