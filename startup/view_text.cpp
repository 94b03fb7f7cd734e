/*
 * Converts view records to and from comma-separated settings text. The readers each take one field
 * off the front of the string, so the order of calls in ParseView is the file format and must
 * match FormatView. Unusable numbers become 0 on both paths, and ParseView then replaces the zeros
 * a view cannot work with.
 */
#include "startup/view_text.h"

#include "common/errors.h"
#include "common/field_readers.h"
#include "common/number_format.h"

#include <cmath>

namespace tarvo {

namespace {

// A field beyond the range of a Double reads as 0 like any other unusable field.
double NextNumber(std::string &text) {
    double v = 0;
    SkipOnError([&] { v = NextDouble(text); }); // the field is taken off before it is read
    return std::isfinite(v) ? v : 0;
}

// CLng of the field; a value beyond 32 bits reads as 0 rather than failing the whole record.
int32_t NextInteger(std::string &text) {
    // nearbyint rounds halves to even in the default rounding mode, so 2.5 gives 2 and 3.5 gives
    // 4. The range is checked before the cast because casting an out-of-range double is undefined.
    double v = std::nearbyint(NextNumber(text));
    if (!(v >= -2147483648.0 && v <= 2147483647.0))
        return 0;
    return static_cast<int32_t>(v);
}

uint8_t NextFlag(std::string &text) {
    return NextBool(text) ? 255 : 0;
}

std::string Number(double x) {
    return std::isfinite(x) ? NumberText(x) : "0";
}

const char *Flag(uint8_t b) {
    return b != 0 ? "1" : "0";
}

} // namespace

void ParseView(ViewData &view, const std::string &text, int32_t mode, int32_t index, bool full) {
    if (!text.empty()) {
        // The readers consume their string, so they work on a copy.
        std::string t = text;
        if (full) {
            view.Yaw = NextNumber(t);
            view.Pitch = NextNumber(t);
            view.Roll = NextNumber(t);
            view.OffsetX = NextNumber(t);
            view.OffsetY = NextNumber(t);
            view.OffsetZ = NextNumber(t);
            view.Distance = NextNumber(t);
        }
        // In the short form the seven fields above keep the values the record already had.
        view.FieldOfView = NextNumber(t);
        view.Scale = NextNumber(t);
        view.ShipScale = NextNumber(t);
        view.Follow = NextInteger(t);
        view.LookAt = NextInteger(t);
        view.RelativeTo = NextInteger(t);
        view.Target = NextInteger(t);
        view.Free = NextFlag(t);
        view.Flat = NextFlag(t);
        view.Ortho = NextFlag(t);
        view.AutoZoom = NextFlag(t);
        view.Mode = mode;
        view.Index = static_cast<uint8_t>(index);
    }
    // Written as "not above 0" so that a NaN already in the record is replaced too.
    if (!(view.Distance > 0))
        view.Distance = 3000000;
    // This also discards a valid Scale: FieldOfView 0 with Scale 4 ends as 45 and 1.
    if (!(view.FieldOfView > 0)) {
        view.FieldOfView = 45;
        view.Scale = 1;
    }
    if (!(view.Scale > 0))
        view.Scale = 1;
    if (view.Follow <= 0)
        view.Follow = 1;
}

std::string FormatView(const ViewData &view, bool full) {
    std::string s;
    if (full) {
        for (double x : {view.Yaw, view.Pitch, view.Roll, view.OffsetX, view.OffsetY, view.OffsetZ,
                         view.Distance})
            s += Number(x) + ",";
    }
    s += Number(view.FieldOfView) + "," + Number(view.Scale) + "," + Number(view.ShipScale) + ",";
    for (int32_t n : {view.Follow, view.LookAt, view.RelativeTo, view.Target})
        s += std::to_string(n) + ",";
    // The last field has no comma after it.
    s += std::string(Flag(view.Free)) + "," + Flag(view.Flat) + "," + Flag(view.Ortho) + "," +
         Flag(view.AutoZoom);
    return s;
}

} // namespace tarvo
