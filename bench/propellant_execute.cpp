// One shifting-equilibrium rocket problem (LO2/RP-1 72:28, 70 atm) through ExecuteCP against
// RocketCEA's call for exactly the same problem (NASA CEA behind Python, run by Debian's
// python3 when the rocketcea package is installed): once with the area ratio 10.18, once with
// the exit pressure 1 atm (pc/pe = 70). Both sides report wall time per call; RocketCEA's is
// timed inside its own process, so its CPU is not in this process's CPU column. The pairs are
// registered in alternating rounds so that a load change on the machine hits both sides.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "computation/propellant/problem.h"
#include "computation/propellant/propellant_data.h"

namespace {

using tarvo::CPProblem;

constexpr double ChamberAtm = 70.0;
constexpr double AreaRatio = 10.18;
constexpr double ExitAtm = 1.0;
constexpr int Rounds = 3;

CPProblem LoxRp1Problem(int exitKind, double exitValue) {
    CPProblem p{};
    p.ProblemType = 3;
    p.ExitKind = exitKind;
    p.ExitValue = exitValue;
    p.ChamberPressure = ChamberAtm;
    p.ComponentCount = 2;
    p.Components[0] = {72.0, CodeCP("OXYGEN (LIQUID)"), 0};
    p.Components[1] = {28.0, CodeCP("RP-1"), 0};
    return p;
}

bool LoadData() {
    static const bool loaded = InitCP(TARVO_PROGRAM_DIR "/Propellants/Propellant.dat",
                                      TARVO_PROGRAM_DIR "/Propellants/Thermo.dat") > 0;
    return loaded;
}

void ExecuteCPShifting(benchmark::State &state, int exitKind, double exitValue) {
    if (!LoadData()) {
        state.SkipWithError("propellant data not found");
        return;
    }
    for (auto _ : state) {
        CPProblem p = LoxRp1Problem(exitKind, exitValue);
        ExecuteCP(&p);
        benchmark::DoNotOptimize(p.ExitPerformance[5]);
        if (p.Status != tarvo::CPSolved)
            state.SkipWithError("problem not solved");
    }
}

// The cards carry this program's ingredient figures (O2; C100H194 with its enthalpy). Each call
// moves the chamber pressure by a trace so that RocketCEA's result cache is not hit.
std::string RocketCeaScript(const std::string &call) {
    return R"(
import timeit
from rocketcea.cea_obj import CEA_Obj, add_new_fuel, add_new_oxidizer
add_new_oxidizer('XO', ' oxid XO O 2 wt%=100. h,cal=-3100.68 t(k)=298.15 ')
add_new_fuel('XF', ' fuel XF C 100 H 194 wt%=100. h,cal=-543281.4 t(k)=298.15 ')
cea = CEA_Obj(oxName='XO', fuelName='XF')
pc = 70.0 * 14.6959
count = [0]
def call():
    count[0] += 1
    )" + call +
           R"(
call()
n = 300
print(timeit.timeit(call, number=n) / n)
)";
}

void RocketCeaShifting(benchmark::State &state, const std::string &call) {
    std::string command = "/usr/bin/python3 -c \"" + RocketCeaScript(call) + "\" 2>/dev/null";
    double seconds = -1.0;
    if (FILE *pipe = popen(command.c_str(), "r")) {
        if (std::fscanf(pipe, "%lf", &seconds) != 1)
            seconds = -1.0;
        pclose(pipe);
    }
    if (seconds <= 0.0) {
        state.SkipWithError("rocketcea not available (apt-get install rocketcea)");
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(seconds);
}

[[maybe_unused]] const int Registered = [] {
    const std::string areaCall = "cea.get_IvacCstrTc_exitMwGam(Pc=pc + count[0] * 1e-6, "
                                 "MR=72.0 / 28.0, eps=" +
                                 std::to_string(AreaRatio) + ")";
    const std::string pressureCall = "cea.get_eps_at_PcOvPe(Pc=pc + count[0] * 1e-6, "
                                     "MR=72.0 / 28.0, PcOvPe=" +
                                     std::to_string(ChamberAtm / ExitAtm) + ")";
    for (int round = 1; round <= Rounds; ++round) {
        const std::string suffix = "/round:" + std::to_string(round);
        benchmark::RegisterBenchmark(("ExecuteCP_AreaRatio" + suffix).c_str(), ExecuteCPShifting, 1,
                                     AreaRatio)
            ->UseRealTime()
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("RocketCEA_AreaRatio" + suffix).c_str(), RocketCeaShifting,
                                     areaCall)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("ExecuteCP_ExitPressure" + suffix).c_str(), ExecuteCPShifting,
                                     2, ExitAtm)
            ->UseRealTime()
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("RocketCEA_ExitPressure" + suffix).c_str(), RocketCeaShifting,
                                     pressureCall)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMicrosecond);
    }
    return 0;
}();

} // namespace
