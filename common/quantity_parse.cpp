#include "common/quantity_parse.h"

#include "common/errors.h"
#include "common/integers.h"
#include "common/text.h"
#include "common/unit_constants.h"

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace tarvo {

using namespace units;

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Skips blanks from i on; returns the index of the next other character (or size).
size_t SkipBlanks(std::string_view t, size_t i) {
    while (i < t.size() && IsBlank(t[i]))
        ++i;
    return i;
}

double ReadRadix(std::string_view t, size_t i, int radix) {
    double value = 0;
    for (; i < t.size(); ++i) {
        char c = t[i];
        if (IsBlank(c))
            continue;
        int d = IsDigit(c)               ? c - '0'
                : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                         : radix;
        if (d >= radix)
            break;
        value = value * radix + d;
    }
    return CheckFinite(value);
}

// Decimal exponent of the leading digit of a mantissa text such as "000123.4" or ".0012":
// positive means the value is at least 10.
long LeadingMagnitude(std::string_view mantissa) {
    size_t point = mantissa.find('.');
    std::string_view whole = mantissa.substr(0, point);
    size_t first = whole.find_first_not_of('0');
    if (first != std::string_view::npos)
        return static_cast<long>(whole.size() - first) - 1;
    if (point == std::string_view::npos)
        return 0;
    std::string_view fraction = mantissa.substr(point + 1);
    size_t nonzero = fraction.find_first_not_of('0');
    return nonzero == std::string_view::npos ? 0 : -static_cast<long>(nonzero) - 1;
}

} // namespace

namespace {

// The number at i: LeadingNumber's rule, except that with dayUnit a "d" ends the number
// (in a period text it is the day, never an exponent) and with skipCommas a "," is passed over
// like a blank. end is where reading stopped.
double ReadNumber(std::string_view t, size_t i, bool dayUnit, bool skipCommas, size_t &end) {
    auto skipped = [&](char c) { return IsBlank(c) || (skipCommas && c == ','); };
    while (i < t.size() && skipped(t[i]))
        ++i;
    end = i;
    if (i < t.size() && t[i] == '&') {
        size_t k = SkipBlanks(t, i + 1);
        char kind = k < t.size() ? t[k] : '\0';
        end = t.size();
        if (kind == 'H' || kind == 'h')
            return ReadRadix(t, k + 1, 16);
        if (kind == 'O' || kind == 'o')
            return ReadRadix(t, k + 1, 8);
        return 0;
    }

    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        negative = t[i] == '-';
        ++i;
    }
    std::string mantissa;
    bool point = false;
    size_t digits = 0;
    for (; i < t.size(); ++i) {
        char c = t[i];
        if (skipped(c))
            continue;
        if (IsDigit(c)) {
            mantissa += c;
            ++digits;
        } else if (c == '.' && !point) {
            mantissa += c;
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0)
        return 0;
    end = i;

    std::string exponent;
    long exponentValue = 0;
    const auto exponentLetter = [dayUnit](char c) {
        return c == 'E' || c == 'e' || c == 'D' || (!dayUnit && c == 'd');
    };
    if (i < t.size() && exponentLetter(t[i])) {
        size_t j = i + 1;
        while (j < t.size() && skipped(t[j]))
            ++j;
        bool negativeExponent = false;
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) {
            negativeExponent = t[j] == '-';
            exponent += t[j++];
        }
        size_t exponentDigits = 0;
        for (; j < t.size(); ++j) {
            if (skipped(t[j]))
                continue;
            if (!IsDigit(t[j]))
                break;
            exponent += t[j];
            ++exponentDigits;
            if (exponentValue < 100000000)
                exponentValue = exponentValue * 10 + (t[j] - '0');
        }
        if (exponentDigits == 0) {
            exponent.clear(); // an exponent letter without digits ends the number
        } else {
            end = j;
            if (negativeExponent)
                exponentValue = -exponentValue;
        }
    }

    std::string number = mantissa;
    if (!exponent.empty())
        number += "e" + exponent;
    double value = 0;
    auto [last, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)last;
    if (ec == std::errc::result_out_of_range) {
        if (LeadingMagnitude(mantissa) + exponentValue > 0)
            throw OverflowError();
        value = 0; // below the smallest double
    }
    return negative ? -value : value;
}

bool NumberStart(std::string_view t, size_t i) {
    return IsDigit(t[i]) ||
           ((t[i] == '.' || t[i] == '+' || t[i] == '-') && i + 1 < t.size() && IsDigit(t[i + 1]));
}

