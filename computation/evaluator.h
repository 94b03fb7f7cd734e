// The expression evaluator: one process-wide parser with variables bound to the caller's double
// cells, and an error text of 128 bytes that the caller polls.
//
// Defined, and nothing else:
//   functions of one argument: sin cos tan asin acos atan sinh cosh tanh (radians), asinh acosh
//     atanh, log2, log10 and log (both base 10), ln, exp, sqrt, sign, rint (floor(x + 0.5)), abs
//   if(a, b, c): b when a equals 1 exactly, else c
//   sum avg min max of one or more arguments
//   constants _pi and _e; postfix m (x 0.001), mu (x 1e-6), n (x 1e-9); prefix -
//   binary operators, highest priority first: ^ (right-associative); * /; + -;
//     < > <= >= == != (1 or 0); and or (one level, nonzero is true)
//   ( ) and , (a comma only separates the arguments of a function)
// A division by zero is an error ("Divide by zero"), not an infinity.
#pragma once

#include <cstdint>

#include "computation/export.h"

// Defines `name` as a variable read from `*cell` at every evaluation (a name defined before is
// bound anew). The cell must stay valid while an expression that uses it may be evaluated.
// A name the parser refuses, or a null cell, sets the error text.
TARVO_EXPORT void AddVariable(const char *name, double *cell);

// Forgets the variable `name`: an expression that uses it is then refused as with a name never
// defined. An unknown name is no error.
TARVO_EXPORT void RemoveVariable(const char *name);

// Stores the expression that the next Calculate checks, translates and evaluates.
TARVO_EXPORT void Parse(const char *expression);

// The value of the current expression; 0 with the error text set on a parser error.
TARVO_EXPORT double Calculate();

// -1 when the error text is not empty, else 0.
TARVO_EXPORT int32_t IsError();

// With a null buffer or a length of 0 or less: the length of the error text. Otherwise copies
// exactly `length` bytes (the text, NUL-padded; not terminated when the text is that long or
// longer) and returns `length`.
TARVO_EXPORT int32_t GetError(char *buffer, int32_t length);

// Empties the error text; nothing else does.
TARVO_EXPORT void ClearError();

// The address of the 128-byte error text.
TARVO_EXPORT char *GetErrorPointer();
