// Body textures: one body's surface picture from the Textures folder, split into a grid of GL
// textures (tiles), and the plain single textures of rings and minor bodies.
//
// File forms, in the order they are tried: name.dds (DXT1, DXT3 or DXT5, uploaded still
// compressed through the computation library), name.bmp (24 bits), name.jpg (the platform's
// picture loader). A form that is missing or refused falls through to the next; when none loads
// the body keeps no tiles and is drawn untextured. Nothing is shown to the user.
//
// The grid follows TileTextures (texture_tiles.h): tile t of the record's grid is column
// t / TileRows, row t % TileRows. Each side of a picture is capped at GL_MAX_TEXTURE_SIZE times
// its grid, so that every tile fits the card. All textures are made in the current GL context:
// linear filtering, repeat wrapping, modulate, level 0 only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "world/bodies.h"

namespace tarvo {

// Finds name.extension — "Earth." + EarthTexture + "." + extension for the body "Earth" while
// EarthTexture is not "" — first in the Textures folder, then in the current folder; names
// match without regard to case. On success path is the file found and the result true; unless
// checkOnly the file is then open for reading on FileChannel1 (the caller reads and closes it).
// On failure path is "" and the result false.
bool FindTextureFile(const std::string &name, const std::string &extension, bool checkOnly,
                     std::string &path);

// A body's BMP or JPEG surface picture read and cut into its tiles without GL, so that the
// reading can run on another thread while the GL context is made. PrepareBodyTexture takes the
// settings it depends on (the Textures folder, the Earth texture set, the tile setting) on the
// program's thread; ReadPreparedTexture then finds the files and reads them anywhere, once;
// LoadBodyTexture uploads the tiles only when the settings and the files found still are those,
// else it reads the files itself.
struct PreparedBodyTexture {
    std::string Name, Folder, EarthSet;
    int32_t TileSetting = 0;
    // Filled by ReadPreparedTexture: the files found ("" none), and Ready false when the files
    // are to be read at upload.
    std::string DdsPath, BmpPath, JpegPath;
    bool Ready = false;
    int32_t Width = 0, Height = 0; // of the picture, checked against the card's limit
    int32_t TileWidth = 0, TileHeight = 0;
    std::vector<std::vector<uint8_t>> Tiles; // RGB texels, row by row of the grid
};
PreparedBodyTexture PrepareBodyTexture(const std::string &name);
void ReadPreparedTexture(PreparedBodyTexture &prepared);

// Fills the body's tile grid from the first form that loads, then with rings its ring texture
// from name + ".Rings.bmp". Expects the body's previous textures released (FreeBodyGL). With
// prepared tiles whose inputs still hold, those are uploaded instead of reading the files.
void LoadBodyTexture(const std::string &name, BodyRecord &body, bool rings,
                     const PreparedBodyTexture *prepared = nullptr);

// Reads name.bmp (Textures folder first, then the current folder), 24 or 32 bits, into one GL
// texture, mirrored left to right and rising from the bottom like a body tile; a 32-bit file
// keeps its alpha. Stores the texture name in texture. True once the file passed the header
// checks (also when GL gave no texture name); false when it is missing or refused.
bool LoadTextureBmp(const std::string &name, int32_t &texture);

} // namespace tarvo
