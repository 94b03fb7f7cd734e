/*
 * Compiles the 3D models into GL display lists and keeps the names of those lists. A load turns an
 * index into a row of the model set, takes the list and the file name from it and tries the model
 * file; when that gives no model, a sphere or arrow built in code fills the same list. The lists
 * have to be generated before loading, because a list name of 0 is skipped. Loading does nothing
 * until the main view has a GL context. A reading problem is kept in one shared text, which the
 * end of the load shows as its status note.
 */
#include "render/models.h"

#include "common/codepage.h"
#include "common/files.h"
#include "common/number_format.h"
#include "common/quantity_format.h"
#include "engine/launch_fields.h"
#include "engine/stages.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/gl_surface.h"
#include "render/body_textures.h"
#include "render/cob_reader.h"
#include "render/frame_record.h"
#include "render/gl_state.h"
#include "render/model_textures.h"
#include "render/view_windows.h"
#include "startup/link_settings.h"
#include "startup/named_colours.h"
#include "startup/startup.h"
#include "startup/status_note.h"
#include "state/simulation.h"
#include "state/views.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>

namespace tarvo {

// First name of six consecutive lists: offset 0 is the balloon, offsets 1 to 5 are the stages. The
// empty variants use the same offsets from their own base.
int32_t StageModelLists = 0;
int32_t EmptyStageModelLists = 0;
int32_t HoverModelList = 0, SatelliteModelList = 0, RoverModelList = 0, StationModelList = 0,
        TrackingModelList = 0;

namespace {

struct ModelList {
    int32_t *list;
    int32_t count;
};

// Creation and deletion both walk this table, so the counts stay matched. The 6 has to cover the
// offsets 0 to 5 that LoadModel adds to the base.
constexpr std::array<ModelList, 7> kModelLists = {{
    {&StageModelLists, 6},
    {&EmptyStageModelLists, 6},
    {&HoverModelList, 1},
    {&SatelliteModelList, 1},
    {&RoverModelList, 1},
    {&StationModelList, 1},
    {&TrackingModelList, 1},
}};

} // namespace

int32_t PlainSphereList = 0, StarsList = 0, CompassList = 0, CompassFlatList = 0,
        CompassGridList = 0;
int32_t FlatGridList = 0;

// May be left unset; the fields read from stage models are then dropped.
std::function<void(int32_t row, ModelField field, const std::string &text)> SetStageModelField;

// Generates the names first, since LoadModel skips a family whose base is 0. The old names are
// overwritten here without being freed, so DeleteModelLists belongs before a repeated call. The
// texture cache is emptied at the start, which is why LoadModels is not asked to drop it again.
int32_t CreateModelLists() {
    DeleteModelTextures();
    for (const ModelList &m : kModelLists)
        *m.list = static_cast<int32_t>(glGenLists(m.count));
    LoadModels(false, false);
    return GetStageModel();
}

void DeleteModelLists() {
    for (const ModelList &m : kModelLists)
        DeleteLists(*m.list, m.count);
    DeleteModelTextures();
}

namespace {

// The GL state every model list sets up and leaves behind: depth and culling with clockwise
// front faces, lighting with normalised normals.
void BeginModelState() {
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glEnable(GL_LIGHTING);
    glEnable(GL_NORMALIZE);
}

// Sets fixed values instead of restoring the earlier ones: after a list has run, depth test, depth
// writes, culling and lighting are off, whatever the caller had. Drawing code that follows has to
// switch on what it needs.
void EndModelState() {
    glDisable(GL_LIGHTING);
    glDisable(GL_NORMALIZE);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
}

constexpr double kDegree = std::numbers::pi / 180;

// The Stages row a stage model's fields go to; the area is not among them.
class StageRowFields : public ModelFieldSink {
public:
    explicit StageRowFields(int32_t row) : row_(row) {}
    void SetField(ModelField field, const std::string &text) override {
        if (field != ModelField::Area && SetStageModelField)
            SetStageModelField(row_, field, text);
    }

private:
    int32_t row_;
};

enum class Fallback { Sphere, Arrow };

// One row of the model set.
struct ModelSetRow {
    int32_t index;
    int32_t *list;      // the first list of the row's family
    const char *name;   // the fixed model name ("Stage" gets the stage number)
    std::string *file;  // the Link setting naming the file, or none
    int32_t fieldsRow;  // the Stages row of the Model field and the fields, 0 none
    bool hasEmpty;      // stages and the balloon have an empty variant
    Fallback fallback;
    double length;      // the arrow's
};

// The rows hold the addresses of the list variables and settings, so each load sees their current
// values. The row with index 1 serves stages 1 to 5; its length is that of stage 1, and LoadModel
// shortens it for the later ones.
const std::array<ModelSetRow, 7> kModelSet = {{
    {-3, &RoverModelList, "Rover", &RoverModel, 0, false, Fallback::Sphere, 0},
    {-2, &StationModelList, "Station", &StationModel, 0, false, Fallback::Sphere, 0},
    {-1, &TrackingModelList, "Tracking", &TrackingModel, 0, false, Fallback::Sphere, 0},
    {0, &StageModelLists, "Balloon", nullptr, 0, true, Fallback::Sphere, 0},
    {1, &StageModelLists, "Stage", nullptr, 1, true, Fallback::Arrow, 20},
    {6, &HoverModelList, "Hover", nullptr, 6, false, Fallback::Arrow, 8},
    {7, &SatelliteModelList, "Satellite", nullptr, 7, false, Fallback::Arrow, 0},
}};

const ModelSetRow *RowFor(int32_t index) {
    for (const ModelSetRow &row : kModelSet)
        if (row.index == index || (row.index == 1 && index >= 1 && index <= 5))
            return &row;
    return nullptr;
}

bool HaveGL() {
    return MainView.GLContext != nullptr;
}

// Called after the lists are complete, so the repaint already shows the new shapes. The main
// view's context is made current again because the other views were painted in between and later
// GL calls expect the main one. A redraw of the main view is requested only when RunState is 0.
void RedrawAfterLoad() {
    // The Model and Model2 windows draw their frame when asked to paint; they are drawn apart
    // from the run loop's frames, so even while it runs.
    bool drawn = false;
    for (ViewData *view : {&ModelView, &Model2View})
        if (GlSurface *surface = ViewSurface(*view); view->GLContext && surface) {
            surface->repaint();
            drawn = true;
        }
    if (drawn)
        MakeViewCurrent(MainView);
    if (RunState == 0)
        RequestRedraw(-2);
}

// What could not be read during a load: shown when the load ends instead of clearing the note.
std::string modelProblem;

void EndModelStatus() {
    if (modelProblem.empty())
        ShowStatus("");
    else
        ShowStatus(modelProblem, 5000);
    modelProblem.clear();
}

} // namespace

// Without dropTextures the models take their textures from the cache; with it the pictures are
// read from disk again. The single loads run without their own status and redraw, so both happen
// once, at the end.
void LoadModels(bool redraw, bool dropTextures) {
    if (!HaveGL())
        return;
    ShowStatus("Loading 3D models \xE2\x80\xA6");
    // Lets pending events run so that the note can appear before the long load. Event handlers may
    // therefore run at this point, before any list has been changed.
    DoEvents();
    if (dropTextures)
        DeleteModelTextures();
    // Makes 17 loads, one for each list in kModelLists: 11 indices, and the empty variants of 0 to
    // 5.
    for (int32_t index = -3; index <= 7; ++index) {
        LoadModel(index, false, false, false);
        if (index >= 0 && index <= 5)
            LoadModel(index, false, true, false);
    }
    EndModelStatus();
    if (redraw)
        RedrawAfterLoad();
}

// Fills one list, from the model file or else with the built-in shape. An index outside -3 to 7
// matches no row and is ignored. For rows without an empty variant the empty flag has no effect,
// and the normal list is loaded.
void LoadModel(int32_t index, bool showStatus, bool empty, bool redraw) {
    if (!HaveGL())
        return;
    const ModelSetRow *row = RowFor(index);
    if (!row)
        return;
    if (showStatus) {
        ShowStatus("Loading 3D model \xE2\x80\xA6");
        DoEvents();
    }
    const bool stage = row->index == 1;
    const bool emptyVariant = empty && row->hasEmpty;
    const std::string suffix = emptyVariant ? "Empty" : "";
    int32_t list = emptyVariant ? EmptyStageModelLists : *row->list;
    // The offset is added only to a generated base: with base 40 stage 3 gets list 43, but with
    // base 0 it would get list 3, which may belong to something else.
    if (list != 0 && (stage || row->index == 0))
        list += index;
    if (list != 0) {
        std::string file, name = row->name;
        if (stage)
            name += std::to_string(index);
        name += suffix;
        const int32_t fieldsRow = stage ? index : row->fieldsRow;
        if (row->file) {
            file = *row->file;
        } else if (fieldsRow != 0) {
            // With "Probe" in the Model field of stage 2, the empty variant looks for
            // "ProbeEmpty". A blank field stays blank instead of becoming "Empty", so that ReadCob
            // falls back to the fixed name "Stage2Empty".
            file = MissionFields.RowText("Model", fieldsRow);
            if (stage && !file.empty())
                file += suffix;
        }
        // Only the flying variant fills the stage's fields: the empty one would overwrite them
        // with the jettisoned shape's values.
        StageRowFields fields(fieldsRow);
        const bool withFields = fieldsRow != 0 && !emptyVariant;
        // Stays 0 when ReadCob throws, so an exception leads to the built-in shape just as a
        // missing file does.
        int16_t read = 0;
        try {
            read = ReadCob(list, file, name, withFields ? &fields : nullptr);
        } catch (const std::exception &e) {
            // An unreadable model is drawn as the built-in shape; the load goes on.
            modelProblem =
                "Could not read 3D model " + (file.empty() ? name : file) + ": " + e.what();
            ShowStatus(modelProblem, 5000);
        }
        // ReadCob answers -1 for a compiled model. The stage arrows get shorter with the number:
        // 20 for stage 1, 14 for stage 2 and 8 for stages 3 to 5, with fins on stage 1 only.
        if (read != -1) {
            if (row->fallback == Fallback::Sphere)
                BuildSphereModel(list, 2, 10);
            else if (stage)
                BuildArrowModel(list, row->length - 6 * (std::min(index, 3) - 1), index == 1);
            else
                BuildArrowModel(list, row->length, false);
        }
    }
    if (showStatus)
        EndModelStatus();
    if (redraw)
        RedrawAfterLoad();
}

// Stacks quad strips from the south pole to the north pole along z. The step should divide 180 so
// that the last strip ends at the pole: step 10 gives 18 strips of 36 quads, the last one from 80
// to 90 degrees.
void BuildSphereModel(int32_t list, double r, int32_t step) {
    // A step of 0 or less would keep the loops below from ending.
    step = std::max(step, 1);
    glNewList(static_cast<GLuint>(list), GL_COMPILE);
    BeginModelState();
    SetColour(ColorRoverModel);
    auto vertex = [r](int32_t latitude, int32_t longitude) {
        const double p = latitude * kDegree, l = longitude * kDegree;
        const double x = r * std::cos(p) * std::sin(l), y = r * std::cos(p) * std::cos(l),
                     z = r * std::sin(p);
        // The position serves as the normal. Its length is r, not 1, and GL_NORMALIZE from
        // BeginModelState brings it to unit length.
        glNormal3d(x, y, z);
        glVertex3d(x, y, z);
    };
    for (int32_t phi = -90; phi <= 90 - step; phi += step) {
        glBegin(GL_QUAD_STRIP);
        for (int32_t lambda = 0; lambda <= 360; lambda += step) {
            // Longitude runs from +y towards +x, so with the upper vertex first the quads are
            // clockwise seen from outside, as GL_CW front faces need. In the other order culling
            // would remove the near side and leave the inside visible.
            vertex(phi + step, lambda);
            vertex(phi, lambda);
        }
        glEnd();
    }
    EndModelState();
    glEndList();
}

// Unlike the other models this list sets neither depth, culling nor lighting state, only the
// colour, and it gives no normals; it is drawn with the state the caller has. The tip lies 2
// beyond the shaft: length 20 puts it at z = 22.
void BuildArrowModel(int32_t list, double length, bool fins) {
    glNewList(static_cast<GLuint>(list), GL_COMPILE);
    SetColour(ColorShipModel);
    // Takes exactly 16 points, which make four separate quads.
    auto quads = [](const std::array<std::array<double, 3>, 16> &v) {
        glBegin(GL_QUADS);
        for (const auto &p : v)
            glVertex3d(p[0], p[1], p[2]);
        glEnd();
    };
    if (fins)
        quads({{{0, 0, 0}, {0, 0, 4}, {3, 0, 1}, {3, 0, 0},
                {0, 0, 0}, {0, 0, 4}, {-3, 0, 1}, {-3, 0, 0},
                {0, 0, 0}, {0, 0, 4}, {0, 3, 1}, {0, 3, 0},
                {0, 0, 0}, {0, 0, 4}, {0, -3, 1}, {0, -3, 0}}});
    if (length > 0) {
        glBegin(GL_QUAD_STRIP);
        // The angles 360 to 0 in steps of 60 give seven points, the last on top of the first,
        // which closes the six-sided shaft. The cone below uses the same corners, so its base
        // meets the shaft's end.
        for (int32_t a = 360; a >= 0; a -= 60) {
            glVertex3d(std::sin(a * kDegree), std::cos(a * kDegree), length);
            glVertex3d(std::sin(a * kDegree), std::cos(a * kDegree), 0);
        }
        glEnd();
    }
    glBegin(GL_TRIANGLE_FAN);
    glVertex3d(0, 0, length + 2);
    for (int32_t a = 360; a >= 0; a -= 60)
        glVertex3d(std::sin(a * kDegree), std::cos(a * kDegree), length);
    glEnd();
    // Without a shaft the shape is the cone standing on z = 0 with four flat panels around it,
    // reaching from 1.5 to 5 along x and y. The exact comparison works because the table holds a
    // literal 0.
    if (length == 0)
        quads({{{1.5, -1, 0}, {1.5, 1, 0}, {5, 1, 0}, {5, -1, 0},
                {-1.5, -1, 0}, {-1.5, 1, 0}, {-5, 1, 0}, {-5, -1, 0},
                {-1, 1.5, 0}, {1, 1.5, 0}, {1, 5, 0}, {-1, 5, 0},
                {-1, -1.5, 0}, {1, -1.5, 0}, {1, -5, 0}, {-1, -5, 0}}});
    glEndList();
}

namespace {

ModelVector Sub(const ModelVector &a, const ModelVector &b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

ModelVector Cross(const ModelVector &a, const ModelVector &b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double Length(const ModelVector &a) {
    return std::sqrt(double{a[0]} * a[0] + double{a[1]} * a[1] + double{a[2]} * a[2]);
}

// The whole file as UTF-8 text, read in one block: models run to megabytes and are read again
// at every preset load and colour change. "" when it cannot be read.
std::string ReadModelText(const std::string &path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return "";
    const std::streamoff size = in.tellg();
    if (size <= 0)
        return "";
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), size))
        return "";
    const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // ASCII bytes are the same in Windows-1252 and UTF-8, so the conversion can be skipped for
    // them.
    if (ascii)
        return bytes;
    return Cp1252ToUtf8(bytes);
}

// A zero coordinate is passed on as blank text, not as "0.000".
std::string CenterText(float value) {
    return value == 0 ? std::string() : FormatSize(value, "0.000", false);
}

} // namespace