// A period text cut into its fields, each a number and the unit after it: "1d 2h" gives "1d "
// and "2h". A new field starts only at a number that follows a unit letter, so "1.2.3" and
// "1 500" stay one field.
std::vector<std::string_view> PeriodFields(std::string_view t) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (true) {
        size_t end = 0;
        ReadNumber(t, start, true, true, end);
        size_t next = std::string_view::npos;
        bool unit = false;
        for (size_t i = end; i < t.size(); ++i) {
            if (NumberStart(t, i)) {
                if (unit)
                    next = i;
                break;
            }
            if (!IsBlank(t[i]) && t[i] != ',' && t[i] != '.' && t[i] != '+' && t[i] != '-')
                unit = true;
        }
        if (next == std::string_view::npos || end == start) {
            fields.push_back(t.substr(start));
            return fields;
        }
        fields.push_back(t.substr(start, next - start));
        start = next;
    }
}

} // namespace

double LeadingNumber(const std::string &text) {
    size_t end = 0;
    return ReadNumber(text, 0, false, false, end);
}

double LeadingNumberBeforeUnit(const std::string &text) {
    size_t end = 0;
    return ReadNumber(text, 0, true, false, end);
}

size_t PeriodFieldCount(const std::string &text) {
    try {
        return PeriodFields(text).size();
    } catch (const OverflowError &) {
        return 1; // a number beyond a double: ParsePeriod says so
    }
}

