// The object search: the rows that a word finds in the loaded catalogues, in the order of the
// Search window's list. A row carries its object as kind × 2^24 + index in its item data.
//
// A name matches when its lower case (Unicode's simple lower case) holds the lower-cased word;
// an empty word matches every non-empty name. The kinds are visited 4, 3, 2, 1, 5 … 12; the
// asteroid and comet classes, the satellite groups and the station networks stand in for
// their kind's names only while the list is still empty. The search ends as soon as the item
// limit is reached.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarvo {

struct SearchRow {
    std::string Name; // as stored in its catalogue
    int32_t Data = 0; // kind × 2^24 + index
    bool operator==(const SearchRow &) const = default;
};

constexpr int32_t PackObjectData(int32_t kind, int32_t index) {
    return kind * 0x1000000 + (index & 0xFFFFFF);
}
constexpr int32_t ObjectDataKind(int32_t data) { return data / 0x1000000; }
constexpr int32_t ObjectDataIndex(int32_t data) { return data & 0xFFFFFF; }

// The kinds in the order they are searched.
const std::vector<int32_t> &SearchKindOrder();

class ObjectSearch {
public:
    std::vector<SearchRow> Rows;

    // Rows := what the word finds under SearchType, SearchItems and SearchSort.
    void Exec(const std::string &word);
    // One row, at its sorted place (lower-cased names, equal names after the others) with
    // SearchSort on, else at the end. True when the item limit has been reached.
    bool AddItem(const std::string &name, int32_t kind, int32_t index);
    // After a catalogue reload: each row's object looked up by its name (find gives -1 when it
    // is gone, which drops the row) and its item data rewritten.
    void Update(const std::function<int32_t(int32_t kind, const std::string &name)> &find);

private:
    // False when the search must end.
    bool SearchKind(int32_t kind, const std::string &word);
    bool SearchGroups(int32_t kind, const std::string &word);
    int32_t added_ = 0;
};

// The names of the chosen rows of kinds 7 and 8, top to bottom, each followed by CR LF.
std::string TargetNamesText(const std::vector<SearchRow> &rows, const std::vector<int> &chosen);
// The same names as a list.
std::vector<std::string> TargetNames(const std::vector<SearchRow> &rows,
                                     const std::vector<int> &chosen);

// The number at the start of an item-limit caption ("50 items" 50, "All items" 0).
int32_t ItemLimitOf(const std::string &caption);

} // namespace tarvo
