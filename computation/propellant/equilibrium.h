// Chemical equilibrium of the products of a propellant composition: minimum Gibbs energy by a
// damped Newton iteration on the reduced system of element potentials, at fixed temperature
// and pressure (TP), enthalpy and pressure (HP) or entropy and pressure (SP), with condensed
// species entering and leaving the active set. Diagnostics go to standard output and error.
#pragma once

#include "computation/propellant/equilibrium_state.h"

namespace tarvo {

enum EquilibriumProblem : int { ProblemTP = 0, ProblemHP = 1, ProblemSP = 2 };

// Lists the elements of the composition in order of first appearance; -1 past 15 elements.
int ListElements(EquilibriumState &s);
// Lists every usable species of thermo_list whose elements are all listed, gas and condensed
// apart, and sets the starting moles; -1 when a list would pass 400.
int ListProducts(EquilibriumState &s);

// Solves the state. The caller sets T and P for TP, P for HP, P and the entropy target for SP
// (HP and SP start at 3800 K unless keepTemperature, when a solved state starts from its own T:
// a nozzle station copied from its neighbour is then a few passes from its answer). 0 on success
// with the properties block filled and the state marked solved (a later solve starts from its
// composition); -1 on failure, the state then holding what the last pass left.
int Equilibrium(EquilibriumState &s, int problem, bool keepTemperature = false);

// Solves an n x (n + 1) augmented system (row-major, last column the right-hand side) by LU
// elimination with row interchanges. 0, or -1 when a column has no non-zero pivot left (the
// system is singular; printed on stderr). The matrix is overwritten.
int SolveLinear(double *matrix, double *solution, int n);

// Element balance residual: max over the listed elements of |b_i - b0_i| / max b0 (for tests
// and checks).
double ElementBalanceError(const EquilibriumState &s);

} // namespace tarvo