namespace {

// One unit token rule: any of up to four tokens selects the chain of operations.
struct Op {
    char kind; // '*' or '/'; 0 ends the chain
    double value;
};
struct UnitRule {
    const char *tokens[4];
    Op ops[3];
};

double Apply(double x, const Op *ops) {
    for (int k = 0; k < 3 && ops[k].kind; ++k)
        x = ops[k].kind == '*' ? x * ops[k].value : x / ops[k].value;
    return x;
}

// The first rule with a token in the text, or nullptr.
template <size_t N> const UnitRule *FindRule(const std::string &text, const UnitRule (&rules)[N]) {
    for (const UnitRule &rule : rules)
        for (const char *token : rule.tokens)
            if (token && Contains(text, token))
                return &rule;
    return nullptr;
}

double NumberWithoutCommas(const std::string &text) {
    return LeadingNumber(RemoveAll(text, ","));
}

// The common steps of a unit parser: number without ",", first token, its operations.
template <size_t N> double ParseUnits(const std::string &text, const UnitRule (&rules)[N]) {
    double x = NumberWithoutCommas(text);
    const UnitRule *rule = FindRule(text, rules);
    return CheckFinite(rule ? Apply(x, rule->ops) : x);
}

double Percent(const std::string &text) {
    return LeadingNumber(RemoveAll(text, "%")) / 100;
}

// "Tg" (and "TN", "pN" and the G, T, n and p dipole moments below) are written by the
// quantity formatters, so they must read back.
const UnitRule kMassRules[] = {
    {{"Tg"}, {{'*', 1e9}}},    {{"Gg"}, {{'*', 1e6}}}, {{"Mg"}, {{'*', 1000}}},
    {{"kg"}, {{'*', 1}}},      {{"mg"}, {{'/', 1e6}}}, {{"µg", "ug"}, {{'/', 1e9}}},
    {{"ng"}, {{'/', 1e12}}},   {{"g"}, {{'/', 1000}}}, {{"t"}, {{'*', 1000}}},
    {{"lb"}, {{'*', kPound}}},
};

const UnitRule kForceRules[] = {
    {{"Gg"}, {{'*', kGravity}, {'*', 1e6}}},
    {{"Mg"}, {{'*', kGravity}, {'*', 1000}}},
    {{"kg"}, {{'*', kGravity}}},
    {{"mg"}, {{'*', kGravity}, {'/', 1e6}}},
    {{"µg", "ug"}, {{'*', kGravity}, {'/', 1e9}}},
    {{"ng"}, {{'*', kGravity}, {'/', 1e12}}},
    {{"g"}, {{'*', kGravity}, {'/', 1000}}},
    {{"TN"}, {{'*', 1e12}}},
    {{"GN"}, {{'*', 1e9}}},
    {{"MN"}, {{'*', 1e6}}},
    {{"kN"}, {{'*', 1000}}},
    {{"mN"}, {{'/', 1000}}},
    {{"µN", "uN"}, {{'/', 1e6}}},
    {{"nN"}, {{'/', 1e9}}},
    {{"pN"}, {{'/', 1e12}}},
    {{"N"}, {{'*', 1}}},
    {{"MA/m"}, {{'*', kReferenceField}, {'*', 1e6}}},
    {{"kA/m"}, {{'*', kReferenceField}, {'*', 1000}}},
    {{"mA/m"}, {{'*', kReferenceField}, {'/', 1000}}},
    {{"µA/m", "uA/m"}, {{'*', kReferenceField}, {'/', 1e6}}},
    {{"A/m"}, {{'*', kReferenceField}}},
    {{"t"}, {{'*', kGravity}, {'*', 1000}}},
    {{"lb"}, {{'*', kGravity}, {'*', kPound}}},
};

const UnitRule kTorqueRules[] = {
    {{"Gg"}, {{'*', kGravity}, {'*', 1e6}}},
    {{"Mgm"}, {{'*', kGravity}, {'*', 1000}}},
    {{"kgm"}, {{'*', kGravity}}},
    {{"mgm"}, {{'*', kGravity}, {'/', 1e6}}},
    {{"µg", "ugm"}, {{'*', kGravity}, {'/', 1e9}}},
    {{"ngm"}, {{'*', kGravity}, {'/', 1e12}}},
    {{"gm"}, {{'*', kGravity}, {'/', 1000}}},
    {{"GNm"}, {{'*', 1e9}}},
    {{"MNm"}, {{'*', 1e6}}},
    {{"kNm"}, {{'*', 1000}}},
    {{"mNm"}, {{'/', 1000}}},
    {{"µN", "uNm"}, {{'/', 1e6}}},
    {{"nNm"}, {{'/', 1e9}}},
    {{"Nm"}, {{'*', 1}}},
    {{"TAm2", "TAm²"}, {{'*', kReferenceField}, {'*', 1e12}}},
    {{"GAm2", "GAm²"}, {{'*', kReferenceField}, {'*', 1e9}}},
    {{"MAm2", "MAm²"}, {{'*', kReferenceField}, {'*', 1e6}}},
    {{"kAm2", "kAm²"}, {{'*', kReferenceField}, {'*', 1000}}},
    {{"mAm2", "mAm²"}, {{'*', kReferenceField}, {'/', 1000}}},
    {{"µAm2", "µAm²", "uAm2", "uAm²"}, {{'*', kReferenceField}, {'/', 1e6}}},
    {{"nAm2", "nAm²"}, {{'*', kReferenceField}, {'/', 1e9}}},
    {{"pAm2", "pAm²"}, {{'*', kReferenceField}, {'/', 1e12}}},
    {{"Am2", "Am²"}, {{'*', kReferenceField}}},
    {{"lbft"}, {{'*', kGravity}, {'*', kPound}, {'*', kFoot}}},
};

const UnitRule kMomentOfInertiaRules[] = {
    {{"Ggm2", "Ggm²"}, {{'*', 1e6}}},
    {{"Mgm2", "Mgm²"}, {{'*', 1000}}},
    {{"kgm2", "kgm²"}, {{'*', 1}}},
    {{"mgm2", "mgm²"}, {{'/', 1e6}}},
    {{"µgm2", "µgm²", "ugm2", "ugm²"}, {{'/', 1e9}}},
    {{"ngm2", "ngm²"}, {{'/', 1e12}}},
    {{"gm2", "gm²"}, {{'/', 1000}}},
    {{"lbft2", "lbft²"}, {{'*', kPound}, {'*', kFoot}, {'*', kFoot}}},
};

const UnitRule kDensityMassRules[] = {
    {{"Tg/"}, {{'*', 1e9}}},    {{"Gg/"}, {{'*', 1e6}}}, {{"Mg/"}, {{'*', 1000}}},
    {{"kg/"}, {{'*', 1}}},      {{"mg/"}, {{'/', 1e6}}}, {{"µg/", "ug/"}, {{'/', 1e9}}},
    {{"ng/"}, {{'/', 1e12}}},   {{"g/"}, {{'/', 1000}}}, {{"t/"}, {{'*', 1000}}},
    {{"lb/"}, {{'*', kPound}}},
};

const UnitRule kDensityVolumeRules[] = {
    {{"ft"}, {{'/', 0.028316846592}}}, {{"/in"}, {{'/', 0.000016387064}}}, {{"/Mm"}, {{'/', 1e18}}},
    {{"/km"}, {{'/', 1e9}}},           {{"/dm"}, {{'*', 1000}}},           {{"/cm"}, {{'*', 1e6}}},
    {{"/mm"}, {{'*', 1e9}}},           {{"/µm", "/um"}, {{'*', 1e18}}},
};

const UnitRule kCostPerMassRules[] = {
    {{"$/lb"}, {{'/', kPound}}},
};

const UnitRule kPeriodRules[] = {
    {{"ds"}, {{'/', 10}}},        {{"cs"}, {{'/', 100}}}, {{"ms"}, {{'/', 1000}}},
    {{"µs", "us"}, {{'/', 1e6}}}, {{"ns"}, {{'/', 1e9}}}, {{"ps"}, {{'/', 1e12}}},
    {{"m"}, {{'*', 60}}},         {{"h"}, {{'*', 3600}}}, {{"d"}, {{'*', 86400}}},
    {{"y"}, {{'*', kYear}}},
};

const UnitRule kLengthRules[] = {
    {{"nmi"}, {{'*', 1852}}},
    {{"mi"}, {{'*', 1609.344}}},
    {{"ft"}, {{'*', kFoot}}},
    {{"in"}, {{'*', kInch}}},
    {{"kn"}, {{'*', 0.514444444444444}}},
    {{"mph"}, {{'*', 0.44704}}},
    {{"km/h", "kph"}, {{'*', 0.277777777777778}}},
    {{"Mach"}, {{'*', kMach}}},
    {{"Em"}, {{'*', 1e18}}},
    {{"Pm"}, {{'*', 1e15}}},
    {{"Tm"}, {{'*', 1e12}}},
    {{"Gm"}, {{'*', 1e9}}},
    {{"Mm"}, {{'*', 1e6}}},
    {{"km"}, {{'*', 1000}}},
    {{"dm"}, {{'/', 10}}},
    {{"cm"}, {{'/', 100}}},
    {{"mm"}, {{'/', 1000}}},
    {{"µm", "um"}, {{'/', 1e6}}},
    {{"nm"}, {{'/', 1e9}}},
    {{"pm"}, {{'/', 1e12}}},
};

const UnitRule kAreaRules[] = {
    {{"ft"}, {{'*', kFoot}, {'*', kFoot}}},
    {{"in"}, {{'*', kInch}, {'*', kInch}}},
    {{"Mm"}, {{'*', 1e12}}},
    {{"km"}, {{'*', 1e6}}},
    {{"dm"}, {{'/', 100}}},
    {{"cm"}, {{'/', 10000}}},
    {{"mm"}, {{'/', 1e6}}},
    {{"µm", "um"}, {{'/', 1e12}}},
    {{"nm"}, {{'/', 1e18}}},
    {{"pm"}, {{'/', 1e24}}},
};

const UnitRule kVolumeRules[] = {
    {{"ft"}, {{'*', kFoot}, {'*', kFoot}, {'*', kFoot}}},
    {{"in"}, {{'*', kInch}, {'*', kInch}, {'*', kInch}}},
    {{"Mm"}, {{'*', 1e18}}},
    {{"km"}, {{'*', 1e9}}},
    {{"dm"}, {{'/', 1000}}},
    {{"cm"}, {{'/', 1e6}}},
    {{"mm"}, {{'/', 1e9}}},
    {{"µm", "um"}, {{'/', 1e18}}},
    {{"nm"}, {{'/', 1e27}}},
    {{"pm"}, {{'/', 1e36}}},
};

const UnitRule kPressureRules[] = {
    {{"mb"}, {{'/', 1000}, {'*', 100000}}},
    {{"kbar"}, {{'*', 1000}, {'*', 100000}}},
    {{"bar"}, {{'*', 100000}}},
    {{"psi"}, {{'*', kPsi}}},
    {{"TPa"}, {{'*', 1e12}}},
    {{"GPa"}, {{'*', 1e9}}},
    {{"MPa"}, {{'*', 1e6}}},
    {{"kPa"}, {{'*', 1000}}},
    {{"hPa"}, {{'*', 100}}},
    {{"mPa"}, {{'/', 1000}}},
    {{"µPa", "uPa"}, {{'/', 1e6}}},
    {{"nPa"}, {{'/', 1e9}}},
    {{"pPa"}, {{'/', 1e12}}},
    {{"Pa"}, {{'*', 1}}},
};

const UnitRule kPrefixRules[] = {
    {{"P"}, {{'*', 1e15}}}, {{"T"}, {{'*', 1e12}}}, {{"G"}, {{'*', 1e9}}},
    {{"M"}, {{'*', 1e6}}},  {{"k"}, {{'*', 1000}}}, {{"d"}, {{'/', 10}}},
    {{"c"}, {{'/', 100}}},  {{"m"}, {{'/', 1000}}}, {{"µ", "u"}, {{'/', 1e6}}},
    {{"n"}, {{'/', 1e9}}},  {{"p"}, {{'/', 1e12}}},
};

bool ContainsAny(const std::string &text, std::initializer_list<const char *> tokens) {
    for (const char *token : tokens)
        if (Contains(text, token))
            return true;
    return false;
}

double ToAngle(double degrees, bool inDegrees) {
    return CheckFinite(inDegrees ? degrees : degrees * kDegree);
}

} // namespace

