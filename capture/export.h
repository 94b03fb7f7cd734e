// Marks a function of the capture library's export list: C linkage, the exported name
// undecorated, visible from Source/libVidcap.so. Everything else in the library stays hidden.
#pragma once

#define VIDCAP_EXPORT extern "C" __attribute__((visibility("default")))
