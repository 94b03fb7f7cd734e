// The program's side of the computation library Source/libTarvo.so: each export, bound by name
// at its first call (see library_binder.h for the errors of a missing library or export).
// What the functions do is told where the library declares them, in computation/.
#pragma once

#include <cstdint>

#include "common/library_binder.h"
#include "computation/gl_records.h"
#include "computation/propellant/problem.h"
#include "computation/wmm_query.h"

namespace tarvo {

extern SharedLibrary tarvoLibrary;

namespace libtarvo {

// GL contexts and the forwarded driver entry points.
extern LibraryFunction<void *(GLDeviceContext *dc, void *instance, int32_t flags)> InitGL;
extern LibraryFunction<int32_t()> CleanupGL;
extern LibraryFunction<void(int32_t *listBase, int32_t ignored, int32_t height, uint32_t white,
                            uint32_t black, const int32_t *widths, uint32_t *pixels,
                            const GlyphImage *image)>
    InitFont;
extern LibraryFunction<void(uint32_t target, int32_t level, uint32_t internalFormat, int32_t width,
                            int32_t height, int32_t border, int32_t imageSize, const void *data)>
    glCompressedTexImage2DARB;
extern LibraryFunction<int32_t(int32_t interval)> wglSwapIntervalEXT;
extern LibraryFunction<int32_t(GLDeviceContext *dc, const int32_t *intAttributes,
                               const float *floatAttributes, uint32_t maxFormats, int32_t *formats,
                               uint32_t *formatCount)>
    wglChoosePixelFormatARB;

// World Magnetic Model.
extern LibraryFunction<int32_t(const char *path)> WMMInit;
extern LibraryFunction<int32_t(WMMQuery *query)> WMMGetElements;
extern LibraryFunction<int32_t()> WMMCleanup;

// Expression evaluator.
extern LibraryFunction<void(const char *name, double *cell)> AddVariable;
extern LibraryFunction<void(const char *name)> RemoveVariable;
extern LibraryFunction<void(const char *expression)> Parse;
extern LibraryFunction<double()> Calculate;
extern LibraryFunction<int32_t()> IsError;
extern LibraryFunction<int32_t(char *buffer, int32_t length)> GetError;
extern LibraryFunction<void()> ClearError;
extern LibraryFunction<char *()> GetErrorPointer;

// GRIB edition 1 decoder.
extern LibraryFunction<int32_t(const uint8_t *message, int32_t byteCount, int32_t *count,
                               float *values)>
    GRIBUnPack;
extern LibraryFunction<void(int32_t flag, float *cell, float value)> GRIBFill;

// Propellant data and problems.
extern LibraryFunction<int32_t(const char *propellantPath, const char *thermoPath)> InitCP;
extern LibraryFunction<void()> CleanUpCP;
extern LibraryFunction<void(int32_t index, char *buffer)> NameCP;
extern LibraryFunction<void(int32_t index, char *buffer)> CompCP;
extern LibraryFunction<int32_t(const char *name)> CodeCP;
extern LibraryFunction<void(CPProblem *problem)> ExecuteCP;

// Loads the library and finds every export now, instead of at each first call: for a thread
// that must not wait on the dynamic loader later (while another thread loads a large library,
// each lookup waits for it). False when the library or an export is missing; those calls then
// fail at their turn as always.
bool BindAll();

} // namespace libtarvo

} // namespace tarvo
