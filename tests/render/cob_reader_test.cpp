// The .cob parse and its validation, without GL.
#include "common/files.h"
#include "render/cob_reader.h"
#include "tests/common/mutations.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tarvo {
namespace {

// The path is built from the source folder, so the tests don't depend on the working directory.
std::string Fixture(const std::string &name) {
    const std::filesystem::path path =
        std::filesystem::path(TARVO_SOURCE_DIR) / "tests/render/fixtures/cob" / name;
    return ReadAllText(path.string());
}

// Changes only the first occurrence, in a copy of the text. If the searched text is absent the
// test is marked as failed but goes on with the text unchanged; an ASSERT can't be used because
// the function returns a value.
std::string Replace(std::string text, const std::string &what, const std::string &with) {
    size_t at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    if (at != std::string::npos)
        text.replace(at, what.size(), with);
    return text;
}

TEST(CobReader, HeaderLine) {
    // The body begins with the line feed that ended the original header line, so each header below
    // needs only its carriage return added.
    const std::string body = Fixture("square.cob").substr(Fixture("square.cob").find('\n'));
    // The first 18 characters must match exactly, including case, and what follows them is free.
    // Two of the refused headers are padded with spaces, so they fail by their content and not by
    // their length.
    struct Case {
        std::string header;
        bool accepted;
    } cases[] = {
        {"Caligari V00.01ALH", true},
        {"Caligari V00.01ALH whatever follows", true},
        {"caligari V00.01ALH             ", false},
        {"Caligari V00.01AL", false}, // 17 characters
        {"Caligari V00.01BLH             ", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ParseCob(c.header + "\r" + body).has_value(), c.accepted) << c.header;
}

TEST(CobReader, RepeatedFacesLinesAddTheirFacesInOrder) {
    std::string faces;
    // Each pass adds a separate block of one face. Material and last vertex alternate, so lost or
    // reordered faces show: face 5 has material 1 and vertices 0, 1, 3.
    for (int i = 0; i < 40; ++i)
        faces += "Faces 1\r\nFace verts 3 flags 0 mat " + std::to_string(i % 2) +
                 "\r\n<0,0> <1,1> <" + std::to_string(2 + i % 2) + ",1>\r\n";
    std::optional<CobModel> model = ParseCob(Replace(Fixture("square.cob"),
                                                     "Faces 1\r\nFace verts 4 flags 0 mat 0\r\n"
                                                     "<0,0> <1,1> <2,1> <3,0>\r\n",
                                                     faces));
    ASSERT_TRUE(model);
    const std::vector<ModelFace> &got = model->Parts[0].Meshes[0].Faces;
    // A fatal check, because the loop below would otherwise pass on an empty list.
    ASSERT_EQ(got.size(), 40u);
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].Material, int32_t(i % 2)) << i;
        EXPECT_EQ(got[i].Vertices, (std::vector<int32_t>{0, 1, int32_t(2 + i % 2)})) << i;
    }
}

TEST(CobReader, MeshWithoutGroupGetsAnImplicitIdentityPart) {
    std::optional<CobModel> model = ParseCob(Fixture("square.cob"));
    ASSERT_TRUE(model);
    ASSERT_EQ(model->Parts.size(), 1u);
    // A file with no group still yields one part, so code that walks the model can always go
    // through parts to reach the meshes. Zero centre and unit axes make that part change nothing.
    const ModelPart &part = model->Parts[0];
    EXPECT_EQ(part.Center, (ModelVector{0, 0, 0}));
    EXPECT_EQ(part.Axes, (ModelAxes{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}));
    EXPECT_EQ(part.Transform[3], (std::array<float, 4>{0, 0, 0, 1}));
    ASSERT_EQ(part.Meshes.size(), 1u);
    const ModelMesh &mesh = part.Meshes[0];
    // The Name block after PolH names and places the mesh; rows are kept as read.
    EXPECT_EQ(mesh.Name, "Square");
    // The fourth number of a row is the shift, so this mesh is moved by 2 along x. The vertices
    // themselves stay as stored; the parse does not apply the transform.
    EXPECT_EQ(mesh.Transform[0], (std::array<float, 4>{1, 0, 0, 2}));
    EXPECT_EQ(mesh.Vertices.size(), 4u);
    EXPECT_EQ(mesh.Vertices[2], (ModelVector{1, 1, 0}));
    EXPECT_EQ(mesh.TextureVertices.size(), 2u);
    ASSERT_EQ(mesh.Faces.size(), 1u);
    EXPECT_EQ(mesh.Faces[0].Vertices, (std::vector<int32_t>{0, 1, 2, 3}));
    // Each pair in the file is a vertex index and a texture vertex index: "<2,1>" puts 2 in the
    // first list and 1 in the second.
    EXPECT_EQ(mesh.Faces[0].TextureVertices, (std::vector<int32_t>{0, 1, 1, 0}));
    ASSERT_EQ(mesh.Materials.size(), 1u);
    const ModelMaterial &m = mesh.Materials[0];
    EXPECT_EQ(m.Shader, "phong");
    EXPECT_EQ(m.Facet, "auto32");
    EXPECT_FLOAT_EQ(m.Green, 0.5f);
    EXPECT_FLOAT_EQ(m.Blue, 0.25f);
    EXPECT_FLOAT_EQ(m.Ks, 0.5f);
    EXPECT_TRUE(ValidateCobModel(*model));
}

