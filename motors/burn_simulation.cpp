#include "motors/burn_simulation.h"

#include "common/calendar.h"
#include "common/number_format.h"
#include "common/unit_constants.h"
#include "motors/burn_motor.h"
#include "motors/burn_rate.h"
#include "motors/grain_geometry.h"
#include "startup/status_note.h"
#include "state/settings.h"

#include <cmath>

namespace tarvo {

std::vector<BurnSample> BurnSamples;
int32_t BurnSampleCapacity = 0;
int32_t BurnSampleCount = 0;
double BurnTimeStep = 0;
int32_t BurnCursor = -1;
BurnResultsRecord BurnResults;

namespace {

constexpr double kUniversalGasConstant = 8314.462175; // J/(kmol·K)
constexpr int32_t kFirstCapacity = 1000;
constexpr int32_t kCapacityLimit = 1000000; // no doubling from here: 1,024,000 rows at most
constexpr int32_t kProgressPasses = 32768;
constexpr double kMaxIdealRatio = 1000;
const char kProgressText[] = "Calculating simulation, please wait \u2026";

// What the run needs of the gas and the nozzle, worked out once.
struct Nozzle {
    double R = 0;         // J/(kg·K)
    double RT = 0;        // R × chamber temperature
    double cstar = 0;     // characteristic velocity, m/s
    double k = 0;         // ratio of specific heats of the expansion
    double areaPower = 0; // (k + 1) / (2 (k - 1))
    double machPower = 0; // (k - 1) / k
    bool fixed = false;   // a fixed expansion ratio, else ideal expansion
    double mach = 1;      // fixed nozzle: the exit Mach number
    double theta = 1;     // fixed nozzle: chamber to exit temperature
    double pressure = 1;  // fixed nozzle: exit to chamber pressure
};

bool AllFinite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

// False for an arithmetic fault (Kmix or K2ph of 1 divide by zero in the exponents).
bool PrepareNozzle(const BurnMotorRecord &m, Nozzle &n) {
    const double km = m.Kmix, k = m.K2ph;
    n.R = kUniversalGasConstant / m.MolarMass;
    n.RT = n.R * m.ChamberTemperature;
    const double chamberPower = (km + 1) / (2 * (km - 1));
    n.cstar = std::sqrt(n.RT / km) / std::pow(2 / (km + 1), chamberPower);
    n.k = k;
    n.areaPower = (k + 1) / (2 * (k - 1));
    n.machPower = (k - 1) / k;
    n.fixed = m.ExpansionRatio >= 1;
    if (n.fixed) {
        n.mach = FixedNozzleMach(k, m.ExpansionRatio);
        n.theta = 1 + (k - 1) / 2 * n.mach * n.mach;
        n.pressure = std::pow(n.theta, k / (1 - k));
    }
    return AllFinite({n.R, n.RT, chamberPower, n.cstar, n.areaPower, n.machPower, 2 / (k - 1),
                      k / (1 - k), n.mach, n.theta, n.pressure}) &&
           n.cstar > 0;
}

void ReleaseSamples() {
    BurnSamples.clear();
    BurnSamples.shrink_to_fit();
    BurnSampleCapacity = 0;
    BurnSampleCount = 0;
    BurnTimeStep = 0;
    BurnCursor = -1;
}

// message nullptr keeps the ErrorText ("" normally: the display's default message).
bool Fail(const char *message) {
    if (message)
        BurnWindow.ErrorText = message;
    ReleaseSamples();
    return false;
}

// At a progress point past the first second: the run's note is shown once, then each point
// delivers input and tells whether the note is still active. A passive note that happens to be
// on screen is not taken for a cancelled run.
bool KeepGoing(bool &shown) {
    if (Note().Visible() && (shown || Note().Active)) {
        if (ContinueLongOperation())
            return true;
        ShowStatus("");
        return false;
    }
    ShowStatus(kProgressText, 0, -1);
    shown = true;
    ContinueLongOperation();
    return true;
}

// Sets Busy for the step loop and gives back what the caller had (Burn.Update keeps it set
// until it returns).
struct BusyScope {
    bool before = BurnWindow.Busy;
    BusyScope() { BurnWindow.Busy = true; }
    ~BusyScope() { BurnWindow.Busy = before; }
};

// What the step loop hands to the end of the run.
struct RunEnd {
    int32_t samples = 0;
    double t = 0;      // time of the last sample
    double sumP = 0;   // ∫P dt
    double sumEps = 0; // ∫ε dt
};

// The step loop; nullptr at the end of thrust, else the failure message ("" for an arithmetic
// fault). The motor's values are taken into locals, which the calls in the loop cannot change.
const char *RunSteps(const BurnMotorRecord &m, const Nozzle &n, double dt, RunEnd &end) {
    BurnResultsRecord res; // handed over on every way out
    const GrainShape shape = MotorGrain(m);
    GrainState grain = NewGrainState(shape);
    const double pa = m.ExternalPressure, k = n.k, T = m.ChamberTemperature;
    const double throat = m.ThroatArea / n.cstar, exitArea = m.ExitArea, chamber = m.ChamberVolume;
    const double density = m.PropellantDensity, volume0 = m.PropellantVolume;
    const double coefficient = m.BurnRate, exponent = m.BurnExponent;
    double F = 0, P = pa, Pe = pa, M = n.mach, eps = n.fixed ? m.ExpansionRatio : 1, r = 0;
    double V = volume0, mass = m.PropellantMass, G = 0, sumP = 0, sumEps = 0, t = 0;
    auto leave = [&](const char *message) {
        BurnResults = res;
        return message;
    };
    bool shown = false;
    const double deadline = Clock() + 1;
    for (int32_t i = 0;;) {
        if ((i & (kProgressPasses - 1)) == 0 && Clock() > deadline && !KeepGoing(shown))
            return leave("Burn simulation aborted");
        if (i == BurnSampleCapacity) {
            if (BurnSampleCapacity >= kCapacityLimit)
                return leave("Simulation time too long");
            BurnSampleCapacity *= 2;
            BurnSamples.reserve(BurnSampleCapacity); // keeps the rows; no-op with room left
        }
        BurnSamples.push_back({F, P, grain.Regression, r, eps});
        // Each pass moves on to the next multiple of dt, the time of the next sample.
        const double next = ++i * dt;
        if (V > 0) {
            t = next;
            r = BurnRateAt(P, coefficient, exponent);
            AdvanceGrain(grain, shape, r * dt);
            V = GrainVolume(grain, shape, volume0);
            if (V == 0)
                r = 0;
        } else {
            if (res.BurnTime == 0 && t - dt > 0) {
                res.BurnTime = t - dt;
                res.AverageBurnRate = grain.Regression / res.BurnTime;
            }
            if (P <= m.BurnoutPressure) {
                end = {i, t, sumP, sumEps};
                return leave(nullptr);
            }
            t = next;
        }
        // Gas balance in the free volume: the propellant burnt becomes gas, the throat lets
        // it out.
        const double previousMass = mass;
        mass = density * V;
        const double flow = (P - pa) * throat;
        G += previousMass - mass - flow * dt;
        P = G / (chamber - V) * n.RT + pa;
        if (P < pa)
            P = pa;
        sumP += P * dt;
        // Nozzle exit and thrust.
        double Te;
        if (n.fixed) {
            Pe = P * n.pressure;
            Te = T / n.theta;
        } else {
            M = std::sqrt((std::pow(P / pa, n.machPower) - 1) * 2 / (k - 1));
            eps = M > 1 ? std::pow(((k - 1) * M * M + 2) / (k + 1), n.areaPower) / M : 1;
            if (eps > kMaxIdealRatio)
                eps = kMaxIdealRatio;
            sumEps += eps * dt;
            Te = T / (1 + (k - 1) / 2 * M * M);
        }
        F = flow * m.Efficiency * M * std::sqrt(k * n.R * Te) + (Pe - pa) * exitArea;
        if (F < 0)
            F = 0;
        res.TotalImpulse += F * dt;
        if (!std::isfinite(P) || !std::isfinite(F) || !std::isfinite(V))
            return leave("");
        if (F > res.MaxThrust)
            res.MaxThrust = F, res.MaxThrustTime = t;
        if (P > res.MaxPressure)
            res.MaxPressure = P, res.MaxPressureTime = t;
        if (r > res.MaxBurnRate)
            res.MaxBurnRate = r;
        if (eps > res.MaxExpansionRatio)
            res.MaxExpansionRatio = eps;
    }
}

// The end of thrust: the counts and the averages; false (no message) for a run without a burn.
bool FinishRun(BurnMotorRecord &m, const Nozzle &n, double dt, const RunEnd &end) {
    BurnResultsRecord &res = BurnResults;
    BurnSampleCount = end.samples;
    BurnTimeStep = dt;
    BurnCursor = -1;
    res.ThrustTime = end.t;
    if (!(res.BurnTime > 0 && BurnSampleCount > 0 && res.ThrustTime > 0 && m.PropellantMass > 0 &&
          m.PropellantVolume > 0))
        return Fail(nullptr);
    if (n.fixed) {
        res.AverageExpansionRatio = res.MaxExpansionRatio = m.ExpansionRatio;
    } else { // the nozzle that the ideal expansion asks for on average
        res.AverageExpansionRatio = end.sumEps / res.ThrustTime;
        m.ExpansionRatio = res.AverageExpansionRatio;
        m.ExitArea = m.ThroatArea * m.ExpansionRatio;
        m.ExitDiameter = DiscDiameter(m.ExitArea);
    }
    res.AveragePressure = end.sumP / res.ThrustTime;
    res.AverageThrust = res.TotalImpulse / res.ThrustTime;
    res.Isp = res.TotalImpulse / units::kGravity / m.PropellantMass;
    return true;
}

} // namespace

double FixedNozzleMach(double k, double expansion) {
    const double power = (k + 1) / (2 * (k - 1));
    const double throat = std::pow((k + 1) / 2, -power);
    auto areaRatio = [&](double M) {
        return throat / M * std::pow(1 + (k - 1) / 2 * M * M, power);
    };
    double M = 1, f = 0;
    for (int i = 1; i <= 1000; ++i) {
        const double previous = f;
        f = areaRatio(M) / expansion;
        if (std::abs(f - previous) <= 1e-12)
            return M;
        M = M / ((f - 1) / 5 + 1);
    }
    // Not converged: ratios just above 1, where the relation is flat, and large ratios at low k,
    // where the iteration oscillates. The supersonic root by bisection instead.
    if (!(expansion > 1) || !std::isfinite(power))
        return M;
    double low = 1, high = 2;
    while (areaRatio(high) < expansion && high < 1e6)
        high *= 2;
    for (int i = 0; i < 200 && high - low > 1e-15 * high; ++i) {
        const double mid = (low + high) / 2;
        (areaRatio(mid) < expansion ? low : high) = mid;
    }
    return (low + high) / 2;
}

bool SimulateBurn() {
    BurnWindow.ErrorText.clear();
    if (!ReadMotor())
        return Fail(nullptr);
    BurnMotorRecord &m = BurnMotor;
    Nozzle nozzle;
    if (!PrepareNozzle(m, nozzle))
        return Fail(nullptr);
    const double size = m.CoreLength > 0 ? m.WebThickness : m.SegmentLength;
    const double dt = RoundToDecadeStep(BurnQuality / 10 * size / m.BurnRate);
    if (!(dt > 0) || !std::isfinite(dt))
        return Fail(nullptr);

    BurnResults = BurnResultsRecord();
    BurnSampleCount = 0;
    BurnSampleCapacity = kFirstCapacity;
    BurnSamples.clear(); // the memory of an earlier successful run serves again
    BurnSamples.reserve(kFirstCapacity);
    BusyScope busy;
    RunEnd end;
    if (const char *message = RunSteps(m, nozzle, dt, end))
        return Fail(message);
    return FinishRun(m, nozzle, dt, end);
}

} // namespace tarvo
