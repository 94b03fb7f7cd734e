#include "startup/settings_pending.h"

namespace tarvo {

// Alone in this file on purpose: a program that links the texture layer's own definitions never
// pulls this object in, and the headless settings library links without that layer.
int32_t TileTextures = 4;
std::string EarthTexture;

} // namespace tarvo
