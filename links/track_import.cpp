#include "links/track_import.h"

#include "common/field_readers.h"
#include "common/file_dialogs.h"
#include "common/files.h"
#include "common/host.h"
#include "common/text.h"
#include "links/field_numbers.h"
#include "links/gps_log_kml.h"
#include "links/gps_logs.h"
#include "links/kml_text.h"
#include "startup/named_colours.h"
#include "startup/startup.h"
#include "startup/status_note.h"
#include "state/loaded_track.h"

#include <array>
#include <exception>
#include <unordered_map>

namespace tarvo {

namespace {

constexpr double kDegree = 0.0174532925199433;
constexpr size_t npos = std::string_view::npos;

FileDialogRecord importDialog;

// ---- The trajectory CSV.

// One row: fields 1 to 18 and the name (field 19), and where the next row starts.
struct CsvRow {
    std::array<std::string_view, 18> fields;
    std::string name;
    size_t next = 0;
};

std::string_view WithoutCr(std::string_view s) {
    if (!s.empty() && s.back() == '\r')
        s.remove_suffix(1);
    return s;
}

// A quoted field from the opening quote at; doubled quotes stand for one. Returns the position
// after the closing quote (the end of the text when it is missing).
size_t QuotedField(std::string_view text, size_t at, std::string &value) {
    for (size_t from = at + 1;;) {
        const size_t quote = text.find('"', from);
        if (quote == npos) {
            value += text.substr(from);
            return text.size();
        }
        value += text.substr(from, quote - from);
        if (quote + 1 < text.size() && text[quote + 1] == '"') {
            value += '"';
            from = quote + 2;
            continue;
        }
        return quote + 1;
    }
}

CsvRow ReadCsvRow(std::string_view text, size_t at, char separator) {
    CsvRow row;
    size_t eol = text.find('\n', at);
    if (eol == npos)
        eol = text.size();
    size_t i = at;
    for (std::string_view &field : row.fields) {
        const size_t sep = text.find(separator, i);
        const size_t end = sep == npos || sep > eol ? eol : sep;
        field = WithoutCr(text.substr(i, end - i));
        i = end + 1;
        if (end == eol)
            break;
    }
    if (i <= eol && i > at && text[i - 1] == separator) {
        if (i < text.size() && text[i] == '"') {
            // A quoted name may hold line breaks: the row ends at the line end after it.
            const size_t after = QuotedField(text, i, row.name);
            eol = text.find('\n', after);
            if (eol == npos)
                eol = text.size();
        } else {
            const size_t sep = text.find(separator, i);
            row.name = WithoutCr(text.substr(i, (sep == npos || sep > eol ? eol : sep) - i));
        }
    }
    row.next = eol + 1;
    return row;
}

// A number field; the ";" form writes "," as its decimal point.
double CsvNumber(std::string_view field, char separator) {
    if (separator == ',' || field.find(',') == npos)
        return FieldNumber(field);
    std::string s(field);
    for (char &c : s)
        if (c == ',')
            c = '.';
    return FieldNumber(s);
}

bool CsvTime(std::string_view field, char separator, double &time) {
    if (separator == ',' || field.find(',') == npos)
        return ExactNumber(field, time);
    std::string s(field);
    for (char &c : s)
        if (c == ',')
            c = '.';
    return ExactNumber(s, time);
}

// ---- KML elements, by byte offsets.

// The content of the next "<tag>" … "</tag>" from at, and at moved to the closing tag; at = npos
// when the opening or the closing tag is missing.
std::string_view NextElement(std::string_view text, std::string_view tag, size_t &at) {
    const std::string open = "<" + std::string(tag) + ">";
    const size_t start = at == npos ? npos : text.find(open, at);
    if (start == npos) {
        at = npos;
        return {};
    }
    const size_t content = start + open.size();
    const size_t close = text.find("</" + std::string(tag) + ">", content);
    if (close == npos) {
        at = npos;
        return {};
    }
    at = close;
    return text.substr(content, close - content);
}

std::string_view FirstElement(std::string_view text, std::string_view tag) {
    size_t at = 0;
    return NextElement(text, tag, at);
}

// The colour of a line of the style named by the placemark's "styleUrl", found anywhere in the
// text under the opening tag the program's writers write; ColorPathKML when the style, its
// line style or its colour is missing or no KML colour.
class LineColours {
public:
    // Every style of the text read once; the first of a name counts, as a search would find it.
    explicit LineColours(std::string_view text) {
        constexpr std::string_view open = "<Style id=\"";
        for (size_t at = text.find(open); at != npos; at = text.find(open, at + 1)) {
            const size_t nameEnd = text.find("\">", at + open.size());
            if (nameEnd == npos)
                break;
            const std::string name(text.substr(at + open.size(), nameEnd - at - open.size()));
            if (name.find('"') != std::string::npos || colours_.count(name))
                continue;
            const std::string_view rest = text.substr(nameEnd + 2);
            const size_t end = rest.find("</Style>");
            int32_t colour = ColorPathKML;
            if (end != npos)
                ParseKmlColour(
                    FirstElement(FirstElement(rest.substr(0, end), "LineStyle"), "color"), colour);
            colours_.emplace(name, colour);
        }
    }

