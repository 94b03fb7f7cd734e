// Two values of two bodies worked on by one instruction. A step asks for dozens of roots and
// quotients, and one at a time they wait on each other in the divider; two lanes take the time
// of one. Each lane is the same IEEE operation as the scalar one, so every result is the same
// to the last bit. The pair lives in a register: built from two doubles, read back as two.
#pragma once

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarvo::lanes {

#if defined(__SSE2__)

struct Two {
    __m128d v;
};

inline Two Make(double a, double b) {
    return {_mm_set_pd(b, a)};
}
inline Two Both(double a) {
    return {_mm_set1_pd(a)};
}
inline double First(Two t) {
    return _mm_cvtsd_f64(t.v);
}
inline double Second(Two t) {
    return _mm_cvtsd_f64(_mm_unpackhi_pd(t.v, t.v));
}
inline Two operator+(Two a, Two b) {
    return {_mm_add_pd(a.v, b.v)};
}
inline Two operator-(Two a, Two b) {
    return {_mm_sub_pd(a.v, b.v)};
}
inline Two operator*(Two a, Two b) {
    return {_mm_mul_pd(a.v, b.v)};
}
inline Two operator/(Two a, Two b) {
    return {_mm_div_pd(a.v, b.v)};
}
// A negative lane gives NaN, as std::sqrt does.
inline Two Sqrt(Two a) {
    return {_mm_sqrt_pd(a.v)};
}

#else

struct Two {
    double a, b;
};

inline Two Make(double a, double b) {
    return {a, b};
}
inline Two Both(double a) {
    return {a, a};
}
inline double First(Two t) {
    return t.a;
}
inline double Second(Two t) {
    return t.b;
}
inline Two operator+(Two x, Two y) {
    return {x.a + y.a, x.b + y.b};
}
inline Two operator-(Two x, Two y) {
    return {x.a - y.a, x.b - y.b};
}
inline Two operator*(Two x, Two y) {
    return {x.a * y.a, x.b * y.b};
}
inline Two operator/(Two x, Two y) {
    return {x.a / y.a, x.b / y.b};
}
inline Two Sqrt(Two x) {
    return {std::sqrt(x.a), std::sqrt(x.b)};
}

#endif

// x * x + y * y + z * z in each lane, in that order.
inline Two Square(Two x, Two y, Two z) {
    return x * x + y * y + z * z;
}

} // namespace tarvo::lanes