// Turns a parsed model into the given list and answers -1, or 0 when it has no parts or fails
// validation. The 0 comes before glNewList, so the list is untouched and the caller can build its
// fallback in it. Area and the area-weighted Ks are summed while the faces are emitted, and go to
// the sink after the list is closed. Each material's Texture is filled in on the way, which is why
// the model is not const.
int16_t CompileCobModel(int32_t list, CobModel &model, const std::string &modelFileName,
                        ModelFieldSink *fields) {
    if (model.Parts.empty() || !ValidateCobModel(model))
        return 0;
    // Textures are made before the list is opened: their uploads must not be compiled into it.
    for (ModelPart &part : model.Parts)
        for (ModelMesh &mesh : part.Meshes)
            for (ModelMaterial &m : mesh.Materials)
                if (!m.TexturePath.empty())
                    m.Texture = LoadModelTexture(m.TexturePath, modelFileName);

    glNewList(static_cast<GLuint>(list), GL_COMPILE);
    BeginModelState();
    glPushMatrix();
    // GL applies the matrices last to first: a vertex goes through its mesh transform, is shifted
    // by the first part's centre, turned by that part's axes and finally scaled by 50. All parts
    // share this frame, so they keep their places relative to the first.
    glScalef(50, 50, 50);
    double area = 0, weighted = 0;
    const ModelPart &first = model.Parts.front();
    const ModelAxes &ax = first.Axes;
    // Written column by column as GL expects: each axis of the first part fills one column, with
    // no translation.
    const GLfloat frame[16] = {ax[0][0], ax[0][1], ax[0][2], 0, ax[1][0], ax[1][1], ax[1][2], 0,
                               ax[2][0], ax[2][1], ax[2][2], 0, 0,        0,        0,        1};
    glMultMatrixf(frame);
    glTranslatef(-first.Center[0], -first.Center[1], -first.Center[2]);
    bool texturing = false;
    // Remembered across meshes, since disabling texturing does not unbind the texture; a run of
    // faces with one texture binds it once.
    GLuint bound = 0;
    for (const ModelPart &part : model.Parts) {
        for (const ModelMesh &mesh : part.Meshes) {
            glPushMatrix();
            GLfloat m[16];
            // Rows as read become GL's columns, so the translation lands in the fourth column.
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c)
                    m[c * 4 + r] = mesh.Transform[r][c];
            glMultMatrixf(m);
            for (const ModelFace &face : mesh.Faces) {
                const ModelMaterial &mat = FaceMaterial(mesh, face);
                const bool textured = mat.Texture != 0;
                if (textured) {
                    if (!texturing)
                        glEnable(GL_TEXTURE_2D);
                    texturing = true;
                    if (bound != static_cast<GLuint>(mat.Texture)) {
                        bound = static_cast<GLuint>(mat.Texture);
                        glBindTexture(GL_TEXTURE_2D, bound);
                    }
                    // White leaves the texel colours untinted under GL_MODULATE.
                    glColor4f(1, 1, 1, 1);
                } else {
                    if (texturing)
                        glDisable(GL_TEXTURE_2D);
                    texturing = false;
                    glColor4f(mat.Red, mat.Green, mat.Blue, mat.Alpha);
                }
                glBegin(GL_TRIANGLE_FAN);
                const size_t n = face.Vertices.size();
                const ModelVector &v0 = mesh.Vertices[face.Vertices[0]];
                // Sets the normal of the fan triangle made of v0, b and a, and adds its area, half
                // the length of the cross product. Passing the later vertex as a turns the normal
                // to the side from which the fan looks clockwise, matching GL_CW: (0,0,0),
                // (1,0,0), (0,1,0) give (0,0,-1) and area 0.5. The vertices are the mesh's own, so
                // neither its transform nor the scale of 50 enters the area.
                auto addTriangle = [&](const ModelVector &a, const ModelVector &b) {
                    ModelVector normal = Cross(Sub(a, v0), Sub(b, v0));
                    glNormal3f(normal[0], normal[1], normal[2]);
                    double triangle = Length(normal) / 2;
                    area += triangle;
                    weighted += triangle * mat.Ks;
                };
                // The normal has to be set before the first vertex is sent, so the first triangle
                // is handled ahead of the loop. From the fourth vertex on, each one completes
                // another triangle: a face of 5 vertices counts 3.
                if (n >= 3)
                    addTriangle(mesh.Vertices[face.Vertices[2]], mesh.Vertices[face.Vertices[1]]);
                for (size_t k = 0; k < n; ++k) {
                    if (textured) {
                        const auto &uv = mesh.TextureVertices[face.TextureVertices[k]];
                        // With 2 repeats and offset 0.25, a coordinate of 0.5 becomes 0.75.
                        glTexCoord2f(mat.URepeats * uv[0] - mat.UOffset,
                                     mat.VRepeats * uv[1] - mat.VOffset);
                    }
                    if (k >= 3)
                        addTriangle(mesh.Vertices[face.Vertices[k]],
                                    mesh.Vertices[face.Vertices[k - 1]]);
                    const ModelVector &v = mesh.Vertices[face.Vertices[k]];
                    glVertex3f(v[0], v[1], v[2]);
                }
                glEnd();
            }
            // Each mesh ends with texturing off, and the flag follows, so the next textured face
            // enables it again.
            glDisable(GL_TEXTURE_2D);
            texturing = false;
            glPopMatrix();
        }
    }
    glPopMatrix();
    EndModelState();
    glEndList();

    if (fields) {
        fields->SetField(ModelField::CenterX, CenterText(first.CenterOfMass[0]));
        fields->SetField(ModelField::CenterY, CenterText(first.CenterOfMass[1]));
        fields->SetField(ModelField::CenterZ, CenterText(first.CenterOfMass[2]));
        // Faces without area would make the average below a division by zero; area and emissivity
        // are then not sent, though the centre fields are. The emissivity is the mean Ks by area:
        // 2 units at 0.5 and 1 unit at 0.2 give 1.2 / 3 = 0.40.
        if (area > 0 && std::isfinite(area)) {
            fields->SetField(ModelField::Area, FormatArea(area, "0.000"));
            fields->SetField(ModelField::Emissivity, FormatNumber(weighted / area, "0.00"));
        }
    }
    return -1;
}