TEST(CobReader, GroupFramePhysicsLightsAndMaterials) {
    std::optional<CobModel> model = ParseCob(Fixture("group.cob"));
    ASSERT_TRUE(model);
    ASSERT_EQ(model->Parts.size(), 1u);
    const ModelPart &part = model->Parts[0];
    EXPECT_EQ(part.Name, "Body");
    EXPECT_EQ(part.Center, (ModelVector{1, 2, 3}));
    // Axes that differ from the unit axes show that the group's frame is read and not left at its
    // default.
    EXPECT_EQ(part.Axes[1], (ModelVector{-1, 0, 0}));
    EXPECT_EQ(part.CenterOfMass, (ModelVector{0.1f, 0, 1.5f}));
    // The light block is skipped whole; both meshes land in the group.
    ASSERT_EQ(part.Meshes.size(), 2u);
    const ModelMesh &mesh = part.Meshes[0];
    EXPECT_EQ(mesh.Name, "First");
    ASSERT_EQ(mesh.Materials.size(), 2u);
    const ModelMaterial &textured = mesh.Materials[1];
    EXPECT_EQ(textured.TexturePath, "red.png");
    EXPECT_FLOAT_EQ(textured.Alpha, 0.5f);
    // No offset line: repeats stay 0, so every texture coordinate is (0, 0).
    EXPECT_EQ(textured.URepeats, 0);
    EXPECT_EQ(textured.VRepeats, 0);
    EXPECT_TRUE(ValidateCobModel(*model));
}

TEST(CobReader, FaceMaterialByIndexThenByNumberThenFirst) {
    ModelMesh mesh;
    // The numbers deliberately disagree with the positions 1 and 3, and 7 occurs twice, so that
    // the rules of the lookup can be told apart.
    for (int32_t n : {0, 7, 2, 7})
        mesh.Materials.emplace_back().Number = n;
    for (size_t i = 0; i < mesh.Materials.size(); ++i)
        mesh.Materials[i].Flags = static_cast<int32_t>(i); // marks the position
    struct Case {
        int32_t number;
        int32_t position;
    } cases[] = {{0, 0}, {2, 2}, {7, 3}, {1, 0}, {3, 0}, {99, 0}, {-1, 0}};
    // Numbers 0 and 2 match the material at their own position. Number 7 is found twice and the
    // later one, at 3, wins. Numbers 1 and 3 are valid positions, but the materials there are
    // numbered 7, so they fall back to the first, as do 99 and -1.
    for (const Case &c : cases) {
        ModelFace face;
        face.Material = c.number;
        EXPECT_EQ(FaceMaterial(mesh, face).Flags, c.position) << c.number;
    }
}

TEST(CobReader, BlankLineEndsTheReading) {
    // The inserted line break makes an empty line just before the faces. What was read up to there
    // is kept, so the mesh has its four vertices but no faces.
    std::optional<CobModel> model =
        ParseCob(Replace(Fixture("square.cob"), "Faces 1", "\r\nFaces 1"));
    ASSERT_TRUE(model);
    ASSERT_EQ(model->Parts.size(), 1u);
    EXPECT_EQ(model->Parts[0].Meshes[0].Vertices.size(), 4u);
    EXPECT_TRUE(model->Parts[0].Meshes[0].Faces.empty());
    // With the blank line right after the header nothing has been read, and the parse returns no
    // model instead of an empty one.
    EXPECT_FALSE(ParseCob("Caligari V00.01ALH\n\nPolH V0.08\n"));
}

