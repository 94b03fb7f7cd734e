// The names of the loaded catalogues by object kind (2 moon, 3 comet, 4 asteroid, 5 star,
// 6 satellite, 7 radio station, 8 location, 9 airspace, 10 airport, 11 seaport, 12 city), so
// the selection and the search walk the same lists with the same counts.
#pragma once

#include <cstdint>
#include <string>

namespace tarvo {

// The number of valid entries of a kind's catalogue; 0 for other kinds.
int32_t CatalogueCount(int32_t kind);
// The name of entry index of a kind's catalogue; null outside the catalogue.
const std::string *CatalogueName(int32_t kind, int32_t index);

} // namespace tarvo
