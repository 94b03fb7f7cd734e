// The reader of 3D models in the trueSpace ASCII object format (".cob").
//
// ParseCob is a pure parse into the in-memory model; ValidateCobModel checks every count and
// index against its list, so that the compile in render/model_textures.h never indexes past a
// list and never leaves a display list open.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

using ModelVector = std::array<float, 3>;
using ModelAxes = std::array<ModelVector, 3>;            // x, y, z axis vectors
using ModelMatrix = std::array<std::array<float, 4>, 4>; // rows as read

struct ModelMaterial {
    int32_t Number = 0;
    std::string Shader, Facet;
    float Red = 0, Green = 0, Blue = 0;
    float Alpha = 0, Ka = 0, Ks = 0, Exp = 0, Ior = 0;
    std::string TexturePath; // "" = none
    int32_t Texture = 0;     // GL texture name, set when compiled
    float UOffset = 0, VOffset = 0, URepeats = 0, VRepeats = 0;
    int32_t Flags = 0;
};

struct ModelFace {
    int32_t Flags = 0;
    int32_t Material = 0;
    std::vector<int32_t> Vertices;        // vertex indices
    std::vector<int32_t> TextureVertices; // texture-vertex indices, one per vertex
};

struct ModelMesh {
    std::string Name;
    ModelVector Center{};
    ModelAxes Axes{};
    ModelMatrix Transform{};
    std::vector<ModelVector> Vertices;
    std::vector<std::array<float, 2>> TextureVertices;
    std::vector<ModelFace> Faces;
    std::vector<ModelMaterial> Materials;
};

struct ModelPart {
    std::string Name;
    ModelVector Center{};
    ModelAxes Axes{};
    ModelMatrix Transform{}; // stored, never applied
    std::vector<ModelMesh> Meshes;
    ModelVector CenterOfMass{};
};

struct CobModel {
    std::vector<ModelPart> Parts;
};

// The model of a file's text (CR LF or LF); nothing when the header line is wrong, no part was
// read, or a count asks for more lines than the text holds.
std::optional<CobModel> ParseCob(std::string_view text);

// True when every face indexes existing vertices and texture vertices, has at least one
// vertex, and its mesh has a material.
bool ValidateCobModel(const CobModel &model);

// The material a face uses: the one at the index of its number when the numbers agree, else
// the last one with that number, else the first. The mesh must have a material.
const ModelMaterial &FaceMaterial(const ModelMesh &mesh, const ModelFace &face);

} // namespace tarvo