// Variants of a good file whose counts or indices do not fit: each is refused by the parse or
// by the validation, never read past its lists.
TEST(CobReader, MalformedCountsAndIndicesAreRefused) {
    const std::string good = Fixture("square.cob");
    // The replacement is a string and not a plain pointer because the last case builds its count
    // from 400 digits. The value 2147483648 is one more than a signed 32-bit integer holds.
    struct Case {
        const char *what;
        std::string with;
    } cases[] = {
        {"<3,0>", "<4,0>"},                        // vertex index past the list
        {"<3,0>", "<-1,0>"},                       // negative vertex index
        {"World Vertices 4", "World Vertices 40"}, // count above the lines present
        {"Faces 1", "Faces 2147483648"},           // 2^31
        {"Faces 1", "Faces -1"},
        {"verts 4", "verts 9"}, // more indices than the index line holds
        {"verts 4", "verts 0"}, // a face without vertices
        {"verts 4", "verts 2147483648"},
        {"Mat1 V0.06", "\r\nMat1 V0.06"},         // no materials left
        {"World Vertices 4", "World Vertices 3"}, // the fourth vertex line becomes a tag line
        {"Faces 1", "Faces 1e999"},               // beyond the range of a double
        {"verts 4", "verts 1e999"},
        {"<3,0>", "<1e999,0>"},
        {"World Vertices 4", "World Vertices " + std::string(400, '9')},
    };
    for (const Case &c : cases) {
        std::optional<CobModel> model = ParseCob(Replace(good, c.what, c.with));
        // Either stage may do the refusing, and the test does not say which. The parse result must
        // be tested first, since validating needs a model.
        EXPECT_FALSE(model && ValidateCobModel(*model)) << c.with;
    }
}

TEST(CobReader, TexturedFaceNeedsItsTextureVertices) {
    // The file has two texture vertices, so index 2 is one past the end.
    std::string text = Replace(Fixture("square.cob"), "<2,1>", "<2,2>");
    std::optional<CobModel> model = ParseCob(text);
    ASSERT_TRUE(model);
    EXPECT_TRUE(ValidateCobModel(*model)); // untextured: the texture index is not used
    // Adding a texture to the material makes the same index matter: the parse still accepts the
    // file, and only the validation refuses it.
    model = ParseCob(Replace(text, "ior 1", "ior 1\r\ntexture: 07red.png"));
    ASSERT_TRUE(model);
    EXPECT_FALSE(ValidateCobModel(*model));
}

// Damaged copies of the fixtures: the parse and the validation never throw and never read past
// a list (the reader ASan group checks the second).
TEST(CobReader, DamagedModelsAreParsedOrRefused) {
    for (const char *file : {"square.cob", "group.cob"})
        for (const std::string &bad : testing::Mutations(Fixture(file), 300)) {
            std::optional<CobModel> model;
            ASSERT_NO_THROW(model = ParseCob(bad)) << file;
            // The validation's answer is ignored, since a damaged copy may still be a valid model.
            // The call is there to run its checks on odd data.
            if (model)
                ValidateCobModel(*model);
        }
}

TEST(CobReader, ReadsTheAssimpTestModels) {
    const std::string folder = "/usr/share/assimp/models/COB/";
    // These models come from a system package, so a machine without it skips the test instead of
    // failing.
    if (!std::filesystem::exists(folder))
        GTEST_SKIP() << "assimp-testmodels is not installed";
    struct Case {
        const char *file;
        size_t meshes, vertices, faces, materials; // of each mesh
    } cases[] = {
        {"spider_4_3_ascii.cob", 1, 762, 1368, 4},
        {"spider_6_6_ascii.cob", 1, 762, 1368, 4},
        {"molecule_ascii.cob", 4, 114, 128, 1},
        {"dwarf_ascii.cob", 1, 1485, 1896, 2},
    };
    // The expected vertex, face and material counts apply to each mesh separately: the molecule
    // has four meshes with 114 vertices each. The mesh count is summed over all parts, so it does
    // not depend on how the meshes are grouped.
    for (const Case &c : cases) {
        std::optional<CobModel> model = ParseCob(ReadAllText(folder + c.file));
        ASSERT_TRUE(model) << c.file;
        size_t meshes = 0;
        for (const ModelPart &part : model->Parts) {
            for (const ModelMesh &mesh : part.Meshes) {
                ++meshes;
                EXPECT_EQ(mesh.Vertices.size(), c.vertices) << c.file;
                EXPECT_EQ(mesh.Faces.size(), c.faces) << c.file;
                EXPECT_EQ(mesh.Materials.size(), c.materials) << c.file;
            }
        }
        EXPECT_EQ(meshes, c.meshes) << c.file;
        EXPECT_TRUE(ValidateCobModel(*model)) << c.file;
    }
}

} // namespace
} // namespace tarvo
