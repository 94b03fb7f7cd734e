#include "startup/small_bodies.h"

#include "common/busy_flag.h"
#include "common/calendar.h"
#include "common/codepage.h"
#include "common/errors.h"
#include "common/field_readers.h"
#include "common/files.h"
#include "common/settings_text.h"
#include "platform/download/download.h"
#include "startup/catalogue_hooks.h"
#include "startup/download_names.h"
#include "startup/names.h"
#include "startup/stations.h"
#include "startup/status_note.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "world/bodies.h"

#include <charconv>
#include <cmath>
#include <fstream>

namespace tarvo {

namespace {

constexpr double kDegree = 0.0174532925199433;
constexpr double kAU = 149597870700;
constexpr int kKindMoons = 2, kKindComets = 3, kKindAsteroids = 4;
bool loadingAsteroids = false, loadingComets = false, loadingMoons = false, downloading = false;

std::string Trim(std::string_view s) {
    size_t a = s.find_first_not_of(' ');
    if (a == std::string_view::npos)
        return "";
    size_t b = s.find_last_not_of(" \r");
    return std::string(s.substr(a, b - a + 1));
}

// Columns from..to of a record (from 1), "" past its end.
std::string_view Cols(std::string_view r, size_t from, size_t to) {
    if (from > r.size())
        return {};
    return r.substr(from - 1, to - from + 1);
}

double Num(std::string_view text) {
    std::string t = Trim(text);
    if (!t.empty() && t[0] == '+')
        t.erase(0, 1);
    double v = 0;
    auto res = std::from_chars(t.data(), t.data() + t.size(), v);
    if (res.ec != std::errc() || !std::isfinite(v))
        return 0;
    return v;
}

// An epoch that cannot be read (a number beyond the range of a double or of its field's
// integer) reads as J2000, as a field without digits does.
double DateOrZero(std::string_view text, int32_t column, int32_t fractionDigits) {
    double t = 0;
    SkipOnError([&] { t = ParseDateAt(text, column, fractionDigits); });
    return t;
}

double MeanMotionOf(double gm, double a) {
    double n = std::sqrt(gm / (a * a * a));
    return std::isfinite(n) ? n : 0;
}

// Room grows in steps; the caller counts into it.
void Room(std::vector<SmallBodyRecord> &list, int32_t count, size_t step) {
    if (size_t(count) >= list.size())
        list.resize(list.size() + step);
}

struct Frame {
    int32_t kind;
    std::string selected;
    explicit Frame(int32_t k) : kind(k) {
        if (CatalogueHooks.SelectObjectByName)
            selected = CatalogueHooks.SelectObjectByName(kind, "", true);
    }
    void End(std::vector<SmallBodyRecord> &list, int32_t count, std::vector<uint8_t> &flags) {
        list.resize(count > 0 ? size_t(count) : 1);
        if (count == 0)
            list[0] = SmallBodyRecord{};
        flags.assign(list.size(), 0);
        if (CatalogueHooks.BindMinorBodies)
            CatalogueHooks.BindMinorBodies(kind);
        if (CatalogueHooks.SelectObjectByName && !selected.empty())
            CatalogueHooks.SelectObjectByName(kind, selected, false);
        if (CatalogueHooks.RefreshObjectRefs)
            CatalogueHooks.RefreshObjectRefs();
    }
};

void DoEvents() {
    if (CatalogueHooks.DoEvents)
        CatalogueHooks.DoEvents();
}

int32_t Density() {
    return AsteroidDensity >= 0 && AsteroidDensity <= 4 ? AsteroidDensity : 0;
}

// Downloads url into PlanetsFolder; false on error, abort sets aborted.
bool Fetch(const std::string &text, const std::string &key, bool &aborted) {
    std::string url = GetInfo(key);
    std::string name = SafeUrlFileName(url);
    Downloader *d = CatalogueHooks.Download;
    if (url.empty() || name.empty() || !d)
        return false;
    ShowStatus(text, 0, -1);
    std::string path = PlanetsFolder + name;
    try {
        if (!d->Begin(url, path, true, true))
            return false;
        int32_t shown = 0;
        for (;;) {
            DoEvents();
            if (CatalogueHooks.Sleep)
                CatalogueHooks.Sleep(1);
            if (!Note().Active) {
                d->Cancel(path);
                aborted = true;
                return false;
            }
            int32_t p = DownloadPercent(d->BytesRead(), d->BytesMax());
            if (p >= 0 && p != shown) {
                shown = p;
                ShowStatus(text + " (" + std::to_string(p) + "%)", 0, -1);
            }
            if (!d->IsBusy())
                return !d->IsError();
        }
    } catch (...) {
        return false;
    }
}

} // namespace

int16_t AsteroidClass(double a, double e) {
    double Q = (1 + e) * a, q = (1 - e) * a;
    if (Q < 147054706898.1)
        return 1;
    if (q <= 152141034501.9)
        return 2;
    if (q <= 194477231910)
        return 3;
    const double limits[] = {308171613642, 373994676750, 421865995374,  538552334520,
                             628311056940, 807828501780, 4487936121000, 8227882888500};
    for (int i = 0; i < 8; ++i)
        if (a <= limits[i])
            return int16_t(4 + i);
    return 12;
}

int16_t CometType(const std::string &name) {
    size_t space = name.find(' ');
    if (space == std::string::npos || space == 0)
        return 0;
    switch (name[space - 1]) {
    case 'P':
    case 'p':
        return 1;
    case 'C':
    case 'c':
        return 2;
    case 'X':
    case 'x':
        return 3;
    case 'D':
    case 'd':
        return 4;
    case 'A':
    case 'a':
        return 5;
    default:
        return 0;
    }
}

void LoadAsteroids(bool showStatus, bool redraw) {
    if (loadingAsteroids)
        return;
    BusyFlag busy(loadingAsteroids);
    if (showStatus)
        ShowStatus("Loading asteroids …");
    DoEvents();
    Frame frame(kKindAsteroids);
    if (CatalogueHooks.ClearList)
        CatalogueHooks.ClearList("Asteroid");
    if (CatalogueHooks.AddToList) {
        std::string list = AsteroidClassList;
        for (int32_t i = 0; !list.empty(); ++i)
            CatalogueHooks.AddToList("Asteroid", NextBarField(list), i);
    }
    AsteroidCount = 0;
    Asteroids.assign(10000, SmallBodyRecord{});
    std::string url = GetInfo("AsteroidsFile");
    std::string name = SafeUrlFileName(url);
    if (!url.empty() && !name.empty()) {
        std::ifstream in(ResolvePath(PlanetsFolder + name), std::ios::binary);
        const double hLimits[] = {2, 4, 6, 10, 1e308};
        const double dLimits[] = {350000, 200000, 100000, 1, 0};
        double hMax = hLimits[Density()], dMin = dLimits[Density()];
        double gm = BodyGM(CodeSun);
        char buffer[268];
        while (in.read(buffer, sizeof buffer)) {
            std::string_view r(buffer, sizeof buffer);
            double h = Num(Cols(r, 43, 47));
            double diameter = Num(Cols(r, 60, 64)) * 1000;
            if (h > hMax && diameter < dMin)
                continue;
            if (size_t(AsteroidCount) >= Asteroids.size()) {
                Asteroids.resize(Asteroids.size() + 10000);
                DoEvents();
            }
            SmallBodyRecord &b = Asteroids[size_t(AsteroidCount)];
            b = SmallBodyRecord{};
            b.Radius = diameter / 2;
            b.Name = Cp1252ToUtf8(Trim(Cols(r, 1, 25)));
            const double te = DateOrZero(r, 107, 0);
            double m = Num(Cols(r, 116, 125)) * kDegree;
            b.Periapsis = Num(Cols(r, 127, 136)) * kDegree;
            b.Node = Num(Cols(r, 138, 147)) * kDegree;
            b.Inclination = Num(Cols(r, 149, 157)) * kDegree;
            b.Eccentricity = Num(Cols(r, 159, 168));
            b.SemiMajorAxis = Num(Cols(r, 170, 181)) * kAU;
            if (b.SemiMajorAxis > 0) {
                b.MeanMotion = MeanMotionOf(gm, b.SemiMajorAxis);
                b.MeanAnomaly = m - b.MeanMotion * te;
                b.Class = AsteroidClass(b.SemiMajorAxis, b.Eccentricity);
                ++AsteroidCount;
            }
        }
    }
    frame.End(Asteroids, AsteroidCount, AsteroidNear);
    if (showStatus)
        ShowStatus("");
    if (redraw)
        RedrawCatalogueViews();
}

void LoadComets(bool redraw) {
    if (loadingComets)
        return;
    BusyFlag busy(loadingComets);
    ShowStatus("Loading comets …");
    DoEvents();
    Frame frame(kKindComets);
    CometCount = 0;
    Comets.assign(1000, SmallBodyRecord{});
    const int32_t limits[] = {4, 20, 70, 326, 0};
    int32_t n = limits[Density()];
    double gm = BodyGM(CodeSun);
    std::string url = GetInfo("CometsFile");
    std::string name = SafeUrlFileName(url);
    std::string text = url.empty() || name.empty() ? "" : ReadAllText(PlanetsFolder + name);
    if (!text.empty()) {
        int32_t pos = 1;
        NextLineLF(text, pos);
        NextLineLF(text, pos);
        while (pos > 0) {
            std::string line = NextLineLF(text, pos);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.empty())
                break;
            SmallBodyRecord b;
            b.Name = Trim(Cols(line, 1, 43));
            for (char &c : b.Name)
                if (c == '/')
                    c = ' ';
            double q = Num(Cols(line, 53, 63)) * kAU;
            b.Eccentricity = std::min(Num(Cols(line, 65, 74)), 0.99);
            b.Inclination = Num(Cols(line, 76, 84)) * kDegree;
            b.Periapsis = Num(Cols(line, 86, 94)) * kDegree;
            b.Node = Num(Cols(line, 96, 104)) * kDegree;
            const double tp = DateOrZero(Trim(Cols(line, 106, 119)), 1, -1);
            // No mean motion without a perihelion distance: such a line is skipped.
            if (q <= 0)
                continue;
            b.SemiMajorAxis = q / (1 - b.Eccentricity);
            b.MeanMotion = MeanMotionOf(gm, b.SemiMajorAxis);
            b.MeanAnomaly = -tp * b.MeanMotion;
            b.Class = CometType(b.Name);
            Room(Comets, CometCount, 1000);
            Comets[size_t(CometCount)] = std::move(b);
            ++CometCount;
            if (n > 0 && CometCount >= n)
                break;
        }
    }
    frame.End(Comets, CometCount, CometNear);
    ShowStatus("");
    if (redraw)
        RedrawCatalogueViews();
}

