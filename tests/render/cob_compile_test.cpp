// Reading .cob files into display lists: what the list draws, the stage fields and the textures.
#include "common/files.h"
#include "common/number_format.h"
#include "common/quantity_format.h"
#include "render/cob_reader.h"
#include "render/model_textures.h"
#include "render/models.h"
#include "texture_gl_support.h"

#include <QImage>

#include <map>

namespace tarvo {
namespace {

class RecordingFields : public ModelFieldSink {
public:
    void SetField(ModelField field, const std::string &text) override { fields[field] = text; }
    std::map<ModelField, std::string> fields;
};

class CobCompileTest : public test::TextureGlTest {
protected:
    void SetUp() override {
        TextureGlTest::SetUp();
        savedModels_ = ModelsFolder;
        ModelsFolder = folder_.string() + "/";
        list_ = static_cast<int32_t>(glGenLists(1));
    }
    void TearDown() override {
        glDeleteLists(static_cast<GLuint>(list_), 1);
        DeleteModelTextures();
        ModelsFolder = savedModels_;
        TextureGlTest::TearDown();
    }
    void PutModel(const std::string &fixture, const std::string &name) {
        const std::filesystem::path path =
            std::filesystem::path(TARVO_SOURCE_DIR) / "tests/render/fixtures/cob" / fixture;
        PutBytes(name, Bytes(ReadAllText(path.string())));
    }
    static std::vector<uint8_t> Bytes(const std::string &text) {
        return std::vector<uint8_t>(text.begin(), text.end());
    }
    // The vertices the list draws, in window coordinates of an identity projection on a
    // viewport of 1 x 1: with a modelview scaled by 1/1000 that is the model's scene x, y.
    std::vector<std::array<float, 2>> FeedbackVertices() {
        std::vector<GLfloat> buffer(4096);
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_2D, buffer.data());
        glRenderMode(GL_FEEDBACK);
        glViewport(0, 0, 2, 2);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Mirrored in y: the models' front faces wind clockwise, a square seen from above not.
        glScalef(1.0f / 1000, -1.0f / 1000, 1.0f / 1000);
        glDisable(GL_CULL_FACE);
        glCallList(static_cast<GLuint>(list_));
        glDisable(GL_CULL_FACE); // the list enables culling again on its way
        GLint n = glRenderMode(GL_RENDER);
        std::vector<std::array<float, 2>> out;
        for (GLint i = 0; i < n;) {
            GLfloat token = buffer[i++];
            if (token == GL_POLYGON_TOKEN) {
                int count = static_cast<int>(buffer[i++]);
                for (int k = 0; k < count; ++k, i += 2)
                    out.push_back({(buffer[i] - 1) * 1000, -(buffer[i + 1] - 1) * 1000});
            } else {
                break;
            }
        }
        return out;
    }
    int32_t list_ = 0;
    std::string savedModels_;
};

TEST_F(CobCompileTest, SquareIsScaledAndPlacedByItsMeshTransform) {
    PutModel("square.cob", "square.cob");
    RecordingFields fields;
    ASSERT_EQ(ReadCob(list_, "", "Square", &fields), -1); // the file name matches in any case
    GLint open = -1;
    glGetIntegerv(GL_LIST_INDEX, &open);
    EXPECT_EQ(open, 0);
    std::vector<std::array<float, 2>> v = FeedbackVertices();
    ASSERT_FALSE(v.empty());
    float minX = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (auto &p : v) {
        minX = std::min(minX, p[0]);
        maxX = std::max(maxX, p[0]);
        maxY = std::max(maxY, p[1]);
    }
    // Vertices 0..1 moved by 2 along x, then 50 scene units per model unit.
    EXPECT_NEAR(minX, 100, 0.5);
    EXPECT_NEAR(maxX, 150, 0.5);
    EXPECT_NEAR(maxY, 50, 0.5);
    // Area 1 from the stored vertices, ks 0.5 throughout; no centre of mass.
    EXPECT_EQ(fields.fields[ModelField::Area], FormatArea(1.0, "0.000"));
    EXPECT_EQ(fields.fields[ModelField::Emissivity], "0.50");
    EXPECT_EQ(fields.fields[ModelField::CenterX], "");
    EXPECT_EQ(fields.fields[ModelField::CenterZ], "");
}

TEST_F(CobCompileTest, GroupCentreOfMassFillsTheCentreFields) {
    RecordingFields fields;
    std::filesystem::create_directories(folder_ / "Group");
    PutModel("group.cob", "Group/group.cob"); // found in the model's own sub-folder
    ASSERT_EQ(ReadCob(list_, "group", "", &fields), -1);
    EXPECT_EQ(fields.fields[ModelField::CenterX], FormatSize(0.1, "0.000", false));
    EXPECT_EQ(fields.fields[ModelField::CenterY], "");
    EXPECT_EQ(fields.fields[ModelField::CenterZ], FormatSize(1.5, "0.000", false));
    // The face uses material 1 by number, which no material has: the first (ks 0) is used.
    EXPECT_EQ(fields.fields[ModelField::Emissivity], "0.00");
}

TEST_F(CobCompileTest, RefusedFilesCompileNothingAndLeaveNoListOpen) {
    const std::string good = ReadAllText(
        (std::filesystem::path(TARVO_SOURCE_DIR) / "tests/render/fixtures/cob/square.cob")
            .string());
    struct Case {
        std::string text;
    } cases[] = {
        {""},
        {"caligari V00.01ALH\r\n" + good.substr(good.find('\n') + 1)},
        {std::string(good).replace(good.find("<3,0>"), 5, "<9,0>")},
        {std::string(good).replace(good.find("Faces 1"), 7, "Faces 2147483648")},
        {good.substr(0, good.find("Mat1"))},
        {"Caligari V00.01ALH\r\nEND \r\n"},
    };
    for (const Case &c : cases) {
        PutBytes("bad.cob", Bytes(c.text));
        RecordingFields fields;
        EXPECT_EQ(ReadCob(list_, "bad", "", &fields), 0);
        GLint open = -1;
        glGetIntegerv(GL_LIST_INDEX, &open);
        EXPECT_EQ(open, 0);
        EXPECT_TRUE(FeedbackVertices().empty());
        EXPECT_TRUE(fields.fields.empty());
    }
    EXPECT_EQ(ReadCob(list_, "missing", "", nullptr), 0);
}

TEST_F(CobCompileTest, TextureLandsUnscaledInAPowerOfTwoImage) {
    QImage image(300, 200, QImage::Format_RGB888);
    image.fill(QColor(255, 0, 0));
    ASSERT_TRUE(image.save(QString::fromStdString((folder_ / "red.png").string())));
    const int32_t texture = LoadModelTexture("C:\\Models\\red.png", "group");
    ASSERT_NE(texture, 0);
    EXPECT_EQ(Level0(texture, GL_TEXTURE_WIDTH), 512);
    EXPECT_EQ(Level0(texture, GL_TEXTURE_HEIGHT), 256);
    std::vector<uint8_t> t = ReadBack(texture);
    auto texel = [&](int x, int y) {
        const uint8_t *p = &t[(static_cast<size_t>(y) * 512 + x) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(texel(0, 0), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(texel(299, 199), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(texel(300, 0), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(texel(0, 200), (std::array<int, 3>{0, 0, 0}));
    // The same file of the same model is shared; a missing one is answered but not cached.
    EXPECT_EQ(LoadModelTexture("red.png", "group"), texture);
    EXPECT_EQ(ModelTextures.count("group\\red.png"), 1u);
    EXPECT_NE(LoadModelTexture("none.png", "group"), 0);
    EXPECT_EQ(ModelTextures.count("group\\none.png"), 0u);
}

} // namespace
} // namespace tarvo
