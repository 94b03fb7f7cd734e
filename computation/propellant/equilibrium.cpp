#include "computation/propellant/equilibrium.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "computation/propellant/propellant_data.h"
#include "computation/propellant/thermo_functions.h"

namespace tarvo {

namespace {

constexpr int MaxPasses = 100;
// Restarts after a change of the condensed set or a repair; bounds a set that keeps cycling.
constexpr int MaxRestarts = 60;
constexpr double TraceLimit = -18.420681; // ln 1e-8: a gas fraction below it counts as 0
constexpr double TraceTarget = 9.2103404; // -ln 1e-4
constexpr double ConvergenceLimit = 5e-6;
constexpr double TemperatureLimit = 1e-4;

// Atoms of an element in a species: the coefficient of its first pair with that element.
int AtomsOf(const thermo_t &t, int element) {
    for (int k = 0; k < 5; ++k)
        if (t.coef[k] != 0 && t.element[k] == element)
            return t.coef[k];
    return 0;
}

int FailEquilibrium() {
    std::printf("\n");
    std::printf("Problem computing equilibrium...aborted.\n");
    std::printf("Don't thrust results.\n");
    return -1;
}

// b0: atoms of each listed element per gram of the composition.
void ElementTargets(const EquilibriumState &s, double *b0) {
    double mass = CompositionMass(s);
    for (int i = 0; i < s.elementCount; ++i) {
        double atoms = 0.0;
        for (int c = 0; c < s.compositionCount; ++c) {
            const propellant_t &p = propellant_list[s.composition[c].ingredient];
            for (int k = 0; k < 6; ++k)
                if (p.coef[k] != 0 && p.element[k] == s.elements[i])
                    atoms += p.coef[k] * s.composition[c].moles;
        }
        b0[i] = atoms / mass;
    }
}

// The listed elements of one gas product with their atoms: a species holds at most five
// elements, so the passes walk these instead of a column of the element-by-product table.
struct GasAtoms {
    int count;
    int element[5]; // index into the listed elements
    int atoms[5];
};

// Per-pass values of the products at the state's T and P, and the gases' atom lists of the
// current solve.
struct ProductValues {
    double H[MaxProducts], C[MaxProducts], S[MaxProducts], mu[MaxProducts];
    double Hk[MaxProducts], Ck[MaxProducts], Sk[MaxProducts], muk[MaxProducts];
    int ak[MaxElements][MaxProducts]; // atoms of listed element i in active condensed k
    GasAtoms gasAtoms[MaxProducts];
    // The gases a pass works on: all of them, or while trace gases rest only those with moles.
    int live[MaxProducts];
    int liveCount;
    bool traceResting;
};

void ListGasAtoms(const EquilibriumState &s, ProductValues &v) {
    for (int j = 0; j < s.gasCount; ++j) {
        GasAtoms &g = v.gasAtoms[j];
        g.count = 0;
        for (int i = 0; i < s.elementCount && g.count < 5; ++i)
            if (s.atoms[i][j] != 0) {
                g.element[g.count] = i;
                g.atoms[g.count++] = s.atoms[i][j];
            }
    }
}

// Sum over the gas products of a_ij a_mj n_j, for every pair of listed elements i, m.
void ElementProducts(const EquilibriumState &s, const ProductValues &v,
                     double out[MaxElements][MaxElements]) {
    const int ne = s.elementCount;
    for (int i = 0; i < ne; ++i)
        for (int m = 0; m < ne; ++m)
            out[i][m] = 0.0;
    for (int j = 0; j < s.gasCount; ++j) {
        const double nj = s.gasMoles[j].n;
        if (nj == 0.0)
            continue;
        const GasAtoms &g = v.gasAtoms[j];
        for (int p = 0; p < g.count; ++p)
            for (int q = 0; q < g.count; ++q)
                out[g.element[p]][g.element[q]] += g.atoms[p] * g.atoms[q] * nj;
    }
}

// A gas below the trace limit has no moles and no part in the Newton system; while trace gases
// rest, a pass neither evaluates nor moves it. They are looked at again once the iteration has
// converged (TraceGasReturns).
void EvaluateProducts(const EquilibriumState &s, ProductValues &v) {
    const TemperaturePowers T(static_cast<float>(s.Temperature()));
    float P = static_cast<float>(s.Pressure());
    double lnP = std::log(1.01325 * P);
    v.liveCount = 0;
    for (int j = 0; j < s.gasCount; ++j)
        if (!v.traceResting || s.gasMoles[j].n != 0.0)
            v.live[v.liveCount++] = j;
    for (int l = 0; l < v.liveCount; ++l) {
        const int j = v.live[l];
        SpeciesValues f = SpeciesFunctions(s.gas[j], T);
        double lnFraction = s.gasMoles[j].ln_n - s.ln_n;
        v.H[j] = f.h;
        v.C[j] = f.cp;
        v.S[j] = f.s - lnFraction - lnP;
        v.mu[j] = f.h - f.s + lnP + lnFraction;
    }
    for (int k = 0; k < s.activeCount; ++k) {
        SpeciesValues f = SpeciesFunctions(s.condensed[k], T);
        v.Hk[k] = f.h;
        v.Ck[k] = f.cp;
        v.Sk[k] = f.s;
        v.muk[k] = f.h - f.s;
        for (int i = 0; i < s.elementCount; ++i)
            v.ak[i][k] = AtomsOf(thermo_list[s.condensed[k]], s.elements[i]);
    }
}

// Moves active condensed species with moles <= 0 behind the active part. True when any moved.
bool RemoveCondensed(EquilibriumState &s) {
    bool removed = false;
    for (int i = 0; i < s.activeCount; ++i) {
        if (s.condensedMoles[i] > 0.0)
            continue;
        int16_t species = s.condensed[i];
        double moles = s.condensedMoles[i];
        for (int m = i; m + 1 < s.activeCount; ++m) {
            s.condensed[m] = s.condensed[m + 1];
            s.condensedMoles[m] = s.condensedMoles[m + 1];
        }
        s.condensed[s.activeCount - 1] = species;
        s.condensedMoles[s.activeCount - 1] = moles;
        --s.activeCount;
        removed = true;
    }
    return removed;
}

// True when two species have the same atoms of every listed element.
bool SameFormula(const EquilibriumState &s, int a, int b) {
    for (int i = 0; i < s.elementCount; ++i)
        if (AtomsOf(thermo_list[a], s.elements[i]) != AtomsOf(thermo_list[b], s.elements[i]))
            return false;
    return true;
}

// An active condensed phase whose data no longer holds T gives its moles to the phase of the
// same substance that holds T (ice to water, a solid to its melt). True when any changed.
bool ChangePhases(EquilibriumState &s) {
    const float T = static_cast<float>(s.Temperature());
    bool changed = false;
    for (int k = 0; k < s.activeCount; ++k) {
        if (InRange(s.condensed[k], T))
            continue;
        for (int c = s.activeCount; c < s.condensedCount; ++c) {
            if (!InRange(s.condensed[c], T) || !SameFormula(s, s.condensed[k], s.condensed[c]))
                continue;
            std::swap(s.condensed[k], s.condensed[c]);
            std::swap(s.condensedMoles[k], s.condensedMoles[c]);
            changed = true;
            break;
        }
    }
    return changed;
}

// Activates the candidate condensed species that lowers the Gibbs energy most. True when one
// became active.
bool IncludeCondensed(EquilibriumState &s, const double *pi) {
    float T = static_cast<float>(s.Temperature());
    int best = -1;
    double bestValue = 0.0;
    for (int k = s.activeCount; k < s.condensedCount; ++k) {
        const int species = s.condensed[k];
        if (!InRange(species, T))
            continue;
        double value = GibbsEnergy(species, T);
        for (int i = 0; i < s.elementCount; ++i)
            value -= AtomsOf(thermo_list[species], s.elements[i]) * pi[i];
        if (value < bestValue) {
            bestValue = value;
            best = k;
        }
    }
    if (best < 0)
        return false;
    int first = s.activeCount;
    std::swap(s.condensed[first], s.condensed[best]);
    std::swap(s.condensedMoles[first], s.condensedMoles[best]);
    ++s.activeCount;
    return true;
}

// Sums over the gas products (n_j weighted) that the Newton and derivative systems are made of.
struct GasSums {
    double N = 0, NH = 0, NMu = 0, NC = 0, NH2 = 0, NHMu = 0, NS = 0, NSH = 0, NSMu = 0;
    double aN[MaxElements] = {}, aNH[MaxElements] = {}, aNMu[MaxElements] = {},
           aNS[MaxElements] = {};
};

GasSums SumGases(const EquilibriumState &s, const ProductValues &v) {
    GasSums g;
    for (int j = 0; j < s.gasCount; ++j) {
        const double nj = s.gasMoles[j].n;
        if (nj == 0.0)
            continue;
        g.N += nj;
        g.NH += nj * v.H[j];
        g.NMu += nj * v.mu[j];
        g.NC += nj * v.C[j];
        g.NH2 += nj * v.H[j] * v.H[j];
        g.NHMu += nj * v.H[j] * v.mu[j];
        g.NS += nj * v.S[j];
        g.NSH += nj * v.S[j] * v.H[j];
        g.NSMu += nj * v.S[j] * v.mu[j];
        const GasAtoms &atoms = v.gasAtoms[j];
        for (int p = 0; p < atoms.count; ++p) {
            const int i = atoms.element[p], a = atoms.atoms[p];
            g.aN[i] += a * nj;
            g.aNH[i] += a * nj * v.H[j];
            g.aNMu[i] += a * nj * v.mu[j];
            g.aNS[i] += a * nj * v.S[j];
        }
    }
    return g;
}

// Fills the properties block and the equilibrium derivatives of a converged state.
void ComputeProperties(EquilibriumState &s, ProductValues &v) {
    EvaluateProducts(s, v);
    const int ne = s.elementCount, nc = s.activeCount, N = ne + nc + 1;
    const double T = s.Temperature();

    const GasSums g = SumGases(s, v);
    const double sumNH = g.NH, sumNH2 = g.NH2, sumN = g.N;
    const double *aN = g.aN;
    const double *aNH = g.aNH;
    double sumNC = g.NC;
    for (int k = 0; k < nc; ++k)
        sumNC += s.condensedMoles[k] * v.Ck[k];

    // Left-hand side shared by both derivative systems.
    std::vector<double> lhs(static_cast<size_t>(N) * (N + 1), 0.0);
    auto at = [&](std::vector<double> &m, int r, int c) -> double & {
        return m[static_cast<size_t>(r) * (N + 1) + c];
    };
    double products[MaxElements][MaxElements];
    ElementProducts(s, v, products);
    for (int i = 0; i < ne; ++i) {
        for (int m = 0; m < ne; ++m)
            at(lhs, i, m) = products[i][m];
        for (int k = 0; k < nc; ++k)
            at(lhs, i, ne + k) = v.ak[i][k];
        at(lhs, i, ne + nc) = aN[i];
    }
    for (int k = 0; k < nc; ++k)
        for (int m = 0; m < ne; ++m)
            at(lhs, ne + k, m) = v.ak[m][k];
    for (int m = 0; m < ne; ++m)
        at(lhs, ne + nc, m) = aN[m];

    std::vector<double> x(N);
    std::vector<double> temperature = lhs;
    for (int i = 0; i < ne; ++i)
        at(temperature, i, N) = -aNH[i];
    for (int k = 0; k < nc; ++k)
        at(temperature, ne + k, N) = -v.Hk[k];
    at(temperature, ne + nc, N) = -sumNH;
    double &cp = s.properties[PropCp];
    double &dlnVdlnT = s.properties[PropDlnVdlnT];
    double &dlnVdlnP = s.properties[PropDlnVdlnP];
    if (SolveLinear(temperature.data(), x.data(), N) == 0) {
        double cpR = sumNC + sumNH2 + sumNH * x[ne + nc];
        for (int i = 0; i < ne; ++i)
            cpR += x[i] * aNH[i];
        for (int k = 0; k < nc; ++k)
            cpR += v.Hk[k] * x[ne + k];
        cp = GasConstant * cpR;
        dlnVdlnT = 1.0 + x[ne + nc];
    } else {
        // No equilibrium derivative (the state sits on a phase change): the frozen value, so
        // that no undefined number reaches the results.
        std::printf("The matrix is singular.\n");
        cp = GasConstant * sumNC;
        dlnVdlnT = 1.0;
    }

    std::vector<double> pressure = lhs;
    for (int i = 0; i < ne; ++i)
        at(pressure, i, N) = aN[i];
    at(pressure, ne + nc, N) = sumN;
    if (SolveLinear(pressure.data(), x.data(), N) == 0) {
        dlnVdlnP = x[ne + nc] - 1.0;
    } else {
        std::printf("The matrix is singular.\n");
        dlnVdlnP = -1.0;
    }

    // The state's enthalpy and entropy sums, from the values just evaluated.
    double h = sumNH, entropy = 0.0;
    for (int j = 0; j < s.gasCount; ++j)
        if (s.gasMoles[j].n != 0.0)
            entropy += s.gasMoles[j].n * v.S[j];
    for (int k = 0; k < nc; ++k) {
        h += s.condensedMoles[k] * v.Hk[k];
        entropy += s.condensedMoles[k] * v.Sk[k];
    }
    s.properties[PropEnthalpy] = h * GasConstant * T;
    s.properties[PropInternalEnergy] = (h - s.n) * GasConstant * T;
    s.properties[PropGibbs] = (h - entropy) * GasConstant * T;
    s.properties[PropEntropy] = entropy * GasConstant;
    s.properties[PropMolarMass] = StateMolarMass(s);
    double cv = cp + s.n * GasConstant * dlnVdlnT * dlnVdlnT / dlnVdlnP;
    s.properties[PropCv] = cv;
    s.properties[PropIsentropic] = -(cp / cv) / dlnVdlnP;
    s.properties[PropSoundSpeed] =
        std::sqrt(s.n * s.properties[PropIsentropic] * T * GasConstantKmol);
}

// A solution outside the temperatures of every gas product's data is an extrapolation of the
// polynomials, not a result (it happens when the energy balance needs condensed products that
// never came into range).
bool WithinGasData(const EquilibriumState &s) {
    const float T = static_cast<float>(s.Temperature());
    if (!std::isfinite(T))
        return false;
    for (int j = 0; j < s.gasCount; ++j)
        if (InRange(s.gas[j], T))
            return true;
    return false;
}

// After a singular Newton system: drops condensed species without moles or, once, re-seeds the
// gases that fell to zero. False when neither is left to try.
bool RepairSingular(EquilibriumState &s, bool &repaired) {
    std::printf("The matrix is singular, removing excess condensed.\n");
    if (RemoveCondensed(s)) {
        repaired = false;
        return true;
    }
    if (!repaired) {
        std::fprintf(stderr, "None remove. Try reinserting remove gaz\n");
        for (int j = 0; j < s.gasCount; ++j)
            if (s.gasMoles[j].n == 0.0) {
                s.gasMoles[j].n = 1e-6;
                s.gasMoles[j].ln_n = std::log(1e-6);
            }
        repaired = true;
        return true;
    }
    std::fprintf(stderr, "ERROR: No convergence, don't trust results\n");
    return false;
}

// The Newton system of one pass (unknowns: pi_i, dn_k, dln n and, for HP and SP, dln T).
void BuildNewtonSystem(const EquilibriumState &s, const ProductValues &v, int problem,
                       const double *b0, double compositionEnthalpy, std::vector<double> &matrix) {
    const bool energy = problem != ProblemTP;
    const int ne = s.elementCount, nc = s.activeCount, N = ne + nc + (energy ? 2 : 1);
    const int mr = ne + nc; // moles row and dln n column
    const int er = mr + 1;  // energy or entropy row and dln T column
    const double T = s.Temperature();
    matrix.assign(static_cast<size_t>(N) * (N + 1), 0.0);
    auto at = [&](int r, int c) -> double & {
        return matrix[static_cast<size_t>(r) * (N + 1) + c];
    };

    const GasSums g = SumGases(s, v);
    const double sumNH = g.NH, sumNMu = g.NMu, sumNH2 = g.NH2, sumNHMu = g.NHMu;
    const double sumNS = g.NS, sumNSH = g.NSH, sumNSMu = g.NSMu;
    const double *aN = g.aN;
    const double *aNH = g.aNH;
    const double *aNMu = g.aNMu;
    const double *aNS = g.aNS;
    double sumNC = g.NC;
    double condensedH = 0.0, condensedS = 0.0;
    for (int k = 0; k < nc; ++k) {
        sumNC += s.condensedMoles[k] * v.Ck[k];
        condensedH += s.condensedMoles[k] * v.Hk[k];
        condensedS += s.condensedMoles[k] * v.Sk[k];
    }

    double products[MaxElements][MaxElements];
    ElementProducts(s, v, products);
    for (int i = 0; i < ne; ++i) {
        for (int m = 0; m < ne; ++m)
            at(i, m) = products[i][m];
        double b = aN[i];
        for (int k = 0; k < nc; ++k) {
            at(i, ne + k) = v.ak[i][k];
            b += v.ak[i][k] * s.condensedMoles[k];
        }
        at(i, mr) = aN[i];
        if (energy)
            at(i, er) = aNH[i];
        at(i, N) = b0[i] - b + aNMu[i];
    }
    for (int k = 0; k < nc; ++k) {
        for (int m = 0; m < ne; ++m)
            at(ne + k, m) = v.ak[m][k];
        if (energy)
            at(ne + k, er) = v.Hk[k];
        at(ne + k, N) = v.muk[k];
    }
    for (int m = 0; m < ne; ++m)
        at(mr, m) = aN[m];
    at(mr, mr) = s.sum_n - s.n;
    if (energy)
        at(mr, er) = sumNH;
    at(mr, N) = s.n - s.sum_n + sumNMu;
    if (problem == ProblemHP) {
        for (int m = 0; m < ne; ++m)
            at(er, m) = aNH[m];
        for (int k = 0; k < nc; ++k)
            at(er, ne + k) = v.Hk[k];
        at(er, mr) = sumNH;
        at(er, er) = sumNC + sumNH2;
        double H = sumNH + condensedH;
        at(er, N) = compositionEnthalpy / (GasConstant * T) - H + sumNHMu;
    } else if (problem == ProblemSP) {
        for (int m = 0; m < ne; ++m)
            at(er, m) = aNS[m];
        for (int k = 0; k < nc; ++k)
            at(er, ne + k) = v.Sk[k];
        at(er, mr) = sumNS;
        at(er, er) = sumNC + sumNSH;
        double S = sumNS + condensedS;
        at(er, N) = s.entropyTarget - S + s.n - s.sum_n + sumNSMu;
    }
}

// Applies the damped correction of a solved Newton system; true when the iteration has
// converged.
bool ApplyCorrection(EquilibriumState &s, const ProductValues &v, const double *x, bool energy) {
    const int ne = s.elementCount, nc = s.activeCount;
    const int mr = ne + nc, er = mr + 1;
    const double T = s.Temperature();
    const double *pi = x;
    const double dlnn = x[mr];
    const double dlnT = energy ? x[er] : 0.0;
    double h = 5.0 * std::max(std::fabs(dlnT), std::fabs(dlnn));
    double lambda2 = 1.0;
    for (int l = 0; l < v.liveCount; ++l) {
        const int j = v.live[l];
        double d = dlnn + v.H[j] * dlnT - v.mu[j];
        const GasAtoms &atoms = v.gasAtoms[j];
        for (int p = 0; p < atoms.count; ++p)
            d += atoms.atoms[p] * pi[atoms.element[p]];
        s.gasMoles[j].dln_n = d;
        if (d <= 0.0)
            continue;
        double relative = s.gasMoles[j].ln_n - s.ln_n;
        if (relative <= TraceLimit) {
            double denominator = d - dlnn;
            if (denominator != 0.0)
                lambda2 = std::min(lambda2, std::fabs((-relative - TraceTarget) / denominator));
        } else {
            h = std::max(h, d);
        }
    }
    double lambda = std::min(1.0, lambda2);
    if (h > 0.0)
        lambda = std::min(lambda, 2.0 / h);

    double sum = 0.0;
    for (int l = 0; l < v.liveCount; ++l) {
        EquilibriumState::GasMoles &g = s.gasMoles[v.live[l]];
        g.ln_n += lambda * g.dln_n;
        if (g.ln_n - s.ln_n <= TraceLimit) {
            g.n = 0.0;
        } else {
            g.n = std::exp(g.ln_n);
            sum += g.n;
        }
    }
    s.sum_n = sum;
    for (int k = 0; k < nc; ++k)
        s.condensedMoles[k] += lambda * x[ne + k];
    if (energy)
        s.properties[PropTemperature] = std::exp(std::log(T) + lambda * dlnT);
    s.ln_n += lambda * dlnn;
    s.n = std::exp(s.ln_n);
    s.dln_n = dlnn;
    s.dln_T = dlnT;

    bool converged =
        std::fabs(dlnT) <= TemperatureLimit && s.n * std::fabs(dlnn) / sum <= ConvergenceLimit;
    for (int l = 0; l < v.liveCount && converged; ++l) {
        const EquilibriumState::GasMoles &g = s.gasMoles[v.live[l]];
        converged = g.n * std::fabs(g.dln_n) / sum <= ConvergenceLimit;
    }
    for (int k = 0; k < nc && converged; ++k)
        converged = std::fabs(x[ne + k]) / sum <= ConvergenceLimit;

    return converged;
}

// The resting gases brought to where the element potentials found put them, as the passes
// would have moved them (their log moles after a full step do not depend on where they rested:
// ln n + dln n + H dln T - (h - s) - ln(1.01325 P) + sum a pi), at most at the fraction a trace
// gas may reach in one pass. The number that rose above the trace limit and take part again.
int ReturnTraceGases(EquilibriumState &s, const double *pi, double dlnn, double dlnT) {
    const TemperaturePowers T(static_cast<float>(s.Temperature()));
    const double lnP = std::log(1.01325 * static_cast<float>(s.Pressure()));
    int returned = 0;
    for (int j = 0; j < s.gasCount; ++j) {
        EquilibriumState::GasMoles &g = s.gasMoles[j];
        if (g.n != 0.0)
            continue;
        const SpeciesValues f = SpeciesFunctions(s.gas[j], T);
        double relative = dlnn + f.h * dlnT - (f.h - f.s) - lnP;
        for (int i = 0; i < s.elementCount; ++i)
            relative += s.atoms[i][j] * pi[i];
        if (!std::isfinite(relative))
            continue;
        g.ln_n = s.ln_n + std::min(relative, -TraceTarget);
        g.dln_n = 0.0;
        if (relative > TraceLimit) {
            g.n = std::exp(g.ln_n);
            s.sum_n += g.n;
            ++returned;
        }
    }
    return returned;
}

} // namespace

int ListElements(EquilibriumState &s) {
    s.elementCount = 0;
    s.elementsListed = false;
    for (int c = 0; c < s.compositionCount; ++c) {
        const propellant_t &p = propellant_list[s.composition[c].ingredient];
        for (int k = 0; k < 6; ++k) {
            if (p.coef[k] == 0)
                continue;
            int element = p.element[k];
            if (std::find(s.elements, s.elements + s.elementCount, element) !=
                s.elements + s.elementCount)
                continue;
            if (s.elementCount == MaxElements) {
                std::fprintf(stderr, "Maximum of %d elements. Abort.\n", MaxElements);
                return -1;
            }
            s.elements[s.elementCount++] = static_cast<int16_t>(element);
        }
    }
    s.elementsListed = true;
    return 0;
}

int ListProducts(EquilibriumState &s) {
    s.gasCount = 0;
    s.condensedCount = 0;
    s.activeCount = 0;
    s.productsListed = false;
    // A table of the listed element codes: the scan below visits every species of the data.
    bool listed[ElementCount] = {};
    for (int i = 0; i < s.elementCount; ++i)
        if (s.elements[i] >= 0 && s.elements[i] < ElementCount)
            listed[s.elements[i]] = true;
    const size_t speciesCount = std::min(thermo_list.size(), thermo_usable.size());
    for (size_t sp = 0; sp < speciesCount; ++sp) {
        if (!thermo_usable[sp])
            continue;
        const thermo_t &t = thermo_list[sp];
        bool known = true;
        for (int k = 0; k < 5 && known; ++k)
            if (t.coef[k] != 0)
                known = t.element[k] >= 0 && t.element[k] < ElementCount && listed[t.element[k]];
        if (!known)
            continue;
        int16_t &count = t.state == 0 ? s.gasCount : s.condensedCount;
        if (count == MaxProducts) {
            std::fprintf(stderr, "Error: Maximum of %d differents product reach.\n", MaxProducts);
            std::fprintf(stderr, "       Change MAX_PRODUCT and recompile!\n");
            return -1;
        }
        (t.state == 0 ? s.gas : s.condensed)[count++] = static_cast<int16_t>(sp);
    }
    s.n = 0.1;
    s.ln_n = std::log(0.1);
    s.sum_n = 0.1;
    for (int j = 0; j < s.gasCount; ++j) {
        s.gasMoles[j].n = 0.1 / s.gasCount;
        s.gasMoles[j].ln_n = std::log(s.gasMoles[j].n);
        s.gasMoles[j].dln_n = 0.0;
    }
    for (int k = 0; k < s.condensedCount; ++k)
        s.condensedMoles[k] = 0.0;
    s.productsListed = true;
    return 0;
}

int SolveLinear(double *matrix, double *solution, int n) {
    const int w = n + 1;
    auto a = [&](int r, int c) -> double & { return matrix[static_cast<size_t>(r) * w + c]; };
    // LU elimination with row interchanges on the augmented matrix. Without them an element
    // whose gas products have all dropped to trace amounts leaves a zero on the diagonal of a
    // system that is still regular.
    for (int c = 0; c < n; ++c) {
        int pivot = c;
        for (int r = c + 1; r < n; ++r)
            if (std::fabs(a(r, c)) > std::fabs(a(pivot, c)))
                pivot = r;
        if (a(pivot, c) == 0.0) {
            std::fprintf(stderr, "%s No unique solution exist.\n", "[LIBNUM]:");
            return -1;
        }
        if (pivot != c)
            for (int k = c; k <= n; ++k)
                std::swap(a(c, k), a(pivot, k));
        for (int r = c + 1; r < n; ++r) {
            double factor = a(r, c) / a(c, c);
            if (factor == 0.0)
                continue;
            for (int k = c + 1; k <= n; ++k)
                a(r, k) -= factor * a(c, k);
            a(r, c) = 0.0;
        }
    }
    for (int r = n - 1; r >= 0; --r) {
        double sum = a(r, n);
        for (int k = r + 1; k < n; ++k)
            sum -= a(r, k) * solution[k];
        solution[r] = sum / a(r, r);
    }
    return 0;
}

namespace {

// A solve with the trace gases resting gave up: the caller solves again from the start with
// every gas moving.
constexpr int SolveAgain = 1;

// The iteration of Equilibrium. With resting, the trace gases rest while a gas mixture settles;
// anything beyond that plain case (a change of the condensed set, a singular system, a slow or
// doubtful convergence) answers SolveAgain, so that such solves take the full path from the
// same start.
int Solve(EquilibriumState &s, int problem, bool keepTemperature, bool resting) {
    const bool energy = problem != ProblemTP;
    const double T = s.Temperature();
    if (energy && !(keepTemperature && s.solved && std::isfinite(T) && T > 0.0))
        s.properties[PropTemperature] = 3800.0;
    const int extra = energy ? 2 : 1;

    if (!s.elementsListed && ListElements(s) < 0)
        return FailEquilibrium();
    if (!s.productsListed && ListProducts(s) < 0)
        return -1;
    const double mass = CompositionMass(s);
    if (!(mass > 0.0) || !std::isfinite(mass) || s.elementCount == 0)
        return FailEquilibrium();

    const int ne = s.elementCount;
    for (int i = 0; i < ne; ++i)
        for (int j = 0; j < s.gasCount; ++j)
            s.atoms[i][j] = static_cast<int16_t>(AtomsOf(thermo_list[s.gas[j]], s.elements[i]));
    if (!s.solved) {
        s.activeCount = 0;
        s.n = 0.1;
        s.ln_n = std::log(0.1);
    }

    double b0[MaxElements];
    ElementTargets(s, b0);
    const double compositionEnthalpy = CompositionEnthalpy(s); // J/g

    float lowestGasTemperature = 0.0f;
    for (int j = 0; j < s.gasCount; ++j) {
        const thermo_t &t = thermo_list[s.gas[j]];
        if (j == 0 || t.range[0][0] < lowestGasTemperature)
            lowestGasTemperature = t.range[0][0];
    }

    // Scratch of every solve on this thread (tens of kilobytes: not allocated per call).
    thread_local std::unique_ptr<ProductValues> values =
        std::make_unique_for_overwrite<ProductValues>();
    ProductValues &v = *values;
    ListGasAtoms(s, v);
    v.traceResting = resting;
    std::vector<double> matrix, x;
    double pi[MaxElements] = {};
    int pass = 0, restarts = 0;
    bool repaired = false; // zero gases were re-seeded since the last removal or convergence
    bool failed = false;
    // A new first pass after a change of the condensed set or a repair.
    auto restart = [&] {
        pass = 0;
        return ++restarts <= MaxRestarts;
    };

    while (!failed) {
        const int N = ne + s.activeCount + extra;
        EvaluateProducts(s, v);

        BuildNewtonSystem(s, v, problem, b0, compositionEnthalpy, matrix);
        x.assign(N, 0.0);
        if (SolveLinear(matrix.data(), x.data(), N) < 0) {
            if (resting)
                return SolveAgain;
            failed = !RepairSingular(s, repaired) || !restart();
            continue;
        }

        for (int i = 0; i < ne; ++i)
            pi[i] = x[i];
        bool converged = ApplyCorrection(s, v, x.data(), energy);
        if (converged && resting &&
            ReturnTraceGases(s, pi, x[ne + s.activeCount],
                             energy ? x[ne + s.activeCount + 1] : 0.0) > 0)
            converged = false; // the gases that came back take part from the next pass
        if (energy && s.Temperature() < lowestGasTemperature) {
            // The energy balance is running below every gas datum, as it does when the
            // products must condense to release their heat: hold T at the data and let the
            // condensed species that the element potentials favour there take part.
            s.properties[PropTemperature] = lowestGasTemperature;
            if (IncludeCondensed(s, pi)) {
                if (resting)
                    return SolveAgain;
                failed = !restart();
                continue;
            }
        }

        if (converged) {
            repaired = false;
            bool changed = ChangePhases(s);
            if (!changed)
                changed = RemoveCondensed(s);
            if (!changed)
                changed = IncludeCondensed(s, pi);
            if (!changed)
                break;
            if (resting)
                return SolveAgain;
            failed = !restart();
            continue;
        }
        if (++pass >= MaxPasses) {
            if (resting)
                return SolveAgain;
            std::printf("\n");
            std::printf("Maximum number of %d iterations attain\n", MaxPasses);
            std::printf("Don't thrust results.\n");
            return -1;
        }
    }
    if (resting && !WithinGasData(s))
        return SolveAgain;
    if (failed || !WithinGasData(s))
        return FailEquilibrium();

    s.solved = true;
    ComputeProperties(s, v);
    return 0;
}

} // namespace

namespace {

// What a solve changes of a listed state, so that a second solve can start where the first did.
struct SolveStart {
    EquilibriumState::GasMoles gasMoles[MaxProducts];
    int16_t condensed[MaxProducts];
    double condensedMoles[MaxProducts];
    int16_t activeCount;
    double n, ln_n, sum_n, dln_n, dln_T;
    double properties[PropertyCount];
    bool solved;

