/*
 * Finds picture files by name, decodes them and uploads them as GL textures, a body's surface as a
 * grid of tiles and rings or minor bodies as one texture. LoadBodyTexture drives the surface path:
 * prepared tiles first, then the DDS, BMP and JPEG loaders until one returns true. A loader makes
 * GL names only after the file has passed its checks, so a refusal leaves the record untouched for
 * the next one. ReadPreparedTexture does the file reading and cutting ahead of time without GL
 * calls, working from copies of the settings. The DDS and BMP loaders take their bytes from the
 * shared FileChannel1, which has to be read and closed before the next file is opened on it.
 */
#include "render/textures.h"

#include "common/computation_library.h"
#include "common/errors.h"
#include "common/files.h"
#include "platform/image/picture.h"
#include "render/bmp_reader.h"
#include "render/dds_reader.h"
#include "render/texture_tiles.h"
#include "startup/settings_pending.h"
#include "startup/startup.h"

#include <GL/gl.h>

#include <iterator>
#include <vector>

namespace tarvo {

namespace {

// The whole file left open on FileChannel1, which is closed afterwards.
std::vector<uint8_t> ReadChannel() {
    // Stream buffer iterators take the raw bytes, white space included. The extra parentheses keep
    // the line from being parsed as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(FileChannel1)),
                               std::istreambuf_iterator<char>());
    FileChannel1.close();
    // Drops any error flag left on the shared channel, so that it does not carry over to the next
    // file.
    FileChannel1.clear();
    return bytes;
}

// The existing file of that name in the Textures folder, else in the current folder; "".
std::string FindInTextureFolders(const std::string &fileName,
                                 const std::string &folder = TexturesFolder) {
    // The folder is joined as it stands, so it has to end in its own separator.
    for (const std::string &candidate : {folder + fileName, fileName}) {
        const std::string resolved = ResolvePath(candidate);
        if (FileExists(resolved))
            return resolved;
    }
    return "";
}

// The set applies to the exact name "Earth": with the set "Winter" it gives "Earth.Winter", while
// "Mars" stays "Mars".
std::string TextureBase(const std::string &name, const std::string &earthSet) {
    return name == "Earth" && !earthSet.empty() ? "Earth." + earthSet : name;
}

// Asks the current GL context, so one must be current; ReadPreparedTexture therefore cannot use
// it.
int32_t MaxTextureSize() {
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size;
}

// Leaves the texture bound, and the upload that follows relies on that. The minifying filter must
// be set: GL's default expects mipmaps, and a texture with level 0 alone would count as incomplete
// and not be drawn.
void SetUpTexture(uint32_t texture) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

// Sizes the body's grid and makes all its texture names in one call. False when GL gave none
// (the grid then keeps its size with zero names).
bool MakeTileGrid(BodyRecord &body, TileGrid grid) {
    body.TileColumns = grid.Columns;
    body.TileRows = grid.Rows;
    const size_t count = static_cast<size_t>(grid.Columns) * static_cast<size_t>(grid.Rows);
    // The names start at zero, so a glGenTextures call that fails leaves zeros for the test at the
    // end. The grid functions give at least 1 x 1, so there is a last element to test.
    std::vector<GLuint> names(count, 0);
    glGenTextures(static_cast<GLsizei>(count), names.data());
    body.Tiles.assign(names.begin(), names.end());
    return body.Tiles.back() != 0;
}

// The record is ordered column by column: in a 4 x 2 grid, column 2, row 1 is tile 2 * 2 + 1 = 5.
// The cut tiles are ordered row by row, where the same tile is 1 * 4 + 2 = 6, so the two indices
// must not be mixed.
int32_t Tile(const BodyRecord &body, int32_t column, int32_t row) {
    return body.Tiles[static_cast<size_t>(column) * static_cast<size_t>(body.TileRows) +
                      static_cast<size_t>(row)];
}

// False means missing or refused, which sends LoadBodyTexture on to the BMP. Once the file has
// been accepted the result is true, even when GL gives no names, so no other form is tried.
bool LoadDdsTiles(const std::string &name, BodyRecord &body, int32_t maxSize) {
    std::string path;
    if (!FindTextureFile(name, "dds", false, path))
        return false;
    const std::vector<uint8_t> bytes = ReadChannel();
    const TileGrid grid = DdsTileGrid(TileTextures);
    const auto image =
        ReadDds(bytes, grid.Columns, grid.Rows, {maxSize * grid.Columns, maxSize * grid.Rows});
    if (!image)
        return false;
    const int32_t tileWidth = image->Width / grid.Columns;
    const int32_t tileHeight = image->Height / grid.Rows;
    if (!MakeTileGrid(body, grid))
        return true;
    // One buffer serves the whole grid, since the tiles have equal size; CopyDdsTile refills it
    // before each upload.
    std::vector<uint8_t> tile(DdsTileBytes(*image, tileWidth, tileHeight));
    for (int32_t r = 0; r < grid.Rows; ++r) {
        for (int32_t c = 0; c < grid.Columns; ++c) {
            CopyDdsTile(*image, c, r, tileWidth, tileHeight, tile.data());
            SetUpTexture(static_cast<uint32_t>(Tile(body, c, r)));
            // A missing library or export costs only this tile, which then stays empty.
            SkipOnError([&] {
                libtarvo::glCompressedTexImage2DARB(GL_TEXTURE_2D, 0, image->Format, tileWidth,
                                                    tileHeight, 0,
                                                    static_cast<int32_t>(tile.size()), tile.data());
            });
        }
    }
    return true;
}

// The picture cut into the tiles of the grid, RGB, row by row of the grid; false when a tile
// would be empty.
bool CutPictureTiles(const PixelRows &pixels, TileGrid grid, int32_t &tileWidth,
                     int32_t &tileHeight, std::vector<std::vector<uint8_t>> &tiles) {
    // Whole division drops the remainder: a width of 1023 in 4 columns gives tiles of 255 and
    // leaves 3 pixels unused. A picture narrower than the grid gives 0 and is refused.
    tileWidth = pixels.Width / grid.Columns;
    tileHeight = pixels.Height / grid.Rows;
    if (tileWidth < 1 || tileHeight < 1)
        return false;
    tiles.assign(static_cast<size_t>(grid.Columns) * static_cast<size_t>(grid.Rows), {});
    auto tile = tiles.begin();
    for (int32_t r = 0; r < grid.Rows; ++r)
        for (int32_t c = 0; c < grid.Columns; ++c, ++tile) {
            tile->resize(static_cast<size_t>(tileWidth) * static_cast<size_t>(tileHeight) * 3);
            FillPictureTile(pixels, c, r, tileWidth, tileHeight, 3, tile->data());
        }
    return true;
}

// With a limit of 8192 and a 4 x 2 grid, a picture may measure up to 32768 x 16384.
bool FitsCard(int64_t width, int64_t height, TileGrid grid, int32_t maxSize) {
    return width <= static_cast<int64_t>(maxSize) * grid.Columns &&
           height <= static_cast<int64_t>(maxSize) * grid.Rows;
}

// Uploads cut tiles as RGB textures (tile t of `tiles` is column t % columns, row
// t / columns).
void UploadTiles(BodyRecord &body, TileGrid grid, int32_t tileWidth, int32_t tileHeight,
                 const std::vector<std::vector<uint8_t>> &tiles) {
    if (!MakeTileGrid(body, grid))
        return;
    auto tile = tiles.begin();
    for (int32_t r = 0; r < grid.Rows; ++r) {
        for (int32_t c = 0; c < grid.Columns; ++c, ++tile) {
            SetUpTexture(static_cast<uint32_t>(Tile(body, c, r)));
            // The internal format 3 is the old component count form of RGB. Rows are packed
            // without padding, so the unpack alignment must already be 1; LoadBodyTexture sets it.
            glTexImage2D(GL_TEXTURE_2D, 0, 3, tileWidth, tileHeight, 0, GL_RGB, GL_UNSIGNED_BYTE,
                         tile->data());
        }
    }
}

// Uploads a picture's tiles as RGB textures; false when the picture does not fit the grid.
bool UploadPictureTiles(const PixelRows &pixels, BodyRecord &body, int32_t maxSize) {
    // Both checks come before UploadTiles, so a picture that is refused has made no textures and
    // has not changed the body's grid.
    const TileGrid grid = PictureTileGrid(TileTextures);
    if (!FitsCard(pixels.Width, pixels.Height, grid, maxSize))
        return false;
    int32_t tileWidth = 0, tileHeight = 0;
    std::vector<std::vector<uint8_t>> tiles;
    if (!CutPictureTiles(pixels, grid, tileWidth, tileHeight, tiles))
        return false;
    UploadTiles(body, grid, tileWidth, tileHeight, tiles);
    return true;
}

// Describes the image without copying it, so the image must outlive the result. The stride assumes
// 3 bytes per pixel and no row padding; callers turn away other depths first.
PixelRows BmpRows(const BmpImage &image) {
    return {image.Pixels.data(), image.Width, image.Height, image.Width * 3, 3, true, true};
}

// Unlike a BMP, the rows run from the top and the texels are already red, green, blue.
PixelRows PictureRows(const RgbPicture &picture) {
    return {picture.Pixels.data(), picture.Width, picture.Height, picture.Width * 3, 3, false,
            false};
}

// The prepared tiles, when what they were read from is still what the files and settings
// give: the same forms found at the same paths, the same grid, and a picture the card takes.
bool UploadPrepared(const PreparedBodyTexture &p, const std::string &name, BodyRecord &body,
                    int32_t maxSize) {
    if (!p.Ready || p.Name != name || p.TileSetting != TileTextures ||
        p.Folder != TexturesFolder || p.EarthSet != EarthTexture)
        return false;
    std::string dds, bmp, jpeg;
    // Looked up without opening, so FileChannel1 stays free. The results can be ignored because a
    // failed search leaves "", which is also what the prepared record holds for a missing file.
    FindTextureFile(name, "dds", true, dds);
    FindTextureFile(name, "bmp", true, bmp);
    FindTextureFile(name, "jpg", true, jpeg);
    if (dds != p.DdsPath || bmp != p.BmpPath || jpeg != p.JpegPath)
        return false;
    // The setting was found equal to TileTextures above, so this is the grid the tiles were cut
    // for. The card's limit is tested here because it was unknown when the file was read.
    const TileGrid grid = PictureTileGrid(p.TileSetting);
    if (!FitsCard(p.Width, p.Height, grid, maxSize))
        return false;
    UploadTiles(body, grid, p.TileWidth, p.TileHeight, p.Tiles);
    return true;
}

bool LoadBmpTiles(const std::string &name, BodyRecord &body, int32_t maxSize) {
    std::string path;
    if (!FindTextureFile(name, "bmp", false, path))
        return false;
    const std::vector<uint8_t> bytes = ReadChannel();
    const TileGrid grid = PictureTileGrid(TileTextures);
    const auto image = ReadBmp(bytes, {maxSize * grid.Columns, maxSize * grid.Rows});
    // A 32-bit BMP is refused for a body surface and falls through to the JPEG.
    if (!image || image->BytesPerPixel != 3)
        return false;
    return UploadPictureTiles(BmpRows(*image), body, maxSize);
}

bool LoadJpegTiles(const std::string &name, BodyRecord &body, int32_t maxSize) {
    std::string path;
    // Only checked, not opened, since LoadPictureRgb takes the path rather than the channel.
    if (!FindTextureFile(name, "jpg", true, path))
        return false;
    const auto picture = LoadPictureRgb(path);
    if (!picture)
        return false;
    return UploadPictureTiles(PictureRows(*picture), body, maxSize);
}

} // namespace