void LoadMoons(bool redraw) {
    if (loadingMoons)
        return;
    BusyFlag busy(loadingMoons);
    ShowStatus("Loading moons …");
    DoEvents();
    Frame frame(kKindMoons);
    MoonCount = 0;
    Moons.assign(100, SmallBodyRecord{});
    const double minimum[] = {500000, 10000, 0, 0, 0};
    double rMin = minimum[Density()];
    for (int32_t c = CodeMercury; c <= CodePluto; ++c) {
        std::string text = ReadAllText(PlanetsFolder + BodyName(c) + ".Moons.ini");
        if (text.empty())
            continue;
        double gm = BodyGM(c);
        int32_t pos = 1;
        while (pos > 0) {
            std::string line = NextLineLF(text, pos);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.empty())
                break;
            SmallBodyRecord b;
            b.Name = NextField(line);
            // A field that cannot be read, a number beyond the range of a double too, stays 0.
            auto number = [&line](double &v, double scale) {
                SkipOnError([&] { v = NextDouble(line) * scale; });
            };
            number(b.Radius, 1000);
            if (b.Radius < rMin)
                continue;
            double skipped = 0, m = 0;
            number(skipped, 1);
            const double te = DateOrZero(NextField(line), 1, -1);
            number(b.SemiMajorAxis, 1000);
            number(b.Eccentricity, 1);
            number(b.Periapsis, kDegree);
            number(m, kDegree);
            number(b.Inclination, kDegree);
            number(b.Node, kDegree);
            if (b.SemiMajorAxis <= 0)
                continue;
            b.MeanMotion = MeanMotionOf(gm, b.SemiMajorAxis);
            b.MeanAnomaly = m - b.MeanMotion * te;
            b.Class = int16_t(-c);
            Room(Moons, MoonCount, 100);
            Moons[size_t(MoonCount)] = std::move(b);
            ++MoonCount;
        }
    }
    frame.End(Moons, MoonCount, MoonNear);
    ShowStatus("");
    if (redraw)
        RedrawCatalogueViews();
}

void DownloadAsteroidsAndComets() {
    if (Note().Active || downloading)
        return;
    BusyFlag busy(downloading);
    bool aborted = false;
    bool asteroids =
        Fetch("Downloading asteroids from server, please wait …", "AsteroidsFile", aborted);
    bool comets =
        !aborted && Fetch("Downloading comets from server, please wait …", "CometsFile", aborted);
    if (aborted) {
        ShowStatus("Download aborted", 2000);
        return;
    }
    if (asteroids)
        LoadAsteroids(true, false);
    if (comets)
        LoadComets(false);
    if (asteroids || comets)
        ShowStatus("");
    else
        ShowStatus(DownloadErrorText(CatalogueHooks.Download), 8000, 0, -1, true);
    RedrawCatalogueViews();
}

} // namespace tarvo
