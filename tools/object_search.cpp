/*
 * Finds catalogue objects whose names contain a word and keeps them as rows of name and packed
 * object number. Exec walks the kinds in a fixed order through SearchKind and, while there is no
 * row yet, SearchGroups; both feed AddItem, whose true answer ends the whole search. Update finds
 * the rows' objects again by name once indices have changed, and the free functions at the end
 * read names out of chosen rows.
 */
#include "tools/object_search.h"

#include "common/lower_case.h"
#include "engine/catalogue_refs.h"
#include "startup/catalogue_names.h"
#include "startup/names.h"
#include "startup/satellites.h"
#include "state/settings.h"

#include <algorithm>
#include <cstdlib>

namespace tarvo {

namespace {

constexpr int32_t kPlanet = 1, kComet = 3, kAsteroid = 4, kSatellite = 6, kStation = 7,
                  kLocation = 8;

// Only the name is lowered here, so the word must arrive in lower case; Exec sees to that once per
// search.
bool Matches(const std::string &name, const std::string &word) {
    return !name.empty() && SimpleLowerCase(name).find(word) != std::string::npos;
}

// The names of a kind's groups and the group number of one object of the kind.
const std::vector<std::string> *GroupNames(int32_t kind, std::vector<std::string> &buffer) {
    // The result points either at a global table or at the caller's buffer, so the buffer must
    // live as long as the result is used.
    auto names = [&buffer](const std::vector<GroupRange> &groups) {
        buffer.clear();
        for (const GroupRange &g : groups)
            buffer.push_back(g.Name);
        return &buffer;
    };
    switch (kind) {
    case kAsteroid: return &AsteroidClasses;
    case kComet: return &CometClasses;
    case kSatellite: return names(SatelliteGroups);
    case kStation: return names(StationNetworks);
    default: return nullptr;
    }
}

// The number is a position in the list GroupNames gives for the same kind; -1, for an index past
// the end, equals no group.
int32_t GroupOf(int32_t kind, size_t i) {
    switch (kind) {
    case kAsteroid: return i < Asteroids.size() ? Asteroids[i].Class : -1;
    case kComet: return i < Comets.size() ? Comets[i].Class : -1;
    case kSatellite: return i < Satellites.size() ? Satellites[i].Group : -1;
    case kStation: return i < Stations.size() ? Stations[i].Group : -1;
    default: return -1;
    }
}

} // namespace

const std::vector<int32_t> &SearchKindOrder() {
    static const std::vector<int32_t> order{4, 3, 2, 1, 5, 6, 7, 8, 9, 10, 11, 12};
    return order;
}

void ObjectSearch::Exec(const std::string &word) {
    Rows.clear();
    added_ = 0;
    const std::string lower = SimpleLowerCase(word);
    for (int32_t kind : SearchKindOrder()) {
        if (SearchType != -1 && SearchType != kind)
            continue;
        if (!SearchKind(kind, lower))
            return;
        // One row from an earlier kind is enough to skip this: a hit among the asteroid names
        // keeps the comet classes out of the search.
        if (Rows.empty() && !SearchGroups(kind, lower))
            return;
    }
}

bool ObjectSearch::SearchKind(int32_t kind, const std::string &word) {
    if (kind == kPlanet) {
        // Planet rows carry the body code as their index, not a place in a catalogue.
        for (int32_t code = 5; code <= 16; ++code)
            if (code != 8 && Matches(BodyName(code), word) && AddItem(BodyName(code), kind, code))
                return false;
        return true;
    }
    for (int32_t i = 0; i < CatalogueCount(kind); ++i) {
        const std::string *name = CatalogueName(kind, i);
        if (name && Matches(*name, word) && AddItem(*name, kind, i))
            return false;
    }
    return true;
}

bool ObjectSearch::SearchGroups(int32_t kind, const std::string &word) {
    std::vector<std::string> buffer;
    const std::vector<std::string> *groups = GroupNames(kind, buffer);
    if (!groups)
        return true;
    for (size_t g = 0; g < groups->size(); ++g) {
        if (!Matches((*groups)[g], word))
            continue;
        for (int32_t i = 0; i < CatalogueCount(kind); ++i) {
            const std::string *name = CatalogueName(kind, i);
            if (name && GroupOf(kind, size_t(i)) == int32_t(g) && AddItem(*name, kind, i))
                return false;
        }
    }
    return true;
}

bool ObjectSearch::AddItem(const std::string &name, int32_t kind, int32_t index) {
    auto at = Rows.end();
    if (SearchSort != 0) {
        const std::string key = SimpleLowerCase(name);
        // The binary search needs Rows already in order of the same lower-cased key, so sorting
        // must not be switched on between two additions to one list.
        at = std::upper_bound(Rows.begin(), Rows.end(), key,
                              [](const std::string &k, const SearchRow &r) {
                                  return k < SimpleLowerCase(r.Name);
                              });
    }
    Rows.insert(at, SearchRow{name, PackObjectData(kind, index)});
    ++added_;
    // With SearchItems at 50 the fiftieth row answers true; 0 means no limit. Rows count in the
    // order found, so a sorted list holds the first 50 hits, not the first 50 of the alphabet.
    return SearchItems > 0 && added_ >= SearchItems;
}

void ObjectSearch::Update(
    const std::function<int32_t(int32_t kind, const std::string &name)> &find) {
    for (size_t r = 0; r < Rows.size();) {
        const int32_t kind = ObjectDataKind(Rows[r].Data);
        const int32_t index = find(kind, Rows[r].Name);
        if (index < 0) {
            // The next row slides into place r, so r must not advance.
            Rows.erase(Rows.begin() + std::ptrdiff_t(r));
            continue;
        }
        Rows[r].Data = PackObjectData(kind, index);
        ++r;
    }
}

std::vector<std::string> TargetNames(const std::vector<SearchRow> &rows,
                                     const std::vector<int> &chosen) {
    std::vector<int> order = chosen;
    // The rows may have been chosen in any order; sorting the copy restores the order of the list.
    std::sort(order.begin(), order.end());
    std::vector<std::string> names;
    for (int r : order) {
        if (r < 0 || size_t(r) >= rows.size())
            continue;
        const int32_t kind = ObjectDataKind(rows[size_t(r)].Data);
        if (kind == kStation || kind == kLocation)
            names.push_back(rows[size_t(r)].Name);
    }
    return names;
}

std::string TargetNamesText(const std::vector<SearchRow> &rows, const std::vector<int> &chosen) {
    std::string text;
    for (const std::string &name : TargetNames(rows, chosen))
        text += name + "\r\n";
    return text;
}

int32_t ItemLimitOf(const std::string &caption) {
    // A caption that starts with no number gives 0, which AddItem takes as no limit.
    return static_cast<int32_t>(std::atol(caption.c_str()));
}

} // namespace tarvo
