/*
 * Finds a picture for a model material, pads it to the texture size and uploads it as a repeating
 * GL texture. The cache is consulted before the disk, and a name enters it only after its upload.
 * Loading and deleting both need a current GL context, and deleting also empties the map, so a
 * deleted name is not handed out again.
 */
#include "render/model_textures.h"

#include "common/files.h"
#include "common/value_helpers.h"
#include "platform/image/picture.h"
#include "startup/startup.h"

#include <GL/gl.h>

#include <optional>
#include <vector>

namespace tarvo {

std::map<std::string, int32_t> ModelTextures;

namespace {

// The name loop is the outer one: wood.jpg is tried in all three folders before wood.bmp is tried
// in the first. Folder and name are joined directly, so the folder settings must end in a
// separator.
std::optional<std::string> FindImage(const std::string &file, const std::string &model) {
    std::string base = StripExtension(file);
    for (const std::string &name : {file, base + ".bmp"}) {
        for (const std::string &folder :
             {ModelsFolder, ModelsFolder + model + "/", TexturesFolder}) {
            std::string path = ResolvePath(folder + name);
            if (FileExists(path))
                return path;
        }
    }
    return std::nullopt;
}

} // namespace

int32_t LoadModelTexture(const std::string &texturePath, const std::string &modelFileName) {
    std::string file = FileNameOf(ToSlashes(texturePath));
    std::string key = modelFileName + "\\" + file;
    if (auto it = ModelTextures.find(key); it != ModelTextures.end())
        return it->second;
    // Rows are packed without padding: a row 2 pixels wide takes 6 bytes, where GL's default
    // alignment of 4 would step 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLuint name = 0;
    glGenTextures(1, &name);
    if (name == 0)
        return 0;
    std::optional<std::string> path = FindImage(file, modelFileName);
    if (!path)
        return static_cast<int32_t>(name);
    std::optional<RgbPicture> picture = LoadPictureRgb(*path);
    if (!picture || picture->Width <= 0 || picture->Height <= 0)
        return static_cast<int32_t>(name);
    int32_t w2 = NextPowerOfTwo(picture->Width), h2 = NextPowerOfTwo(picture->Height);
    // Zero-filled, so the area beyond the picture is black: 100 x 60 pixels in a 128 x 64 texture
    // leave 28 columns and 4 rows.
    std::vector<uint8_t> buffer(static_cast<size_t>(w2) * h2 * 3, 0);
    const size_t srcRow = static_cast<size_t>(picture->Width) * 3;
    for (int32_t y = 0; y < picture->Height; ++y) {
        // The picture's rows run from the top; row 0 of the texture is the bottom row.
        const uint8_t *src = picture->Pixels.data() + (picture->Height - 1 - y) * srcRow;
        std::copy(src, src + srcRow, buffer.begin() + static_cast<size_t>(y) * w2 * 3);
    }
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexImage2D(GL_TEXTURE_2D, 0, 3, w2, h2, 0, GL_RGB, GL_UNSIGNED_BYTE, buffer.data());
    ModelTextures[key] = static_cast<int32_t>(name);
    return static_cast<int32_t>(name);
}

void DeleteModelTextures() {
    for (const auto &[key, name] : ModelTextures) {
        GLuint n = static_cast<GLuint>(name);
        glDeleteTextures(1, &n);
    }
    ModelTextures.clear();
}

} // namespace tarvo
