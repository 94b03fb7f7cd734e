#include "startup/places.h"

#include "common/field_readers.h"
#include "common/files.h"
#include "common/quantity_parse.h"
#include "common/text.h"
#include "common/unit_constants.h"
#include "startup/catalogue_hooks.h"
#include "startup/read_ahead.h"
#include "startup/startup.h"
#include "startup/status_note.h"
#include "startup/title_case.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <string_view>
#include <unordered_map>

namespace tarvo {

std::vector<PlaceRecord> Cities(1), Seaports(1), Airports(1);
int32_t CityCount = 0, SeaportCount = 0, AirportCount = 0;
std::vector<GroupEntry> CityGroups(1), SeaportGroups(1);
std::vector<GroupEntry> AirspaceZones;

namespace {

constexpr size_t kGrowth = 1000;

void RefreshRefs() {
    if (CatalogueHooks.RefreshObjectRefs)
        CatalogueHooks.RefreshObjectRefs();
}

// A failing conversion leaves its field as it was and the line goes on.
template <typename F> void Try(F &&step) {
    try {
        step();
    } catch (const std::exception &) {
    }
}

void Begin(const std::string &status) {
    ShowStatus(status);
    if (CatalogueHooks.DoEvents)
        CatalogueHooks.DoEvents();
}

void Finish(std::vector<PlaceRecord> &places, int32_t count, bool hideStatus, bool redraw) {
    places.resize(count > 0 ? size_t(count) : 1);
    if (count == 0)
        places[0] = {};
    RefreshRefs();
    if (hideStatus)
        ShowStatus("");
    const bool running = CatalogueHooks.Running && CatalogueHooks.Running();
    if (redraw && !running && CatalogueHooks.RedrawViews)
        CatalogueHooks.RedrawViews(-2);
}

std::string FileText(const std::string &name) {
    std::string text;
    Try([&] { text = ReadAllText(AirwaysFolder + name); });
    return text;
}

// The lines of a catalogue text as NextLine gives them (a carriage return before the line
// feed dropped), walked once without copies; stops at the end or at the first empty line.
class Lines {
public:
    explicit Lines(std::string_view text) : rest_(text) {}
    bool Next(std::string_view &line) {
        if (done_ || rest_.empty())
            return false;
        const size_t lf = rest_.find('\n');
        if (lf == std::string_view::npos) {
            line = rest_;
            done_ = true;
        } else {
            line = rest_.substr(0, lf > 0 && rest_[lf - 1] == '\r' ? lf - 1 : lf);
            rest_.remove_prefix(lf + 1);
        }
        return !line.empty();
    }
    // Lines left, at most: what the catalogue is sized for before reading.
    size_t Bound() const { return size_t(std::count(rest_.begin(), rest_.end(), '\n')) + 1; }

private:
    std::string_view rest_;
    bool done_ = false;
};

std::string_view Field(std::string_view &line) {
    const size_t at = line.find(',');
    const std::string_view field = line.substr(0, at);
    line.remove_prefix(at == std::string_view::npos ? line.size() : at + 1);
    return field;
}

// A field that is a bare decimal ("-12.5", "300"): its value as LeadingNumber reads it, which
// hands the same digits to from_chars; anything else (units, signs of direction, blanks, an
// exponent, an empty field) goes to the full parsers.
bool PlainDecimal(std::string_view field, double &value) {
    const bool negative = !field.empty() && field[0] == '-';
    const std::string_view digits = field.substr(negative ? 1 : 0);
    if (digits.empty() || digits.size() > 24)
        return false;
    bool point = false, any = false;
    for (const char c : digits) {
        if (c >= '0' && c <= '9')
            any = true;
        else if (c == '.' && !point)
            point = true;
        else
            return false;
    }
    if (!any)
        return false;
    double v = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (ec != std::errc() || end != digits.data() + digits.size())
        return false;
    value = negative ? -v : v;
    return true;
}

// Fields of a line from the third on: latitude, longitude, altitude, size. Bare decimals are
// read here (most of a large catalogue), in radians as the angle parser makes them; the rest
// by the full parsers, with their errors.
void ReadPosition(std::string_view line, PlaceRecord &place) {
    const std::string_view lat = Field(line), lon = Field(line), alt = Field(line),
                           size = Field(line);
    double v = 0;
    if (PlainDecimal(lat, v))
        place.Latitude = v * units::kDegree;
    else
        Try([&] { place.Latitude = ParseAngle(std::string(lat), false); });
    if (PlainDecimal(lon, v))
        place.Longitude = v * units::kDegree;
    else
        Try([&] { place.Longitude = ParseAngle(std::string(lon), false); });
    if (PlainDecimal(alt, v))
        place.Altitude = v;
    else
        Try([&] { place.Altitude = ParseLength(std::string(alt)); });
    if (PlainDecimal(size, v))
        place.Size = v;
    else
        Try([&] { place.Size = LeadingNumber(std::string(size)); });
}

// A grouped catalogue as its file gives it.
struct GroupedPlaces {
    std::vector<PlaceRecord> places;
    std::vector<GroupEntry> groups;
    int32_t count = 0;
    bool read = false; // the file held text
};

GroupedPlaces ReadGrouped(const std::string &path) {
    GroupedPlaces r;
    std::string text;
    Try([&] { text = ReadAllText(path); });
    Lines lines(text);
    // Reserved, not filled: each record is written once, as its line is read.
    r.places.reserve(std::max(kGrowth, lines.Bound()));
    r.read = !text.empty();
    if (r.read) {
        r.groups.assign(1, GroupEntry{0, 0, "Unknown"});
        std::string_view line;
        while (lines.Next(line)) {
            const std::string_view group = Field(line);
            if (group != r.groups.back().Name)
                r.groups.push_back({int32_t(r.groups.size()), 0, std::string(group)});
            PlaceRecord &place = r.places.emplace_back();
            place.Group = int32_t(r.groups.size()) - 1;
            place.Name = Field(line);
            ReadPosition(line, place);
            ++r.count;
        }
    }
    return r;
}

// The largest catalogue, read while the windows are built and the settings and the catalogues
// before it load.
ReadAhead<GroupedPlaces> cityReadAhead;

void LoadGrouped(const std::string &file, const std::string &status,
                 std::vector<PlaceRecord> &places, int32_t &count, std::vector<GroupEntry> &groups,
                 void (*clear)(), bool hideStatus, bool redraw, ReadAhead<GroupedPlaces> *ahead) {
    Begin(status);
    if (count > 0)
        clear();
    count = 0;
    const std::string path = AirwaysFolder + file;
    std::optional<GroupedPlaces> early;
    if (ahead)
        early = ahead->Take(path);
    GroupedPlaces r = early ? std::move(*early) : ReadGrouped(path);
    places = std::move(r.places);
    if (r.read)
        groups = std::move(r.groups);
    count = r.count;
    Finish(places, count, hideStatus, redraw);
}

} // namespace

void ClearCities() {
    CityCount = 0;
    Cities.assign(1, {});
    CityGroups.assign(1, {});
    RefreshRefs();
}

void ClearSeaports() {
    SeaportCount = 0;
    Seaports.assign(1, {});
    SeaportGroups.assign(1, {});
    RefreshRefs();
}

void ClearAirports() {
    AirportCount = 0;
    Airports.assign(1, {});
    RefreshRefs();
}

void StartCityReadAhead() {
    cityReadAhead.Start(AirwaysFolder + "City.csv", ReadGrouped);
}

void LoadCities(bool hideStatus, bool redraw) {
    LoadGrouped("City.csv", "Loading cities …", Cities, CityCount, CityGroups, ClearCities,
                hideStatus, redraw, &cityReadAhead);
}

void LoadSeaports(bool hideStatus, bool redraw) {
    LoadGrouped("Seaport.csv", "Loading seaports …", Seaports, SeaportCount, SeaportGroups,
                ClearSeaports, hideStatus, redraw, nullptr);
}

void LoadAirports(bool hideStatus, bool redraw) {
    Begin("Loading airports …");
    if (AirportCount > 0)
        ClearAirports();
    AirportCount = 0;
    const std::string text = FileText("Airport.csv");
    Lines lines(text);
    Airports.clear();
    Airports.reserve(std::max(kGrowth, lines.Bound()));
    if (!text.empty()) {
        std::unordered_map<std::string, int32_t> zones;
        for (size_t i = 0; i < AirspaceZones.size(); ++i)
            zones.emplace(LCase(AirspaceZones[i].Name), int32_t(i)); // the first one wins
        std::string_view line;
        while (lines.Next(line)) {
            PlaceRecord &place = Airports.emplace_back();
            Field(line); // code
            const auto zone = zones.find(LCase(Field(line)));
            place.Group = zone == zones.end() ? -1 : zone->second;
            place.Name = TitleCase(Field(line));
            ReadPosition(line, place);
            ++AirportCount;
        }
    }
    Finish(Airports, AirportCount, hideStatus, redraw);
}

} // namespace tarvo