double ParseAngle(const std::string &text, bool inDegrees) {
    size_t degree = text.find("º");
    size_t signLength = std::string_view("º").size();
    if (degree == std::string::npos) {
        degree = text.find("°");
        signLength = std::string_view("°").size();
    }
    size_t minute = text.find('\'', degree == std::string::npos ? 0 : degree);
    auto number = [&](size_t from, size_t to) {
        return LeadingNumber(text.substr(from, to == std::string::npos ? to : to - from));
    };

    double degrees;
    if (degree == std::string::npos && minute == std::string::npos) {
        degrees = std::abs(LeadingNumber(text));
    } else if (minute == std::string::npos) {
        degrees = std::abs(number(0, degree)) + number(degree + signLength, std::string::npos) / 60;
    } else if (degree != std::string::npos) {
        degrees = std::abs(number(0, degree)) + number(degree + signLength, minute) / 60 +
                  number(minute + 1, std::string::npos) / 3600;
    } else {
        degrees = std::abs(number(0, minute)) / 60 + number(minute + 1, std::string::npos) / 3600;
    }
    // A leading blank does not hide the minus sign.
    size_t first = SkipBlanks(text, 0);
    bool negative = (first < text.size() && text[first] == '-') ||
                    text.find_first_of("wWsS") != std::string::npos;
    double angle = ToAngle(degrees, inDegrees);
    return negative ? -angle : angle;
}