bool FindTextureFile(const std::string &name, const std::string &extension, bool checkOnly,
                     std::string &path) {
    path = FindInTextureFolders(TextureBase(name, EarthTexture) + "." + extension);
    if (path.empty())
        return false;
    // OpenBinaryFile reports failure with true, so this branch turns a file that exists but cannot
    // be opened into a failed search.
    if (!checkOnly && OpenBinaryFile(path, true, false)) {
        path = "";
        return false;
    }
    return true;
}

// Copies the settings so that ReadPreparedTexture need not read the globals, and so that
// UploadPrepared can tell whether they have changed since.
PreparedBodyTexture PrepareBodyTexture(const std::string &name) {
    PreparedBodyTexture p;
    p.Name = name;
    p.Folder = TexturesFolder;
    p.EarthSet = EarthTexture;
    p.TileSetting = TileTextures;
    return p;
}

void ReadPreparedTexture(PreparedBodyTexture &p) {
    const std::string base = TextureBase(p.Name, p.EarthSet);
    // The three paths are recorded even though at most one file is read, because UploadPrepared
    // compares them all; a DDS file that has appeared since then makes it decline.
    p.DdsPath = FindInTextureFolders(base + ".dds", p.Folder);
    p.BmpPath = FindInTextureFolders(base + ".bmp", p.Folder);
    p.JpegPath = FindInTextureFolders(base + ".jpg", p.Folder);
    // A DDS file is small and read at upload, where the card's limit decides whether it is
    // taken; so is a picture the readers refuse here, so that the fall-through stays as it is.
    if (!p.DdsPath.empty())
        return;
    const TileGrid grid = PictureTileGrid(p.TileSetting);
    if (!p.BmpPath.empty()) {
        // Read without a size limit, as there is no GL to ask. Width and Height are kept so that
        // UploadPrepared can apply the limit later.
        const auto bytes = ReadFileBytes(p.BmpPath);
        const auto image = bytes ? ReadBmp(*bytes) : std::nullopt;
        if (!image || image->BytesPerPixel != 3)
            return;
        p.Width = image->Width;
        p.Height = image->Height;
        p.Ready = CutPictureTiles(BmpRows(*image), grid, p.TileWidth, p.TileHeight, p.Tiles);
    } else if (!p.JpegPath.empty()) {
        const auto picture = LoadPictureRgb(p.JpegPath);
        if (!picture)
            return;
        p.Width = picture->Width;
        p.Height = picture->Height;
        p.Ready = CutPictureTiles(PictureRows(*picture), grid, p.TileWidth, p.TileHeight, p.Tiles);
    }
}

