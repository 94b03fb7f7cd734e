// The fields of the Stages rows as the window shows them: captions, design texts and tooltips,
// which differ by row (0 the total, 1 to 5 the stages, 6 the hover stage, 7 the payload).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tarvo {

// The row columns Mass .. Fuel (rows 1 to 6) and the 24 parameter fields (rows 1 to 7), in
// the order the parameter column lists them.
struct StageColumn {
    const char *name;
    const char *caption; // "" none
    bool numeric;
};
extern const std::array<StageColumn, 5> StageRowColumns;
extern const std::array<StageColumn, 24> StageParameterFields;

// The design text of a field of row; "" for none.
std::string StageFieldDefault(const std::string &name, int32_t row);
// The tooltip of a field of row (the check box "Stage", the row columns and the parameters);
// "" for none.
std::string StageFieldTip(const std::string &name, int32_t row);

} // namespace tarvo
