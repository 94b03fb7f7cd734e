/*
 * Loads the camera sensors and their lenses from two comma-separated lists into global tables and
 * enters their names in the option lists through CatalogueHooks. Both loaders go through LoadList,
 * which deals with the file, its built-in replacement and the table, and differ in the function
 * that takes the fields off a line. LensFieldOfView answers from both tables for the current
 * sensor, so it returns false while no sensor is loaded.
 */
#include "startup/sensors.h"

#include "common/errors.h"
#include "common/field_readers.h"
#include "common/files.h"
#include "common/quantity_parse.h"
#include "startup/catalogue_hooks.h"
#include "startup/startup.h"
#include "startup/stations.h"
#include "startup/status_note.h"

#include <cmath>

namespace tarvo {

std::vector<SensorRecord> Sensors;
int32_t SensorCount = 0;
int32_t CurrentSensor = -1;
std::vector<LensRecord> Lenses;
int32_t LensCount = 0;

const char *const BuiltInSensor =
    "TOSHIBA TCM8230MD,1/6,57.4,660,492,1,https://toshiba.semicon-storage.com/\r\n";
const char *const BuiltInLens = "Kyocera Optec 1407 (1/4in 31º),1/4,6.5,2.4,31,24,"
                                "https://www.kyocera.co.jp/\r\n";

namespace {

int32_t RoundEven(double x) {
    if (!std::isfinite(x) || std::fabs(x) > 2.1e9)
        return 0;
    return int32_t(std::nearbyint(x)); // default rounding mode: halves to even
}

template <class Record, class Fill>
void LoadList(const char *status, const char *file, const char *builtIn, const char *list,
              const char *first, std::vector<Record> &records, int32_t &count, Fill fill) {
    ShowStatus(status);
    count = 0;
    records.assign(1, Record{});
    std::string text = ReadAllText(SensorsFolder + file);
    if (text.empty())
        text = builtIn;
    if (CatalogueHooks.ClearList)
        CatalogueHooks.ClearList(list);
    if (first && CatalogueHooks.AddToList)
        CatalogueHooks.AddToList(list, first, 0);
    int32_t pos = 1;
    while (pos > 0) {
        // A blank line ends the list; entries behind it are not read.
        std::string line = NextLine(text, pos);
        if (line.empty())
            break;
        if (size_t(count) >= records.size())
            records.emplace_back();
        Record &r = records[size_t(count)];
        r = Record{};
        // fill skips a field that cannot be read (a number beyond the range of a double too):
        // it stays 0 and is taken off the line all the same.
        fill(r, line);
        // fill has shortened line by the fields it took, so for the built-in sensor this keeps
        // what follows 492.
        r.Rest = line;
        if (CatalogueHooks.AddToList)
            CatalogueHooks.AddToList(list, r.Name, count);
        ++count;
    }
    // One blank record stays when nothing was read, so the count and not the size tells how many
    // are real.
    records.resize(count > 0 ? size_t(count) : 1);
}

} // namespace

void LoadSensors(bool redraw) {
    LoadList("Loading sensors …", "Sensors.lst", BuiltInSensor, "Sensor", nullptr, Sensors,
             SensorCount, [](SensorRecord &r, std::string &line) {
                 r.Name = NextField(line);
                 SkipOnError([&] { r.Format = ParseRatio(NextField(line)); });
                 SkipOnError([&] { r.FieldOfView = NextDouble(line); });
                 SkipOnError([&] { r.Width = RoundEven(NextDouble(line)); });
                 SkipOnError([&] { r.Height = RoundEven(NextDouble(line)); });
             });
    CurrentSensor = SensorCount - 1;
    ShowStatus("");
    if (redraw)
        RedrawCatalogueViews();
}

void LoadLenses(bool redraw) {
    LoadList("Loading lenses …", "Lenses.lst", BuiltInLens, "Lens", "Default", Lenses, LensCount,
             [](LensRecord &r, std::string &line) {
                 r.Name = NextField(line);
                 SkipOnError([&] { r.Format = ParseRatio(NextField(line)); });
                 for (double *v : {&r.FocalLength, &r.FNumber, &r.FieldOfView, &r.FieldOfView2})
                     SkipOnError([&] { *v = NextDouble(line); });
             });
    ShowStatus("");
    if (redraw)
        RedrawCatalogueViews();
}

bool LensFieldOfView(int32_t entry, double &fov) {
    if (CurrentSensor < 0 || CurrentSensor >= SensorCount)
        return false;
    const SensorRecord &sensor = Sensors[size_t(CurrentSensor)];
    if (entry == 0) {
        fov = sensor.FieldOfView;
        return true;
    }
    if (entry < 1 || entry > LensCount)
        return false;
    // Entry 0 is "Default", so entry 1 is the first lens, Lenses[0].
    const LensRecord &lens = Lenses[size_t(entry) - 1];
    // Exact comparison works because both formats come from ParseRatio, so equal texts give equal
    // values. The built-in lens, 1/4, is refused for the built-in sensor, 1/6.
    if (lens.Format != sensor.Format)
        return false;
    fov = lens.FieldOfView;
    return true;
}

} // namespace tarvo
