// The model set: built-in shapes measured by GL feedback, model files per stage row and the
// stage fields they fill, and loading with OpenGL off.
#include "common/files.h"
#include "engine/launch_fields.h"
#include "render/model_textures.h"
#include "render/models.h"
#include "render_gl.h"
#include "startup/startup.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <unistd.h>

namespace tarvo {
namespace {

struct Extent {
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9, minZ = 1e9, maxZ = -1e9;
    bool drawn = false;
};

constexpr int kSide = 800;

// The pixels a list lights in an orthographic view, as (a, b) intervals of the view's axes.
// Llvmpipe's feedback mode crashes on some mixed-primitive lists, so the shape is measured by
// rendering it: top view (x, y), and the two side views (x, z) and (y, z).
void Silhouette(int32_t list, double kHalf, int view, double &minA, double &maxA, double &minB,
                double &maxB, bool &drawn) {
    glViewport(0, 0, kSide, kSide);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-kHalf, kHalf, -kHalf, kHalf, -4 * kHalf, 4 * kHalf);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (view >= 1)
        glRotated(-90, 1, 0, 0); // screen y = model z
    if (view == 2)
        glRotated(-90, 0, 0, 1); // screen x = model y
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    // Every lit face fully bright whatever the light.
    const GLfloat white[4] = {1, 1, 1, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, white);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, white);
    // The model lists turn culling on; the face they cull is left to us, so both are drawn.
    for (GLenum culled : {GL_BACK, GL_FRONT}) {
        glCullFace(culled);
        glCallList(static_cast<GLuint>(list));
    }
    glPopAttrib();
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glFinish();
    std::vector<uint8_t> rgba(kSide * kSide * 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, kSide, kSide, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const uint8_t *p = &rgba[(y * kSide + x) * 4];
            if (p[0] == 0 && p[1] == 0 && p[2] == 0)
                continue;
            const double a = (x + 0.5) / kSide * 2 * kHalf - kHalf;
            const double b = (y + 0.5) / kSide * 2 * kHalf - kHalf;
            minA = std::min(minA, a), maxA = std::max(maxA, a);
            minB = std::min(minB, b), maxB = std::max(maxB, b);
            drawn = true;
        }
}

// What a list draws within ±half model units, to half / 400 (a sixteenth unit by default).
Extent ListExtent(int32_t list, double half = 25) {
    Extent e;
    Silhouette(list, half, 0, e.minX, e.maxX, e.minY, e.maxY, e.drawn);
    Silhouette(list, half, 1, e.minX, e.maxX, e.minZ, e.maxZ, e.drawn);
    Silhouette(list, half, 2, e.minY, e.maxY, e.minZ, e.maxZ, e.drawn);
    return e;
}

constexpr double kPixel = 0.15; // a narrow tip lights no pixel centre in its last 2 pixels