double ParseAngleSuffix(const std::string &text, bool inDegrees) {
    double x = LeadingNumber(text);
    if (!text.empty() && text.back() == '"')
        x /= 3600;
    else if (!text.empty() && text.back() == '\'')
        x /= 60;
    return ToAngle(x, inDegrees);
}

double ParseNmeaLatitude(const std::string &text) {
    return ToAngle(LeadingNumber(Left(text, 2)) + LeadingNumber(Mid(text, 3)) / 60, false);
}

double ParseNmeaLongitude(const std::string &text) {
    return ToAngle(LeadingNumber(Left(text, 3)) + LeadingNumber(Mid(text, 4)) / 60, false);
}

double ParseColatitude(const std::string &text, bool inDegrees) {
    return ToAngle(90 - LeadingNumber(text), inDegrees);
}

double ParseRatio(const std::string &text) {
    if (Contains(text, "%"))
        return Percent(text);
    std::string t = RemoveAll(text, ",");
    size_t separator = t.find(':');
    if (separator == std::string::npos)
        separator = t.find('/');
    if (separator == std::string::npos)
        return LeadingNumber(t);
    double denominator = LeadingNumber(t.substr(separator + 1));
    if (denominator == 0)
        return 0;
    return CheckFinite(LeadingNumber(t.substr(0, separator)) / denominator);
}

double ParseMass(const std::string &text, double reference, bool ratioMode) {
    bool percent = Contains(text, "%");
    if (percent || Contains(text, ":")) {
        double f = percent ? Percent(text) : ParseRatio(text);
        if (!ratioMode)
            return CheckFinite(f * reference);
        return f >= 0 && f < 1 ? CheckFinite(f * reference / (1 - f)) : 0;
    }
    return ParseUnits(text, kMassRules);
}

double ParseForce(const std::string &text, double referenceMass) {
    if (Contains(text, "%"))
        return CheckFinite(referenceMass * kGravity * LeadingNumber(RemoveAll(text, "%")) / 100);
    if (Contains(text, ":"))
        return CheckFinite(referenceMass * kGravity * ParseRatio(text));
    double x = NumberWithoutCommas(text);
    if (const UnitRule *rule = FindRule(text, kForceRules))
        return CheckFinite(Apply(x, rule->ops));
    if (Contains(text, "G")) // multiples of the reference weight
        return CheckFinite(referenceMass * kGravity * x);
    return x;
}

