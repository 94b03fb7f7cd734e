#include "world/tle.h"

#include "common/calendar.h"
#include "common/errors.h"
#include "common/integers.h"
#include "common/number_format.h"
#include "common/quantity_parse.h"
#include "common/text.h"
#include "state/environment.h"
#include "state/simulation.h"
#include "world/hooks.h"
#include "world/kepler.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace tarvo {

namespace {

// Reference air density of the format's drag term, kg/(m² Earth radius).
constexpr double kBStarDensity = 0.15696615;

// The number of "...SN-12345" at the very end of a preset name; 0 otherwise.
int32_t CatalogueNumber(const std::string &preset) {
    const size_t p = InStr(preset, "SN-");
    if (p == 0 || CharLen(preset) != p + 7)
        return 0;
    double v = 0;
    if (!SkipOnError([&] { v = RoundHalfEven(LeadingNumber(Mid(preset, p + 3, 5))); }))
        return 0;
    // The field holds five digits: a negative or larger number has no place in it.
    return v >= 0 && v <= 99999 ? static_cast<int32_t>(v) : 0;
}

double DragTerm() {
    const double term = DragCoefficient * 0.5 * ReferenceArea / Mass * kBStarDensity;
    return std::isnan(term) ? 0 : term; // no mass and no area: no drag to write
}

} // namespace

std::string TleAngle(double angle) {
    double degrees = angle / 0.0174532925199433;
    degrees = degrees < 0 ? 0 : (degrees > 360 ? 360 : degrees);
    if (std::isnan(degrees))
        degrees = 0;
    return FormatNumber(degrees, " 000.0000");
}

std::string TleEccentricity(double e) {
    double v = std::floor(e * 1e7);
    v = v < 0 ? 0 : (v > 9999999 ? 9999999 : v);
    if (std::isnan(v))
        v = 0;
    return FormatNumber(v, " 0000000");
}

std::string TleExponent(double x) {
    std::string sign = " ";
    if (x < 0) {
        sign = "-";
        x = -x;
    }
    if (!(x >= 1e-10))
        return sign + "00000-0";
    if (x > 9.9999e8)
        return sign + "99999+9";
    // Mantissa with no digit before the point: 0.000012345 is .12345E-4.
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 4);
    const std::string s(buf, res.ptr); // d.dddde±XX
    const int exponent = std::atoi(s.c_str() + s.find('e') + 1) + 1;
    std::string digits = s.substr(0, 1) + s.substr(2, 4);
    return sign + digits + (exponent < 0 ? "-" : "+") + std::to_string(std::abs(exponent));
}

std::string TleMeanMotion(double n) {
    n = n < 0 ? 0 : (n > 99.99999999 ? 99.99999999 : n);
    if (std::isnan(n))
        n = 0;
    return FormatNumber(n, " 00.00000000");
}

void TleChecksum(std::string &text, size_t &position, size_t lineLength) {
    const size_t start = position - 1;
    int sum = 0;
    for (size_t k = 0; k + 1 < lineLength && start + k < text.size(); ++k) {
        const char c = text[start + k];
        if (c >= '1' && c <= '9')
            sum += c - '0';
        else if (c == '-')
            sum += 1;
    }
    if (start + lineLength - 1 < text.size())
        text[start + lineLength - 1] = static_cast<char>('0' + sum % 10);
    position += lineLength;
}

std::string MakeTle(const BodyRecord &body) {
    const std::string catalogue = FormatNumber(
        CatalogueNumber(WorldHooks.PresetName ? WorldHooks.PresetName() : ""), "00000");

    const double t = SimTime + LaunchTime;
    int32_t year, month, day, hour, minute, weekday;
    double seconds;
    J2000ToDate(t, year, month, day, hour, minute, seconds, weekday);
    const double dayOfYear = (t - DateToJ2000(year, 1, 1, 0, 0, 0)) / 86400 + 1;

    double r[3], v[3];
    VehicleStateInBodyFrame(body, r, v);
    double e, a, i, node, w, nu, M, n, E, energy;
    StateToElements(r, v, body.GM, e, a, i, node, w, nu, M, n, E, energy);

    std::string text = "SATELLITE               \r\n";
    text += "1 " + catalogue + "U 00000A   " + FormatNumber(((year % 100) + 100) % 100, "00") +
            FormatNumber(dayOfYear, "000.00000000") + " -.00000000  00000-0 " +
            TleExponent(DragTerm()) + " 0 00000\r\n";
    text += "2 " + catalogue + TleAngle(i) + TleAngle(node) + TleEccentricity(e) + TleAngle(w) +
            TleAngle(M) + TleMeanMotion(n) + "000000\r\n";
    size_t position = 27;
    TleChecksum(text, position, 69);
    position += 2;
    TleChecksum(text, position, 69);
    return text;
}

} // namespace tarvo
