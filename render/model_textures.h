// GL textures named by the materials of the 3D models, shared through a cache keyed by the
// model file name and the texture file name.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace tarvo {

// model file name + "\" + texture file name -> GL texture name.
extern std::map<std::string, int32_t> ModelTextures;

// The GL texture of the texture file a material names (path with "\" or "/"); looked for in
// the models folder, its sub-folder of the model, and the textures folder, then as ".bmp".
// A texture without a usable image is answered but not cached; 0 when GL gave no name.
int32_t LoadModelTexture(const std::string &texturePath, const std::string &modelFileName);

// Deletes the cached textures and empties the cache.
void DeleteModelTextures();

} // namespace tarvo
