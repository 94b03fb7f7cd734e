// Settings variables whose owner in another layer is out of the settings' reach: the owner's
// library lies above start-up in the link order. Each moves to its owner's lower-layer header
// once that exists; the settings reader and writer only need the name.
#pragma once

#include <cstdint>
#include <string>

namespace tarvo {

// Body texture tile columns ("TileTextures": 1, 2 or 4) and the Earth texture set
// ("EarthTexture": "" the default set). Also declared by render/texture_settings.h.
extern int32_t TileTextures;
extern std::string EarthTexture;

} // namespace tarvo
