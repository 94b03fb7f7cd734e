#include "render/models.h"

#include "common/files.h"
#include "common/number_format.h"
#include "common/quantity_format.h"
#include "render/cob_reader.h"
#include "render/model_textures.h"
#include "startup/startup.h"

#include <GL/gl.h>

#include <cmath>

namespace tarvo {

int32_t StageModelLists = 0;
int32_t EmptyStageModelLists = 0;
int32_t HoverModelList = 0, SatelliteModelList = 0, RoverModelList = 0, StationModelList = 0,
        TrackingModelList = 0;

namespace {

struct ModelList {
    int32_t *list;
    int32_t count;
};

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

int32_t CreateModelLists() {
    for (const ModelList &m : kModelLists)
        *m.list = static_cast<int32_t>(glGenLists(m.count));
    return StageModelLists;
}

void DeleteModelLists() {
    for (const ModelList &m : kModelLists) {
        if (*m.list != 0)
            glDeleteLists(static_cast<GLuint>(*m.list), m.count);
        *m.list = 0;
    }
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

std::string CenterText(float value) {
    return value == 0 ? std::string() : FormatSize(value, "0.000", false);
}

} // namespace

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
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glEnable(GL_LIGHTING);
    glEnable(GL_NORMALIZE);
    glPushMatrix();
    glScalef(50, 50, 50);
    double area = 0, weighted = 0;
    const ModelPart &first = model.Parts.front();
    const ModelAxes &ax = first.Axes;
    const GLfloat frame[16] = {ax[0][0], ax[0][1], ax[0][2], 0, ax[1][0], ax[1][1], ax[1][2], 0,
                               ax[2][0], ax[2][1], ax[2][2], 0, 0,        0,        0,        1};
    glMultMatrixf(frame);
    glTranslatef(-first.Center[0], -first.Center[1], -first.Center[2]);
    bool texturing = false;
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
                auto addTriangle = [&](const ModelVector &a, const ModelVector &b) {
                    ModelVector normal = Cross(Sub(a, v0), Sub(b, v0));
                    glNormal3f(normal[0], normal[1], normal[2]);
                    double triangle = Length(normal) / 2;
                    area += triangle;
                    weighted += triangle * mat.Ks;
                };
                if (n >= 3)
                    addTriangle(mesh.Vertices[face.Vertices[2]], mesh.Vertices[face.Vertices[1]]);
                for (size_t k = 0; k < n; ++k) {
                    if (textured) {
                        const auto &uv = mesh.TextureVertices[face.TextureVertices[k]];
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
            glDisable(GL_TEXTURE_2D);
            texturing = false;
            glPopMatrix();
        }
    }
    glPopMatrix();
    glDisable(GL_LIGHTING);
    glDisable(GL_NORMALIZE);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEndList();

    if (fields) {
        fields->SetField(ModelField::CenterX, CenterText(first.CenterOfMass[0]));
        fields->SetField(ModelField::CenterY, CenterText(first.CenterOfMass[1]));
        fields->SetField(ModelField::CenterZ, CenterText(first.CenterOfMass[2]));
        if (area > 0 && std::isfinite(area)) {
            fields->SetField(ModelField::Area, FormatArea(area, "0.000"));
            fields->SetField(ModelField::Emissivity, FormatNumber(weighted / area, "0.00"));
        }
    }
    return -1;
}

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
            text = ReadAllText(path);
            break;
        }
    }
    std::optional<CobModel> model = ParseCob(text);
    if (!model)
        return 0;
    return CompileCobModel(list, *model, name, fields);
}

void DeleteLayerLists() {}

} // namespace tarvo