    void Keep(const EquilibriumState &s) {
        std::copy_n(s.gasMoles, s.gasCount, gasMoles);
        std::copy_n(s.condensed, s.condensedCount, condensed);
        std::copy_n(s.condensedMoles, s.condensedCount, condensedMoles);
        activeCount = s.activeCount;
        n = s.n, ln_n = s.ln_n, sum_n = s.sum_n, dln_n = s.dln_n, dln_T = s.dln_T;
        std::copy_n(s.properties, PropertyCount, properties);
        solved = s.solved;
    }
    void Restore(EquilibriumState &s) const {
        std::copy_n(gasMoles, s.gasCount, s.gasMoles);
        std::copy_n(condensed, s.condensedCount, s.condensed);
        std::copy_n(condensedMoles, s.condensedCount, s.condensedMoles);
        s.activeCount = activeCount;
        s.n = n, s.ln_n = ln_n, s.sum_n = sum_n, s.dln_n = dln_n, s.dln_T = dln_T;
        std::copy_n(properties, PropertyCount, s.properties);
        s.solved = solved;
    }
};

} // namespace

int Equilibrium(EquilibriumState &s, int problem, bool keepTemperature) {
    if (problem < ProblemTP || problem > ProblemSP)
        return FailEquilibrium();
    if (!s.elementsListed && ListElements(s) < 0)
        return FailEquilibrium();
    if (!s.productsListed && ListProducts(s) < 0)
        return -1;
    thread_local std::unique_ptr<SolveStart> start = std::make_unique_for_overwrite<SolveStart>();
    start->Keep(s);
    const int result = Solve(s, problem, keepTemperature, true);
    if (result != SolveAgain)
        return result;
    start->Restore(s);
    return Solve(s, problem, keepTemperature, false);
}

double ElementBalanceError(const EquilibriumState &s) {
    double b0[MaxElements];
    ElementTargets(s, b0);
    double largest = 0.0, error = 0.0;
    for (int i = 0; i < s.elementCount; ++i) {
        double b = 0.0;
        for (int j = 0; j < s.gasCount; ++j)
            b += AtomsOf(thermo_list[s.gas[j]], s.elements[i]) * s.gasMoles[j].n;
        for (int k = 0; k < s.activeCount; ++k)
            b += AtomsOf(thermo_list[s.condensed[k]], s.elements[i]) * s.condensedMoles[k];
        largest = std::max(largest, b0[i]);
        error = std::max(error, std::fabs(b - b0[i]));
    }
    return largest > 0.0 ? error / largest : error;
}

} // namespace tarvo