double ParseTorque(const std::string &text) {
    return ParseUnits(text, kTorqueRules);
}

double ParseMomentOfInertia(const std::string &text) {
    return ParseUnits(text, kMomentOfInertiaRules);
}

double ParseKgf(const std::string &text) {
    return CheckFinite(NumberWithoutCommas(text) * kGravity);
}

double ParseDensity(const std::string &text) {
    double x = NumberWithoutCommas(text);
    if (const UnitRule *rule = FindRule(text, kDensityMassRules))
        x = Apply(x, rule->ops);
    if (const UnitRule *rule = FindRule(text, kDensityVolumeRules))
        x = Apply(x, rule->ops);
    return CheckFinite(x);
}

double ParseTemperature(const std::string &text) {
    double x = NumberWithoutCommas(text);
    if (Contains(text, "C"))
        return CheckFinite(x + 273.15);
    if (Contains(text, "F"))
        return CheckFinite((x + 459.67) / 1.8);
    if (Contains(text, "R"))
        return CheckFinite((x - 0.02) / 1.8);
    return x;
}

double ParseCostPerMass(const std::string &text) {
    return ParseUnits(text, kCostPerMassRules);
}

double ParsePeriod(const std::string &text) {
    double total = 0;
    for (std::string_view field : PeriodFields(text)) {
        const std::string f(field);
        size_t end = 0;
        const double x = ReadNumber(f, 0, true, true, end);
        const UnitRule *rule = FindRule(f, kPeriodRules);
        total += CheckFinite(rule ? Apply(x, rule->ops) : x);
    }
    return CheckFinite(total);
}

double ParseDuration(const std::string &text, bool asAngle) {
    struct Field {
        const char *letter;
        double seconds;
    };
    static const Field fields[] = {{"y", kYear}, {"d", 86400}, {"h", 3600}, {"m", 60}};
    // Positions are 1-based characters; a field must start at or after the end of the last.
    auto fieldText = [&](size_t start, size_t end) {
        if (end < start)
            throw InvalidArgumentError();
        return Mid(text, start, static_cast<long>(end - start));
    };
    size_t start = 1;
    double total = 0;
    for (const Field &field : fields) {
        size_t p = InStr(text, field.letter);
        if (p != 0) {
            total += LeadingNumber(fieldText(start, p)) * field.seconds;
            start = p + 1;
        }
    }
    size_t s = InStr(text, "s");
    total += LeadingNumber(s != 0 ? fieldText(start, s) : Mid(text, start));
    CheckFinite(total);
    if (!asAngle)
        return total;
    double degrees = total / 240;
    if (degrees >= 180)
        degrees -= 360;
    return degrees * kDegree;
}

double ParseLength(const std::string &text) {
    if (text.compare(0, 4, "Mach") == 0)
        return CheckFinite(LeadingNumber(text.substr(4)) * kMach);
    return ParseUnits(text, kLengthRules);
}

double ParseArea(const std::string &text) {
    return ParseUnits(text, kAreaRules);
}

double ParseVolume(const std::string &text) {
    return ParseUnits(text, kVolumeRules);
}

double ParsePressure(const std::string &text) {
    double x = NumberWithoutCommas(text);
    const UnitRule *rule = FindRule(text, kPressureRules);
    return CheckFinite(rule ? Apply(x, rule->ops) : x * kAtmosphere);
}

double ParsePrefixed(const std::string &text) {
    return ParseUnits(text, kPrefixRules);
}

bool HasSpeedUnit(const std::string &text) {
    return ContainsAny(text, {"Mach", "km/h", "kph", "mph", "kn", "in/s", "ft/s", "m/s"});
}

bool HasAreaUnit(const std::string &text) {
    return ContainsAny(text, {"in^2", "ft^2", "m^2", "in2", "ft2", "m2", "in²", "ft²", "m²"});
}

bool HasVolumeUnit(const std::string &text) {
    return ContainsAny(text, {"in^3", "ft^3", "m^3", "in3", "ft3", "m3", "in³", "ft³", "m³"});
}

bool HasMassUnit(const std::string &text) {
    return ContainsAny(text, {"lb", "g"}) || (Contains(text, "t") && !Contains(text, "ft"));
}

bool HasRatio(const std::string &text) {
    return ContainsAny(text, {":", "%"});
}

bool HasMagneticMomentUnit(const std::string &text) {
    return ContainsAny(text, {"Am2", "Am²"});
}

} // namespace tarvo