void LoadBodyTexture(const std::string &name, BodyRecord &body, bool rings,
                     const PreparedBodyTexture *prepared) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const int32_t maxSize = MaxTextureSize();
    // The chain stops at the first true result, so its order is the order of preference. Prepared
    // tiles exist only when no DDS file was found, so taking them first does not pass one over.
    if (!(prepared && UploadPrepared(*prepared, name, body, maxSize)) &&
        !LoadDdsTiles(name, body, maxSize) && !LoadBmpTiles(name, body, maxSize))
        LoadJpegTiles(name, body, maxSize);
    // Independent of the surface: the rings are tried even when no surface loaded, for "Saturn"
    // from "Saturn.Rings.bmp".
    if (rings)
        LoadTextureBmp(name + ".Rings", body.RingTexture);
}

bool LoadTextureBmp(const std::string &name, int32_t &texture) {
    const std::string path = FindInTextureFolders(name + ".bmp");
    if (path.empty())
        return false;
    const auto bytes = ReadFileBytes(path);
    if (!bytes)
        return false;
    const int32_t maxSize = MaxTextureSize();
    // There is no grid here, so each side is held to the limit of a single texture.
    const auto image = ReadBmp(*bytes, {maxSize, maxSize});
    if (!image)
        return false;
    const int32_t channels = image->BytesPerPixel;
    std::vector<uint8_t> texels(image->Pixels.size());
    const PixelRows pixels{image->Pixels.data(),
                           image->Width,
                           image->Height,
                           image->Width * channels,
                           channels,
                           true,
                           true};
    // The whole picture is passed as tile (0, 0) of a 1 x 1 grid, which gives it the same
    // mirroring as a body tile.
    FillPictureTile(pixels, 0, 0, image->Width, image->Height, channels, texels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLuint name32 = 0;
    glGenTextures(1, &name32);
    // Overwrites the caller's value without deleting it, so an earlier texture has to be released
    // before the call. It becomes 0 when GL gave no name.
    texture = static_cast<int32_t>(name32);
    if (name32 != 0) {
        SetUpTexture(name32);
        // The channel count, 3 or 4, doubles as the internal format.
        glTexImage2D(GL_TEXTURE_2D, 0, channels, image->Width, image->Height, 0,
                     channels == 3 ? GL_RGB : GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    }
    return true;
}

} // namespace tarvo