    int32_t Of(std::string_view placemark) const {
        std::string_view url = FirstElement(placemark, "styleUrl");
        if (!url.empty())
            url.remove_prefix(1);
        const auto known = colours_.find(std::string(url));
        return known != colours_.end() ? known->second : ColorPathKML;
    }

private:
    std::unordered_map<std::string, int32_t> colours_;
};

// One coordinate tuple, longitude, latitude and altitude in degrees and metres; missing values
// stay 0, values beyond the third are passed over. False when no tuple is left.
bool NextTuple(std::string_view coordinates, int32_t &pos, TrackPoint &p) {
    if (pos <= 0)
        return false;
    bool inTuple = true;
    std::array<double, 3> v = {0, 0, 0};
    const std::string first = NextToken(coordinates, pos, inTuple);
    if (first.empty() && pos == 0)
        return false;
    v[0] = FieldNumber(first);
    for (size_t k = 1; inTuple && pos > 0; ++k) {
        const std::string token = NextToken(coordinates, pos, inTuple);
        if (k < v.size())
            v[k] = FieldNumber(token);
    }
    p.Longitude = v[0] * kDegree;
    p.Latitude = v[1] * kDegree;
    p.Altitude = v[2];
    return true;
}

// The five named entities and character references of a name.
std::string XmlUnescape(std::string_view text) {
    static const std::pair<std::string_view, char> entities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (text[i] != '&') {
            out += text[i++];
            continue;
        }
        bool done = false;
        for (const auto &[name, c] : entities) {
            if (text.substr(i, name.size()) == name) {
                out += c;
                i += name.size();
                done = true;
                break;
            }
        }
        // A character reference is at most "&#1114111;": look no further for its ";".
        const size_t semicolon = done ? npos : text.substr(0, i + 11).find(';', i);
        if (!done && text.substr(i, 2) == "&#" && semicolon != npos && semicolon - i <= 10) {
            const bool hex = i + 2 < text.size() && (text[i + 2] == 'x' || text[i + 2] == 'X');
            char32_t code = 0;
            bool digits = semicolon > i + (hex ? 3 : 2);
            for (size_t k = i + (hex ? 3 : 2); k < semicolon && digits; ++k) {
                const int value = HexDigitValue(text[k]);
                digits = value >= 0 && value < (hex ? 16 : 10);
                code = code * (hex ? 16 : 10) + static_cast<char32_t>(std::max(value, 0));
            }
            if (digits && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
                AppendUtf8(out, code);
                i = semicolon + 1;
                done = true;
            }
        }
        if (!done)
            out += text[i++];
    }
    return out;
}

// A name as the file holds it: its bytes decoded as UTF-8 (kept as read when they are not
// UTF-8), then its entities.
std::string PlacemarkName(std::string_view raw) {
    std::string name = Utf8ToText(raw);
    if (name.empty())
        name = raw;
    return XmlUnescape(name);
}

} // namespace

TrackFileKind TrackFileKindOf(std::string_view text) {
    if (text.find("#, ElapsedTime[s]") != npos)
        return TrackFileKind::Csv;
    if (text.find("#; ElapsedTime[s]") != npos)
        return TrackFileKind::CsvSemicolon;
    if (text.find("<LineString>") != npos)
        return TrackFileKind::Kml;
    if (HasGgaSentence(text))
        return TrackFileKind::Nmea;
    return TrackFileKind::GpsText;
}

