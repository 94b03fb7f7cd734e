#include "startup/satellites.h"

#include "common/busy_flag.h"
#include "common/calendar.h"
#include "common/field_readers.h"
#include "common/files.h"
#include "platform/download/download.h"
#include "startup/catalogue_hooks.h"
#include "startup/download_names.h"
#include "startup/startup.h"
#include "startup/stations.h"
#include "startup/status_note.h"
#include "state/settings.h"
#include "state/simulation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_map>

namespace tarvo {

std::vector<GroupRange> SatelliteGroups;
int32_t SatelliteFirst = 0;
int32_t SatelliteLast = -1;
std::string TleSourceAddress = "https://celestrak.org";

namespace {

constexpr double kDegree = 0.0174532925199433;
constexpr double kEarthGM = 3.986004418e14;
bool downloading = false;

std::string Trim(std::string_view s) {
    size_t a = s.find_first_not_of(' ');
    if (a == std::string_view::npos)
        return "";
    size_t b = s.find_last_not_of(' ');
    return std::string(s.substr(a, b - a + 1));
}

// Columns from..to, counted from 1.
std::string Cols(const std::string &line, size_t from, size_t to) {
    return line.substr(from - 1, to - from + 1);
}

// The leading decimal number of the trimmed text, "." the decimal point whatever the locale.
double Num(const std::string &text) {
    std::string t = Trim(text);
    if (!t.empty() && t[0] == '+')
        t.erase(0, 1);
    double v = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (r.ec != std::errc() || !std::isfinite(v))
        return 0;
    return v;
}

// A whole number of a short field; 0 beyond the range of its type.
int32_t Whole(double v) {
    return std::fabs(v) < 2147483648.0 ? int32_t(v) : 0;
}

// Sign column, mantissa digits, signed exponent: " 12345-4" reads 0.12345e-4.
double Exponent(const std::string &sign, const std::string &digits, const std::string &exp) {
    std::string s = Trim(sign);
    return Num((s == "-" ? "-0." : "0.") + Trim(digits) + "e" + Trim(exp));
}

bool Digit(char c) {
    return c >= '0' && c <= '9';
}

// Columns from..to (from 1) hold leading blanks, then digits up to the last column; all blank
// only when blankAllowed.
bool WholeField(const std::string &line, size_t from, size_t to, bool blankAllowed = false) {
    size_t i = from - 1;
    while (i < to && line[i] == ' ')
        ++i;
    if (i == to)
        return blankAllowed;
    for (; i < to; ++i)
        if (!Digit(line[i]))
            return false;
    return true;
}

// Columns from..to hold leading blanks, a sign when signed, digits, the decimal point in column
// dot and digits to the last column; at least one digit.
bool DecimalField(const std::string &line, size_t from, size_t to, size_t dot, bool isSigned) {
    size_t i = from - 1;
    while (i < dot - 1 && line[i] == ' ')
        ++i;
    if (isSigned && i < dot - 1 && (line[i] == '-' || line[i] == '+'))
        ++i;
    bool digits = false;
    for (; i < to; ++i) {
        if (i == dot - 1) {
            if (line[i] != '.')
                return false;
        } else if (Digit(line[i])) {
            digits = true;
        } else {
            return false;
        }
    }
    return digits;
}

// The exponent form of the drag terms in columns from..from+7: a sign or blank, five digits
// behind an assumed decimal point, the exponent's sign (or a blank) and digit ("-11606-4").
bool ExponentField(const std::string &line, size_t from) {
    const auto sign = [](char c) { return c == ' ' || c == '+' || c == '-'; };
    const size_t i = from - 1;
    if (!sign(line[i]) || !sign(line[i + 6]) || !Digit(line[i + 7]))
        return false;
    for (size_t k = 1; k <= 5; ++k)
        if (!Digit(line[i + k]))
            return false;
    return true;
}

// The catalogue number in columns 3-7: a whole number, or a letter (not I or O) and four digits.
bool CatalogueField(const std::string &line) {
    const char c = line[2];
    if (c >= 'A' && c <= 'Z' && c != 'I' && c != 'O')
        return WholeField(line, 4, 7) && line[3] != ' ';
    return WholeField(line, 3, 7);
}

bool Blank(const std::string &line, std::initializer_list<size_t> columns) {
    for (size_t c : columns)
        if (line[c - 1] != ' ')
            return false;
    return true;
}

// Length, line number and check digit: the sum of the digits of columns 1-68, each "-" counting
// 1, modulo 10.
bool ElementLine(const std::string &line, char number) {
    if (line.size() != 69 || line[0] != number || line[1] != ' ')
        return false;
    int sum = 0;
    for (size_t i = 0; i < 68; ++i) {
        if (Digit(line[i]))
            sum += line[i] - '0';
        else if (line[i] == '-')
            sum += 1;
    }
    return line[68] == char('0' + sum % 10);
}

// Every number of line 1 whole in its columns and the blanks between them.
bool Line1Fields(const std::string &l) {
    return CatalogueField(l) && Blank(l, {9, 33, 44, 53, 62, 64}) && WholeField(l, 19, 20) &&
           DecimalField(l, 21, 32, 24, false) && DecimalField(l, 34, 43, 35, true) &&
           ExponentField(l, 45) && ExponentField(l, 54) && WholeField(l, 63, 63, true) &&
           WholeField(l, 65, 68);
}

bool Line2Fields(const std::string &l) {
    const auto eccentricity = [&l] {
        for (size_t i = 26; i < 33; ++i)
            if (!Digit(l[i]) && l[i] != ' ')
                return false;
        return true;
    };
    return CatalogueField(l) && Blank(l, {8, 17, 26, 34, 43, 52}) &&
           DecimalField(l, 9, 16, 12, false) && DecimalField(l, 18, 25, 21, false) &&
           eccentricity() && DecimalField(l, 35, 42, 38, false) &&
           DecimalField(l, 44, 51, 47, false) && DecimalField(l, 53, 63, 55, false) &&
           WholeField(l, 64, 68, true);
}

void Redraw() {
    RedrawCatalogueViews();
}

} // namespace

std::string DefaultSatelliteList() {
    return "Space stations," + TleSourceAddress + "/NORAD/elements/stations.txt\r\n";
}

bool ParseTleSet(const std::string &nameLine, const std::string &line1, const std::string &line2,
                 SatelliteRecord &record) {
    if (nameLine.size() != 24 || !ElementLine(line1, '1') || !ElementLine(line2, '2') ||
        !Line1Fields(line1) || !Line2Fields(line2))
        return false;
    SatelliteRecord s;
    s.Name = Trim(nameLine);
    s.CatalogueNumber = Trim(Cols(line1, 3, 8));
    s.Designator = Trim(Cols(line1, 10, 17));
    int32_t year = int32_t(Num(Cols(line1, 19, 20))) + 1900;
    if (year < 1957)
        year += 100;
    s.Epoch = DateToJ2000(year, 1, 1, 0, 0, 0) + (Num(Cols(line1, 21, 32)) - 1) * 86400;
    std::string sign = Trim(Cols(line1, 34, 34));
    s.MeanMotionDot = Num((sign == "-" ? "-0" : "0") + Trim(Cols(line1, 35, 43)));
    s.MeanMotionDDot = Exponent(Cols(line1, 45, 45), Cols(line1, 46, 50), Cols(line1, 51, 52));
    s.BStar = Exponent(Cols(line1, 54, 54), Cols(line1, 55, 59), Cols(line1, 60, 61));
    s.EphemerisType = Whole(Num(Cols(line1, 63, 63)));
    s.ElementNumber = Whole(Num(Cols(line1, 65, 68))); // "9e99" fits the four columns
    s.Inclination = Num(Cols(line2, 9, 16)) * kDegree;
    s.Node = Num(Cols(line2, 18, 25)) * kDegree;
    // The digits behind an assumed decimal point; a blank stands for a 0, as in SGP4's reader.
    std::string eccentricity = Cols(line2, 27, 33);
    std::replace(eccentricity.begin(), eccentricity.end(), ' ', '0');
    s.Eccentricity = Num("0." + eccentricity);
    s.Periapsis = Num(Cols(line2, 35, 42)) * kDegree;
    s.MeanAnomaly = Num(Cols(line2, 44, 51)) * kDegree;
    s.MeanMotion = Num(Cols(line2, 53, 63)) * 6.28318530717959 / 86400;
    s.Revolution = Num(Cols(line2, 64, 68));
    s.SemiMajorAxis = s.MeanMotion > 0 ? std::cbrt(kEarthGM / s.MeanMotion / s.MeanMotion) : 0;
    s.Group = record.Group;
    record = std::move(s);
    return true;
}

namespace {

// The element files one load has read, by name: a list that names a file on many lines reads
// it once.
using ElementTexts = std::unordered_map<std::string, std::string>;

const std::string &ElementText(const std::string &name, ElementTexts &cache) {
    auto found = cache.find(name);
    if (found == cache.end())
        found = cache.emplace(name, ReadAllText(SatellitesFolder + name)).first;
    return found->second;
}

void ParseTleGroup(const std::string &groupName, const std::string &fileName, ElementTexts &cache) {
    if (CatalogueHooks.AddToList)
        CatalogueHooks.AddToList("Satellites", groupName, SatelliteCount);
    SatelliteGroups.push_back(GroupRange{SatelliteCount, groupName});
    int32_t g = int32_t(SatelliteGroups.size()) - 1;
    std::string name = SafeUrlFileName(fileName);
    if (name.empty())
        return;
    const std::string &text = ElementText(name, cache);
    if (text.empty())
        return;
    int32_t pos = 1;
    // A set whose line 2 ends the file without a line end is still whole, so it is kept.
    auto next = [&](std::string &line) {
        if (pos <= 0)
            return false;
        line = NextLine(text, pos);
        return true;
    };
    std::string nameLine, line1, line2;
    while (next(nameLine)) {
        if (nameLine.size() != 24)
            continue;
        if (!next(line1) || line1.size() != 69 || !StartsWith(line1, "1 "))
            continue;
        if (!next(line2) || line2.size() != 69 || !StartsWith(line2, "2 "))
            continue;
        SatelliteRecord s;
        s.Group = g;
        if (!ParseTleSet(nameLine, line1, line2, s))
            continue; // bad check digit or a damaged number: skip the set
        // Grown by half again, not by a fixed step: many groups make a long list.
        if (size_t(SatelliteCount) >= Satellites.size())
            Satellites.resize(Satellites.size() + std::max<size_t>(100, Satellites.size() / 2));
        Satellites[size_t(SatelliteCount)] = std::move(s);
        ++SatelliteCount;
    }
}

} // namespace

void ParseTleFile(const std::string &groupName, const std::string &fileName) {
    ElementTexts once;
    ParseTleGroup(groupName, fileName, once);
}

void LoadSatellites(bool redraw) {
    ShowStatus("Loading satellites …");
    if (CatalogueHooks.DoEvents)
        CatalogueHooks.DoEvents();
    SatelliteCount = 0;
    Satellites.assign(100, SatelliteRecord{});
    SatelliteGroups.assign(1, GroupRange{});
    std::string path = SatellitesFolder + "Satellites.csv";
    std::string text = ReadAllText(path);
    if (text.empty()) {
        text = DefaultSatelliteList();
        WriteTextIfChanged(path, text);
    }
    if (CatalogueHooks.ClearList)
        CatalogueHooks.ClearList("Satellites");
    if (CatalogueHooks.AddToList)
        CatalogueHooks.AddToList("Satellites", "All satellites", 0);
    ElementTexts elements;
    int32_t pos = 1;
    while (pos > 0) {
        std::string line = NextLine(text, pos);
        if (line.empty())
            break;
        std::string group = NextField(line);
        ParseTleGroup(group, SafeUrlFileName(line), elements);
    }
    Satellites.resize(SatelliteCount > 0 ? size_t(SatelliteCount) : 1);
    if (SatelliteCount == 0)
        Satellites[0] = SatelliteRecord{};
    SatelliteNear.assign(Satellites.size(), 0);
    SelectSatelliteGroup(-1);
    if (CatalogueHooks.RefreshObjectRefs)
        CatalogueHooks.RefreshObjectRefs();
    ShowStatus("");
    if (redraw)
        Redraw();
}

void SelectSatelliteGroup(int32_t g) {
    int32_t upper = int32_t(SatelliteGroups.size()) - 1;
    if (g >= 0 && g <= upper)
        SatelliteGroup = g;
    int32_t s = SatelliteGroup;
    if (s == 0) {
        SatelliteFirst = 0;
        SatelliteLast = SatelliteCount - 1;
    } else if (s >= 1 && s < upper) {
        SatelliteFirst = SatelliteGroups[size_t(s)].First;
        SatelliteLast = SatelliteGroups[size_t(s) + 1].First - 1;
    } else if (s >= 1 && s == upper) {
        SatelliteFirst = SatelliteGroups[size_t(s)].First;
        SatelliteLast = SatelliteCount - 1;
    } else {
        SatelliteFirst = 0;
        SatelliteLast = -1;
    }
}

void DownloadSatellites(bool showStatus) {
    if (Note().Active || downloading)
        return;
    BusyFlag busy(downloading);
    if (showStatus)
        ShowStatus("Downloading satellites from server, please wait …", 0, -1);
    std::string text = ReadAllText(SatellitesFolder + "Satellites.csv");
    if (text.empty()) {
        if (showStatus)
            ShowStatus("");
        return;
    }
    bool stopped = false;
    int32_t pos = 1;
    while (pos > 0 && !stopped) {
        std::string line = NextLine(text, pos);
        if (line.empty())
            break;
        if (CatalogueHooks.DoEvents)
            CatalogueHooks.DoEvents();
        if (CatalogueHooks.Sleep)
            CatalogueHooks.Sleep(1);
        if (showStatus && !Note().Active) {
            ShowStatus("Download aborted", 2000);
            stopped = true;
            break;
        }
        NextField(line);
        std::string name = SafeUrlFileName(line);
        Downloader *d = CatalogueHooks.Download;
        std::string file = SatellitesFolder + name;
        bool failed = name.empty() || !d;
        if (!failed) {
            try {
                failed = !d->Begin(line, file) || d->IsError();
            } catch (...) {
                failed = true;
            }
        }
        if (failed) {
            // What was tried and why, held long enough to be read.
            ShowStatus(DownloadErrorText(d), 8000, 0, -1, true);
            stopped = true;
        }
    }
    if (!stopped) {
        LoadSatellites(false);
        if (showStatus) {
            ShowStatus("");
            Redraw();
        }
    }
}

} // namespace tarvo
