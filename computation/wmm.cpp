#include "computation/wmm.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::wmm {

namespace {

constexpr int kMaxDegree = 12;
constexpr int kTerms = (kMaxDegree + 1) * (kMaxDegree + 2) / 2; // 91 used of 92

// WGS-84 and the model's reference sphere, km.
constexpr double kA = 6378.137;
constexpr double kEpsSq = 0.006694380004260592;
constexpr double kRe = 6371.2;
constexpr double kDegToRad = M_PI / 180.0;

struct Model {
    double EditionDate = 0;
    double Epoch = 0;
    char Name[20] = {};
    double Main_Field_Coeff_G[92] = {};
    double Main_Field_Coeff_H[92] = {};
    double Secular_Var_Coeff_G[92] = {};
    double Secular_Var_Coeff_H[92] = {};
    int nMax = kMaxDegree;
    int nMaxSecVar = kMaxDegree;
    bool SecularVariationUsed = false;
};

// The model as read.
std::unique_ptr<Model> magneticModel;

// The model's coefficients Schmidt-normalised and in the order of the summation (m outer, n
// inner from max(m, 1)), with the Legendre recursion's factors, made once per model so that a
// query neither copies nor scales the coefficients nor divides per term.
struct Prepared {
    double G[kTerms] = {}, H[kTerms] = {};       // main field
    double Gdot[kTerms] = {}, Hdot[kTerms] = {}; // secular variation
    double K[kTerms] = {}; // ((n-1)^2 - m^2) / ((2n-1)(2n-3)); 0 for n = m + 1
};
std::unique_ptr<Prepared> prepared;

int Index(int n, int m) {
    return n * (n + 1) / 2 + m;
}

// Splits a line into blank-separated words.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Numbers are read with "." whatever the process's locale.
template <class T> bool Number(std::string_view word, T &value) {
    const char *begin = word.data();
    if (!word.empty() && word[0] == '+')
        ++begin;
    auto [end, ec] = std::from_chars(begin, word.data() + word.size(), value);
    return ec == std::errc() && end == word.data() + word.size();
}

void ReadCoefficients(std::ifstream &file, Model &model) {
    std::string line;
    if (!std::getline(file, line))
        return;
    auto header = Words(line);
    if (!header.empty())
        Number(header[0], model.Epoch);
    if (header.size() > 1)
        header[1].substr(0, sizeof model.Name - 1).copy(model.Name, sizeof model.Name - 1);
    while (std::getline(file, line)) {
        if (line.compare(0, 4, "9999") == 0)
            break;
        auto w = Words(line);
        int n = 0, m = 0;
        double g = 0, h = 0, gdot = 0, hdot = 0;
        if (w.size() < 6 || !Number(w[0], n) || !Number(w[1], m) || !Number(w[2], g) ||
            !Number(w[3], h) || !Number(w[4], gdot) || !Number(w[5], hdot))
            continue; // not a coefficient line
        if (m > n || n > kMaxDegree || n < 0 || m < 0)
            continue;
        int i = Index(n, m);
        model.Main_Field_Coeff_G[i] = g;
        model.Main_Field_Coeff_H[i] = h;
        model.Secular_Var_Coeff_G[i] = gdot;
        model.Secular_Var_Coeff_H[i] = hdot;
    }
}

struct HarmonicVariables {
    double RelativeRadiusPower[kMaxDegree + 1];
    double cos_mlambda[kMaxDegree + 1];
    double sin_mlambda[kMaxDegree + 1];
};

// The Schmidt quasi-normalisation factors, computed once.
const double *SchmidtQuasiNorm() {
    static const auto table = [] {
        std::array<double, kTerms> norm{};
        norm[0] = 1.0;
        for (int n = 1; n <= kMaxDegree; ++n) {
            norm[Index(n, 0)] = norm[Index(n - 1, 0)] * double(2 * n - 1) / double(n);
            for (int m = 1; m <= n; ++m)
                norm[Index(n, m)] =
                    norm[Index(n, m - 1)] *
                    std::sqrt(double((n - m + 1) * (m == 1 ? 2 : 1)) / double(n + m));
        }
        return norm;
    }();
    return table.data();
}

void Prepare(const Model &model, Prepared &out) {
    const double *norm = SchmidtQuasiNorm();
    int j = 0;
    for (int m = 0; m <= kMaxDegree; ++m)
        for (int n = m < 1 ? 1 : m; n <= kMaxDegree; ++n, ++j) {
            const int i = Index(n, m);
            out.G[j] = model.Main_Field_Coeff_G[i] * norm[i];
            out.H[j] = model.Main_Field_Coeff_H[i] * norm[i];
            out.Gdot[j] = model.Secular_Var_Coeff_G[i] * norm[i];
            out.Hdot[j] = model.Secular_Var_Coeff_H[i] * norm[i];
            out.K[j] = n > m + 1
                           ? double((n - 1) * (n - 1) - m * m) / double((2 * n - 1) * (2 * n - 3))
                           : 0.0;
        }
}

struct Vector {
    double Bx = 0, By = 0, Bz = 0;
};

// East component at a geographic pole, where the ordinary sum divides by cos(latitude) = 0.
double PolarEast(const double *g, const double *h, const HarmonicVariables &v, double sinPhi) {
    double PcupS[kMaxDegree + 1];
    PcupS[0] = 1.0;
    double norm1 = 1.0, by = 0.0;
    for (int n = 1; n <= kMaxDegree; ++n) {
        int i = Index(n, 1);
        double norm2 = norm1 * double(2 * n - 1) / double(n);
        double norm3 = norm2 * std::sqrt(double(n * 2) / double(n + 1));
        norm1 = norm2;
        if (n == 1) {
            PcupS[n] = PcupS[n - 1];
        } else {
            double k = double((n - 1) * (n - 1) - 1) / double((2 * n - 1) * (2 * n - 3));
            PcupS[n] = sinPhi * PcupS[n - 1] - k * PcupS[n - 2];
        }
        by += v.RelativeRadiusPower[n] * (g[i] * v.sin_mlambda[1] - h[i] * v.cos_mlambda[1]) *
              PcupS[n] * norm3;
    }
    return by;
}

// The north, east (before the division by cos(latitude)) and down sums of the main field and of
// its secular variation in one pass. The associated Legendre functions of x = sin(geocentric
// latitude), z = its cosine, and their latitude derivatives are made by the low-degree recursion
// along n for each order m, which is the summation's own order.
void Summation(const Prepared &c, const HarmonicVariables &v, double x, double z, Vector &field,
               Vector &rate) {
    double pmm = 1.0, dpmm = 0.0; // P(m, m) and its derivative, unnormalised
    int j = 0;
    for (int m = 0; m <= kMaxDegree; ++m) {
        if (m > 0) {
            const double p = z * pmm;
            dpmm = z * dpmm + x * pmm;
            pmm = p;
        }
        // Sums over n of rr P (n + 1), rr P and rr dP times g and h, for this m.
        double zg = 0, zh = 0, yg = 0, yh = 0, xg = 0, xh = 0;
        double zgd = 0, zhd = 0, ygd = 0, yhd = 0, xgd = 0, xhd = 0;
        double p1 = pmm, dp1 = dpmm, p2 = 0, dp2 = 0;
        int n = m;
        if (m == 0) { // P(0, 0) is not summed
            n = 1;
            const double p = x * p1, dp = x * dp1 - z * p1;
            p2 = p1;
            dp2 = dp1;
            p1 = p;
            dp1 = dp;
        }
        for (;; ++j) {
            const double rr = v.RelativeRadiusPower[n];
            const double a = rr * p1, az = a * double(n + 1), b = rr * dp1;
            zg += az * c.G[j];
            zh += az * c.H[j];
            yg += a * c.G[j];
            yh += a * c.H[j];
            xg += b * c.G[j];
            xh += b * c.H[j];
            zgd += az * c.Gdot[j];
            zhd += az * c.Hdot[j];
            ygd += a * c.Gdot[j];
            yhd += a * c.Hdot[j];
            xgd += b * c.Gdot[j];
            xhd += b * c.Hdot[j];
            if (++n > kMaxDegree)
                break;
            const double k = c.K[j + 1];
            const double p = x * p1 - k * p2, dp = x * dp1 - z * p1 - k * dp2;
            p2 = p1;
            dp2 = dp1;
            p1 = p;
            dp1 = dp;
        }
        ++j;
        const double cm = v.cos_mlambda[m], sm = v.sin_mlambda[m];
        field.Bz -= cm * zg + sm * zh;
        field.By += double(m) * (sm * yg - cm * yh);
        field.Bx += cm * xg + sm * xh;
        rate.Bz -= cm * zgd + sm * zhd;
        rate.By += double(m) * (sm * ygd - cm * yhd);
        rate.Bx += cm * xgd + sm * xhd;
    }
}

Vector RotateToGeodetic(const Vector &s, double cosPsi, double sinPsi) {
    return {s.Bx * cosPsi - s.Bz * sinPsi, s.By, s.Bx * sinPsi + s.Bz * cosPsi};
}

} // namespace

} // namespace tarvo::wmm