// The given file name takes precedence over the fixed model name. The one chosen also goes to
// CompileCobModel, where it names the sub-folder and the cache key of the textures. Exceptions are
// left to the caller.
int16_t ReadCob(int32_t list, const std::string &fileName, const std::string &modelName,
                ModelFieldSink *fields) {
    const std::string name = fileName.empty() ? modelName : fileName;
    if (name.empty())
        return 0;
    std::string text;
    for (const std::string &candidate :
         {ModelsFolder + name + ".cob", ModelsFolder + name + "/" + name + ".cob"}) {
        std::string path = ResolvePath(candidate);
        if (FileExists(path)) {
            text = ReadModelText(path);
            // The first file that exists decides: if it cannot be read, the one in the sub-folder
            // is not tried.
            break;
        }
    }
    std::optional<CobModel> model = ParseCob(text);
    if (!model)
        return 0;
    return CompileCobModel(list, *model, name, fields);
}

// Covers the single lists of the map layers, grids, stars and plain sphere. The model lists are
// left alone, as DeleteModelLists frees those together with their textures.
void DeleteLayerLists() {
    for (int32_t *list :
         {&PlainSphereList, &StarsList, &CompassList, &CompassFlatList, &CompassGridList,
          &AirspacesList, &AirspacesFlatList, &PopulatedAreasList, &PopulatedAreasFlatList,
          &LandLimitsList, &LandLimitsFlatList, &SeaLimitsList, &SeaLimitsFlatList,
          &FlatGridList})
        DeleteLists(*list);
}

} // namespace tarvo
