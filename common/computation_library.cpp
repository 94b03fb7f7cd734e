#include "common/computation_library.h"

namespace tarvo {

constinit SharedLibrary tarvoLibrary("Source/libTarvo.so");

namespace libtarvo {

// Every export, in the order of the header.
#define TARVO_EXPORTS(X)                                                                           \
    X(InitGL)                                                                                      \
    X(CleanupGL)                                                                                   \
    X(InitFont)                                                                                    \
    X(glCompressedTexImage2DARB)                                                                   \
    X(wglSwapIntervalEXT)                                                                          \
    X(wglChoosePixelFormatARB)                                                                     \
    X(WMMInit)                                                                                     \
    X(WMMGetElements)                                                                              \
    X(WMMCleanup)                                                                                  \
    X(AddVariable)                                                                                 \
    X(RemoveVariable)                                                                              \
    X(Parse)                                                                                       \
    X(Calculate)                                                                                   \
    X(IsError)                                                                                     \
    X(GetError)                                                                                    \
    X(ClearError)                                                                                  \
    X(GetErrorPointer)                                                                             \
    X(GRIBUnPack)                                                                                  \
    X(GRIBFill)                                                                                    \
    X(InitCP)                                                                                      \
    X(CleanUpCP)                                                                                   \
    X(NameCP)                                                                                      \
    X(CompCP)                                                                                      \
    X(CodeCP)                                                                                      \
    X(ExecuteCP)

#define TARVO_BIND(name) constinit decltype(name) name(tarvoLibrary, #name);
TARVO_EXPORTS(TARVO_BIND)
#undef TARVO_BIND

bool BindAll() {
    bool all = true;
#define TARVO_BIND_NOW(name) all = name.Bind() && all;
    TARVO_EXPORTS(TARVO_BIND_NOW)
#undef TARVO_BIND_NOW
    return all;
}

} // namespace libtarvo

} // namespace tarvo