void ReadTrackCsv(std::string_view text, char separator) {
    for (size_t at = 0; at < text.size();) {
        const size_t lf = text.find('\n', at);
        const std::string_view line = WithoutCr(text.substr(at, lf == npos ? npos : lf - at));
        if (line.empty())
            return;
        if (line.front() == '#') {
            at = lf == npos ? text.size() : lf + 1;
            continue;
        }
        const CsvRow row = ReadCsvRow(text, at, separator);
        at = row.next;
        TrackPoint p;
        if (!CsvTime(row.fields[2], separator, p.Time))
            return;
        p.Latitude = CsvNumber(row.fields[5], separator) * kDegree;
        p.Longitude = CsvNumber(row.fields[6], separator) * kDegree;
        p.Altitude = CsvNumber(row.fields[7], separator);
        double *const values[] = {
            &p.HorizontalSpeed,  &p.VerticalSpeed, &p.Density,    &p.Pressure,   &p.Temperature,
            &p.RelativeHumidity, &p.CloudWater,    &p.WindSpeedX, &p.WindSpeedY, &p.WindSpeedZ};
        for (size_t k = 0; k < std::size(values); ++k)
            *values[k] = CsvNumber(row.fields[8 + k], separator);
        AddTrackPoint(p);
        if (!row.name.empty())
            AddPlacemark(p, row.name);
    }
}

void ReadTrackKml(std::string_view text) {
    LineColours colours(text);
    for (size_t at = 0;;) {
        const std::string_view placemark = NextElement(text, "Placemark", at);
        if (at == npos)
            break;
        const std::string_view coordinates =
            FirstElement(FirstElement(placemark, "LineString"), "coordinates");
        if (coordinates.empty())
            continue;
        const int32_t colour = colours.Of(placemark);
        int32_t pos = 1;
        bool first = true;
        for (TrackPoint p; NextTuple(coordinates, pos, p); p = TrackPoint()) {
            p.Colour = first ? colour : 0;
            first = false;
            AddTrackPoint(p);
        }
    }
    for (size_t at = 0;;) {
        const std::string_view placemark = NextElement(text, "Placemark", at);
        if (at == npos)
            break;
        const std::string_view coordinates =
            FirstElement(FirstElement(placemark, "Point"), "coordinates");
        TrackPoint p;
        int32_t pos = 1;
        if (coordinates.empty() || !NextTuple(coordinates, pos, p))
            continue;
        AddPlacemark(p, PlacemarkName(FirstElement(placemark, "name")));
    }
}

bool ImportTrackText(std::string_view text, bool convert, const std::string &sourcePath) {
    int32_t counter = 1;
    if (!convert)
        BeginLoadedTrack();
    const TrackFileKind kind = TrackFileKindOf(text);
    const bool gpsLog = kind == TrackFileKind::Nmea || kind == TrackFileKind::GpsText;
    if (convert && !gpsLog)
        return false;
    bool read = true;
    try {
        GpsFix fix;
        const FixSink emit = [&](const GpsFix &f) { WriteKmlPoint(f, counter, convert); };
        switch (kind) {
        case TrackFileKind::Csv:
            ReadTrackCsv(text, ',');
            break;
        case TrackFileKind::CsvSemicolon:
            ReadTrackCsv(text, ';');
            break;
        case TrackFileKind::Kml:
            ReadTrackKml(text);
            break;
        case TrackFileKind::Nmea:
            ReadNmeaLog(text, fix, emit);
            break;
        case TrackFileKind::GpsText:
            ReadGpsTextLog(text, fix, emit);
            break;
        }
    } catch (const std::exception &) {
        read = false;
    }
    if (convert) {
        // A text without one usable fix is no log: nothing is written over a file beside it.
        if (read && counter > 1)
            return WriteConvertedKml(sourcePath, counter - 1);
        DiscardConvertedKml();
        ShowStatus("Error reading " + FileNameOf(sourcePath), 5000, 0, -1);
        return false;
    }
    const bool any = FinishLoadedTrack();
    return read && any;
}

bool ImportTrack(std::string &path, bool convert) {
    if (path.empty()) {
        path = OpenFileDialog(importDialog, "", 11, PathsFolder, false);
        if (path.empty())
            return false;
    }
    const std::string text = ReadAllText(path);
    if (text.empty())
        return false;
    return ImportTrackText(text, convert, path);
}

} // namespace tarvo
