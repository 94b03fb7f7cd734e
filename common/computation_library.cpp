#include "common/computation_library.h"

namespace tarvo {

constinit SharedLibrary tarvoLibrary("Source/libTarvo.so");

namespace libtarvo {

#define TARVO_BIND(name) constinit decltype(name) name(tarvoLibrary, #name)

TARVO_BIND(InitGL);
TARVO_BIND(CleanupGL);
TARVO_BIND(InitFont);
TARVO_BIND(glCompressedTexImage2DARB);
TARVO_BIND(wglSwapIntervalEXT);
TARVO_BIND(wglChoosePixelFormatARB);

TARVO_BIND(WMMInit);
TARVO_BIND(WMMGetElements);
TARVO_BIND(WMMCleanup);

TARVO_BIND(AddVariable);
TARVO_BIND(RemoveVariable);
TARVO_BIND(Parse);
TARVO_BIND(Calculate);
TARVO_BIND(IsError);
TARVO_BIND(GetError);
TARVO_BIND(ClearError);
TARVO_BIND(GetErrorPointer);

TARVO_BIND(GRIBUnPack);
TARVO_BIND(GRIBFill);

TARVO_BIND(InitCP);
TARVO_BIND(CleanUpCP);
TARVO_BIND(NameCP);
TARVO_BIND(CompCP);
TARVO_BIND(CodeCP);
TARVO_BIND(ExecuteCP);

} // namespace libtarvo

} // namespace tarvo