// A scratch Models folder made before OpenGL starts (which loads the set).
struct ModelsFolderScope {
    ModelsFolderScope() {
        folder = std::filesystem::temp_directory_path() /
                 ("tarvo_models_" + std::to_string(::getpid()) + "_" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        saved = ModelsFolder;
        ModelsFolder = folder.string() + "/";
        savedFields = MissionFields;
        MissionFields = LaunchFields{};
    }
    ~ModelsFolderScope() {
        ModelsFolder = saved;
        MissionFields = savedFields;
        SetStageModelField = nullptr;
        std::filesystem::remove_all(folder);
    }
    void Put(const std::string &fixture, const std::string &name) {
        std::filesystem::copy_file(std::filesystem::path(TARVO_SOURCE_DIR) /
                                       "tests/render/fixtures/cob" / fixture,
                                   folder / name);
    }
    std::filesystem::path folder;
    std::string saved;
    LaunchFields savedFields;
};

class ModelSetTest : public testing::Test {
protected:
    ModelsFolderScope models_;
    test::MainViewGL gl_{kSide, kSide};
};

TEST_F(ModelSetTest, EmptyModelsFolderGivesTheBuiltInShapes) {
    MAIN_VIEW_GL_OR_FAIL(gl_);
    struct Case {
        const char *what;
        int32_t list;
        double top;          // z of the nose tip
        double halfX, halfY; // largest |x| and |y|
    };
    // The hexagon's corners lie on y: it spans ±1 in y and ±sin 60° in x.
    const double rod = std::sqrt(3.0) / 2;
    const Case arrows[] = {
        {"stage 1", StageModelLists + 1, 22, 3, 3},
        {"empty stage 1", EmptyStageModelLists + 1, 22, 3, 3},
        {"stage 2", StageModelLists + 2, 16, rod, 1},
        {"stage 3", StageModelLists + 3, 10, rod, 1},
        {"stage 5", StageModelLists + 5, 10, rod, 1},
        {"hover", HoverModelList, 10, rod, 1},
        {"payload", SatelliteModelList, 2, 5, 5},
    };
    for (const Case &c : arrows) {
        SCOPED_TRACE(c.what);
        const Extent e = ListExtent(c.list);
        ASSERT_TRUE(e.drawn);
        EXPECT_NEAR(e.minZ, 0, kPixel);
        EXPECT_NEAR(e.maxZ, c.top, kPixel);
        EXPECT_NEAR(e.minX, -c.halfX, kPixel);
        EXPECT_NEAR(e.maxX, c.halfX, kPixel);
        EXPECT_NEAR(e.minY, -c.halfY, kPixel);
        EXPECT_NEAR(e.maxY, c.halfY, kPixel);
    }
    const std::pair<const char *, int32_t> spheres[] = {
        {"balloon", StageModelLists},      {"burst balloon", EmptyStageModelLists},
        {"rover", RoverModelList},         {"station", StationModelList},
        {"tracked object", TrackingModelList}};
    for (const auto &[what, list] : spheres) {
        SCOPED_TRACE(what);
        const Extent e = ListExtent(list);
        ASSERT_TRUE(e.drawn);
        for (double v : {-e.minX, e.maxX, -e.minY, e.maxY, -e.minZ, e.maxZ})
            EXPECT_NEAR(v, 2, kPixel);
    }
}

class RecordedFields {
public:
    RecordedFields() {
        SetStageModelField = [this](int32_t row, ModelField f, const std::string &text) {
            fields[{row, f}] = text;
        };
    }
    std::map<std::pair<int32_t, ModelField>, std::string> fields;
};

TEST_F(ModelSetTest, StageModelFieldReadsBothVariantsAndTakesFieldsFromTheFlyingOne) {
    MAIN_VIEW_GL_OR_FAIL(gl_);
    // The flying model: ks 0.5, no centre of mass; the empty one: ks 0 and a centre of mass.
    models_.Put("square.cob", "Lifter.cob");
    models_.Put("group.cob", "LifterEmpty.cob");
    MissionFields.SetRowText("Model", 2, "Lifter");
    RecordedFields recorded;
    LoadModels(false, false);

    // The unit square moved by 2 along x, 50 scene units per model unit: x 100 to 150.
    const Extent flying = ListExtent(StageModelLists + 2, 200);
    EXPECT_NEAR(flying.minX, 100, 2);
    EXPECT_NEAR(flying.maxX, 150, 2);
    // The group's triangle is 100 units across, not the 2-unit wide arrow.
    const Extent jettisoned = ListExtent(EmptyStageModelLists + 2, 400);
    EXPECT_TRUE(jettisoned.drawn);
    EXPECT_GT(jettisoned.maxX - jettisoned.minX, 50);
    // Stage 3 keeps its arrow.
    EXPECT_NEAR(ListExtent(StageModelLists + 3).maxZ, 10, kPixel);

    using Key = std::pair<int32_t, ModelField>;
    // Exactly the flying model's fields of row 2, and no area.
    EXPECT_EQ(recorded.fields, (std::map<Key, std::string>{{Key{2, ModelField::Emissivity}, "0.50"},
                                                           {Key{2, ModelField::CenterX}, ""},
                                                           {Key{2, ModelField::CenterY}, ""},
                                                           {Key{2, ModelField::CenterZ}, ""}}));
}

TEST_F(ModelSetTest, DefaultNamesAreTriedForEveryVariant) {
    MAIN_VIEW_GL_OR_FAIL(gl_);
    std::filesystem::create_directories(models_.folder / "Stage4Empty");
    models_.Put("square.cob", "Stage4Empty/stage4empty.cob"); // sub-folder, any case
    models_.Put("square.cob", "balloon.cob");
    LoadModels(false, true);
    EXPECT_NEAR(ListExtent(EmptyStageModelLists + 4, 200).maxX, 150, 2);
    EXPECT_NEAR(ListExtent(StageModelLists + 4).maxZ, 10, kPixel);
    EXPECT_NEAR(ListExtent(StageModelLists, 200).maxX, 150, 2);
    EXPECT_NEAR(ListExtent(EmptyStageModelLists).maxZ, 2, kPixel); // the burst balloon
}

TEST(ModelSetWithoutGL, LoadModelsChangesNothing) {
    ModelsFolderScope models;
    models.Put("square.cob", "Stage1.cob");
    ASSERT_EQ(MainView.GLContext, nullptr);
    const auto savedTextures = ModelTextures;
    ModelTextures = {{"Stage1/skin.bmp", 77}};
    const int32_t savedList = StageModelLists;
    StageModelLists = 500;
    LoadModels(true, true);
    LoadModel(1, true, false, true);
    EXPECT_EQ(ModelTextures, (std::map<std::string, int32_t>{{"Stage1/skin.bmp", 77}}));
    EXPECT_EQ(StageModelLists, 500);
    ModelTextures = savedTextures;
    StageModelLists = savedList;
}

} // namespace
} // namespace tarvo
