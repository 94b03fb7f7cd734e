#include "computation/propellant/performance.h"

#include <cmath>
#include <cstdio>
#include <functional>

#include "computation/propellant/equilibrium.h"
#include "computation/propellant/thermo_functions.h"

namespace tarvo {

namespace {

constexpr int TemperaturePasses = 8;
constexpr int ThroatPasses = 5;
constexpr int ExitPasses = 6;
constexpr double TemperatureTolerance = 5e-5;
constexpr double ThroatTolerance = 4e-5;
constexpr double ExitTolerance = 4e-5;

// Frozen-composition properties of a state at its own T and P.
void FrozenProperties(EquilibriumState &s) {
    const double T = s.Temperature();
    double *p = s.properties;
    p[PropDlnVdlnT] = 1.0;
    p[PropDlnVdlnP] = -1.0;
    p[PropCp] = GasConstant * StateSpecificHeatAt(s, T);
    p[PropCv] = p[PropCp] - s.n * GasConstant;
    p[PropIsentropic] = p[PropCp] / p[PropCv];
    double h = StateEnthalpy(s), entropy = StateEntropy(s);
    p[PropEnthalpy] = h * GasConstant * T;
    p[PropInternalEnergy] = (h - s.n) * GasConstant * T;
    p[PropGibbs] = (h - entropy) * GasConstant * T;
    p[PropEntropy] = entropy * GasConstant;
    p[PropMolarMass] = StateMolarMass(s);
}

double SoundSpeed(const EquilibriumState &s) {
    return std::sqrt(s.properties[PropIsentropic] * s.Temperature() * s.n * GasConstantKmol);
}

// Flow velocity squared from the chamber enthalpy to a station's, m2/s2.
double VelocitySquared(double chamberEnthalpy, const EquilibriumState &s) {
    return 2000.0 * (chamberEnthalpy - s.properties[PropEnthalpy]);
}

double AreaPerFlow(const EquilibriumState &s, double velocity) {
    return s.n * GasConstantKmol * s.Temperature() / (velocity * s.Pressure());
}

bool ChamberReady(EquilibriumState &chamber) {
    if (chamber.solved || Equilibrium(chamber, ProblemHP) == 0)
        return true;
    std::printf("No equilibrium, performance evaluation aborted.\n");
    return false;
}

double StartingPressureRatio(double gamma) {
    return std::pow((gamma + 1.0) / 2.0, gamma / (gamma - 1.0));
}

// Throat pressure-ratio correction towards flow velocity = speed of sound.
double CorrectPressureRatio(double ratio, const EquilibriumState &t, double u2, double a2) {
    return ratio / (1.0 + (u2 - a2) / ((t.properties[PropIsentropic] + 1.0) * t.n *
                                       GasConstantKmol * t.Temperature()));
}

// Checks the exit condition and, for an area ratio, gives the first estimate of ln(pc/pe).
int ExitStart(int kind, double value, double pc, double lnRatio, double throatGamma, double &x) {
    if (kind < ExitSubsonicArea || kind > ExitPressure)
        return PerformanceFailed;
    if (kind == ExitPressure) {
        if (!(value > 0.0 && value < pc)) {
            std::printf("Exit pressure out of range ( >= chamber pressure )\n");
            return ExitOutOfRange;
        }
        x = std::log(pc / value);
        return PerformanceOk;
    }
    const double eps = value;
    if (!(eps > 1.0) || !std::isfinite(eps)) {
        std::printf("Aera ratio out of range ( < 1.0 )\n");
        return ExitOutOfRange;
    }
    const double lnEps = std::log(eps);
    if (kind == ExitSupersonicArea)
        x = eps < 2.0 ? lnRatio + std::sqrt(3.294 * eps * eps + 1.535 * lnEps)
                      : throatGamma + 1.4 * lnEps;
    else
        x = (eps < 1.09 ? 0.9 : 1.0) * lnRatio /
            (eps + 10.587 * lnEps * lnEps * lnEps + 9.454 * lnEps);
    return PerformanceOk;
}

// Newton step of ln(pc/pe) towards the wanted area ratio.
double NextExitEstimate(double x, double eps, double epsNow, double gamma, double u2, double a2) {
    return x + (std::log(eps) - std::log(epsNow)) * gamma * u2 / (u2 - a2);
}

void FillPerformance(EquilibriumState &t, EquilibriumState &e, double pc, double areaT,
                     double areaE) {
    const double cstar = areaT * pc;
    const double ispT = t.performance[PerfIsp], ispE = e.performance[PerfIsp];
    t.performance[PerfAreaRatio] = 1.0;
    t.performance[PerfAreaPerFlow] = areaT;
    t.performance[PerfCharVelocity] = cstar;
    t.performance[PerfThrustCoef] = ispT / cstar;
    t.performance[PerfVacuumIsp] = areaT * t.Pressure() + ispT;
    // Area ratio from the areas per unit flow, so that a change of molar mass between throat
    // and exit (shifting flow) counts.
    e.performance[PerfAreaRatio] = areaE / areaT;
    e.performance[PerfAreaPerFlow] = areaE;
    e.performance[PerfCharVelocity] = cstar;
    e.performance[PerfThrustCoef] = ispE / cstar;
    e.performance[PerfVacuumIsp] = areaE * e.Pressure() + ispE;
}

// How one flavour of expansion brings a station to a pressure at the chamber's entropy, and
// the words of its non-convergence messages.
struct Expansion {
    std::function<bool(EquilibriumState &, double)> solve;
    const char *throatMessage;
    const char *exitMessage;
};

// The throat, then the exit, of a set whose chamber is solved (frozen or shifting alike).
int Expand(StationSet &set, int exitKind, double exitValue, const Expansion &expansion) {
    EquilibriumState &c = set.chamber;
    EquilibriumState &t = set.throat;
    EquilibriumState &e = set.exit;
    const double pc = c.Pressure();
    const double Hc = c.properties[PropEnthalpy];

    t = c;
    double ratio = StartingPressureRatio(c.properties[PropIsentropic]);
    double at = 0.0;
    bool done = false;
    for (int pass = 0; pass < ThroatPasses && !done; ++pass) {
        if (!expansion.solve(t, pc / ratio))
            return PerformanceFailed;
        at = SoundSpeed(t);
        double u2 = VelocitySquared(Hc, t), a2 = at * at;
        ratio = CorrectPressureRatio(ratio, t, u2, a2);
        done = std::fabs((u2 - a2) / u2) <= ThroatTolerance;
    }
    if (!done)
        std::fprintf(stderr, expansion.throatMessage, ThroatPasses);
    t.properties[PropPressure] = pc / ratio;
    t.properties[PropSoundSpeed] = at;
    t.performance[PerfIsp] = at;
    const double areaT = AreaPerFlow(t, at);

    double x = 0.0;
    int start =
        ExitStart(exitKind, exitValue, pc, std::log(ratio), t.properties[PropIsentropic], x);
    if (start != PerformanceOk)
        return start;
    e = t; // the throat is nearer the exit than the chamber is: fewer passes
    if (exitKind != ExitPressure) {
        done = false;
        for (int pass = 0; pass < ExitPasses && !done; ++pass) {
            if (!expansion.solve(e, pc / std::exp(x)))
                return PerformanceFailed;
            double ae = SoundSpeed(e);
            double u2 = VelocitySquared(Hc, e);
            double epsNow = AreaPerFlow(e, std::sqrt(u2)) / areaT;
            double next =
                NextExitEstimate(x, exitValue, epsNow, e.properties[PropIsentropic], u2, ae * ae);
            done = std::fabs(next - x) <= ExitTolerance;
            x = next;
        }
        if (!done)
            std::fprintf(stderr, expansion.exitMessage, ExitPasses);
    }
    const double pe = exitKind == ExitPressure ? exitValue : pc / std::exp(x);
    if (!expansion.solve(e, pe))
        return PerformanceFailed;
    const double ue = std::sqrt(VelocitySquared(Hc, e));
    e.performance[PerfIsp] = ue;
    e.properties[PropSoundSpeed] = SoundSpeed(e); // the exit's own isentropic exponent
    FillPerformance(t, e, pc, areaT, AreaPerFlow(e, ue));
    return PerformanceOk;
}

} // namespace

double TemperatureFromEntropy(const EquilibriumState &s, double P, double entropy) {
    double T = s.Temperature();
    for (int pass = 0; pass < TemperaturePasses; ++pass) {
        double delta = (entropy - StateEntropyAt(s, P, T)) / StateSpecificHeatAt(s, T);
        T = std::exp(std::log(T) + delta);
        if (std::fabs(delta) < TemperatureTolerance)
            return T;
    }
    std::fprintf(stderr, "Temperature do not converge in %d iterations. Don't thrust results.\n",
                 TemperaturePasses);
    return T;
}

int FrozenPerformance(StationSet &set, int exitKind, double exitValue) {
    EquilibriumState &c = set.chamber;
    if (!ChamberReady(c))
        return PerformanceFailed;
    FrozenProperties(c);
    const double Sc = StateEntropy(c);
    Expansion frozen{[Sc](EquilibriumState &station, double P) {
                         double T = TemperatureFromEntropy(station, P, Sc);
                         station.properties[PropPressure] = P;
                         station.properties[PropTemperature] = T;
                         FrozenProperties(station);
                         return true;
                     },
                     "Throat pressure do not converge in %d iterations. Don't thrust results\n",
                     "Exit pressure do not converge in %d iterations. Don't thrust results\n"};
    return Expand(set, exitKind, exitValue, frozen);
}

int ShiftingPerformance(StationSet &set, int exitKind, double exitValue) {
    EquilibriumState &c = set.chamber;
    if (!ChamberReady(c))
        return PerformanceFailed;
    const double Sc = StateEntropy(c);
    Expansion shifting{[Sc](EquilibriumState &station, double P) {
                           station.properties[PropPressure] = P;
                           station.entropyTarget = Sc;
                           if (Equilibrium(station, ProblemSP, true) == 0)
                               return true;
                           std::printf("No equilibrium, performance evaluation aborted.\n");
                           return false;
                       },
                       "Throat pressure do not converge in %d iterations. Don't thrust results.\n",
                       "Exit pressure do not converge in %d iteration. Don't thrust results.\n"};
    return Expand(set, exitKind, exitValue, shifting);
}

} // namespace tarvo
