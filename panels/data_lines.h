// The Data panel's lines as pieces of text and tab stops, for the painter, the tooltips and the
// tests: the Wide rows, the Large lines and the Compact lines of one set of values.
#pragma once

#include "panels/data_values.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

// Tab stop names of the Wide and Large layouts.
enum class DataStop { None, C33, C42, C59, C67, C77, C83, C45 };

struct DataPiece {
    DataStop stop; // tab there first (None: right after the previous piece)
    std::string text;
};
using DataLine = std::vector<DataPiece>;

constexpr int32_t DataRowTotal = 40;
// Row r (1 to 40) is bit 1 << (r - 1) of DataTools for r up to 21, else bit 1 << (r - 22) of
// DataToolsExt.
bool DataRowSelected(int32_t row, int32_t tools, int32_t toolsExt);
// The rows' captions in the Data menu and their Wide labels (empty for rows 1 to 3).
const char *DataRowCaption(int32_t row);
const char *DataRowLabel(int32_t row);

DataLine DataWideLine(int32_t row, const DataValues &v, BodyRecord &b, BodyRecord &t);
std::vector<DataLine> DataCompactLines(const DataValues &v);
std::vector<DataLine> DataLargeLines(const DataValues &v, BodyRecord &b, BodyRecord &t);

} // namespace tarvo