using namespace tarvo::wmm;

TARVO_EXPORT int32_t WMMInit(const char *path) {
    magneticModel.reset(new (std::nothrow) Model);
    prepared.reset(new (std::nothrow) Prepared);
    if (!magneticModel || !prepared) {
        magneticModel.reset();
        prepared.reset();
        std::fputs("\nError allocating in WMM_AllocateModelMemory.\n", stdout);
        return -1;
    }
    std::ifstream file(path ? path : "WMM.COF");
    if (!file) {
        std::fputs("\nError opening coefficient file\n", stdout);
        return 0;
    }
    ReadCoefficients(file, *magneticModel);
    Prepare(*magneticModel, *prepared);
    return 0;
}

TARVO_EXPORT int32_t WMMGetElements(WMMQuery *q) {
    if (!q || !magneticModel || !prepared)
        return 1;

    // Geodetic to spherical.
    const double phi = q->Latitude * kDegToRad;
    const double sinPhi = std::sin(phi), cosPhi = std::cos(phi);
    const double rc = kA / std::sqrt(1.0 - kEpsSq * sinPhi * sinPhi);
    const double xp = (rc + q->Height) * cosPhi;
    const double zp = (rc * (1.0 - kEpsSq) + q->Height) * sinPhi;
    const double r = std::sqrt(xp * xp + zp * zp);
    // Sine and cosine of the geocentric latitude; the cosine as the Legendre functions take it,
    // so that the east sum's division by it cancels their factor exactly.
    const double sinPhig = zp / r;
    const double cosPhig = std::sqrt((1.0 - sinPhig) * (1.0 + sinPhig));
    const double psi = std::asin(sinPhig) - phi; // geocentric minus geodetic latitude
    const double cosPsi = std::cos(psi), sinPsi = std::sin(psi);
    const double lambda = q->Longitude * kDegToRad;

    HarmonicVariables v;
    const double ratio = kRe / r;
    v.RelativeRadiusPower[0] = ratio * ratio;
    for (int n = 1; n <= kMaxDegree; ++n)
        v.RelativeRadiusPower[n] = v.RelativeRadiusPower[n - 1] * ratio;
    v.cos_mlambda[0] = 1.0;
    v.sin_mlambda[0] = 0.0;
    v.cos_mlambda[1] = std::cos(lambda);
    v.sin_mlambda[1] = std::sin(lambda);
    for (int m = 2; m <= kMaxDegree; ++m) {
        v.cos_mlambda[m] =
            v.cos_mlambda[m - 1] * v.cos_mlambda[1] - v.sin_mlambda[m - 1] * v.sin_mlambda[1];
        v.sin_mlambda[m] =
            v.cos_mlambda[m - 1] * v.sin_mlambda[1] + v.sin_mlambda[m - 1] * v.cos_mlambda[1];
    }

    // The field at the date is the field at the epoch plus dt times the secular variation.
    const Model &model = *magneticModel;
    const double dt = q->DecimalYear - model.Epoch;
    Vector base, rate;
    Summation(*prepared, v, sinPhig, cosPhig, base, rate);
    Vector field{base.Bx + dt * rate.Bx, base.By + dt * rate.By, base.Bz + dt * rate.Bz};
    if (std::fabs(cosPhig) > 1.0e-10) {
        field.By /= cosPhig;
        rate.By /= cosPhig;
    } else {
        double g[kTerms], h[kTerms];
        for (int i = 0; i < kTerms; ++i) {
            g[i] = model.Main_Field_Coeff_G[i] + dt * model.Secular_Var_Coeff_G[i];
            h[i] = model.Main_Field_Coeff_H[i] + dt * model.Secular_Var_Coeff_H[i];
        }
        field.By = PolarEast(g, h, v, sinPhig);
        rate.By = PolarEast(model.Secular_Var_Coeff_G, model.Secular_Var_Coeff_H, v, sinPhig);
    }

    const Vector b = RotateToGeodetic(field, cosPsi, sinPsi);
    const Vector bdot = RotateToGeodetic(rate, cosPsi, sinPsi);

    const double rad2deg = 180.0 / M_PI;
    q->X = b.Bx;
    q->Y = b.By;
    q->Z = b.Bz;
    q->H = std::sqrt(b.Bx * b.Bx + b.By * b.By);
    q->F = std::sqrt(q->H * q->H + b.Bz * b.Bz);
    q->Decl = rad2deg * std::atan2(b.By, b.Bx);
    q->Incl = rad2deg * std::atan2(b.Bz, q->H);
    q->Xdot = bdot.Bx;
    q->Ydot = bdot.By;
    q->Zdot = bdot.Bz;
    // A zero field (no coefficients) has rates of 0 rather than 0/0.
    q->Hdot = q->H > 0 ? (q->X * q->Xdot + q->Y * q->Ydot) / q->H : 0.0;
    q->Fdot = q->F > 0 ? (q->X * q->Xdot + q->Y * q->Ydot + q->Z * q->Zdot) / q->F : 0.0;
    q->Decldot = q->H > 0 ? rad2deg * (q->X * q->Ydot - q->Y * q->Xdot) / (q->H * q->H) : 0.0;
    q->Incldot = q->F > 0 ? rad2deg * (q->H * q->Zdot - q->Z * q->Hdot) / (q->F * q->F) : 0.0;
    q->GVdot = q->Decldot;
    return 1;
}

TARVO_EXPORT int32_t WMMCleanup() {
    magneticModel.reset();
    prepared.reset();
    return 0;
}
