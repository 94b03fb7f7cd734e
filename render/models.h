// Display lists of the 3D models (stages, payload, hover stage, rover, station, tracked object)
// and of the cached scene layers. Every model list always holds something to draw: the model
// file when one is found and valid, else a built-in shape in model units (the vehicle's axis
// along +z).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace tarvo {

// The fields of the Stages window that a stage model fills; tests pass a recording one.
enum class ModelField { Area, Emissivity, CenterX, CenterY, CenterZ };
class ModelFieldSink {
public:
    virtual ~ModelFieldSink() = default;
    virtual void SetField(ModelField field, const std::string &text) = 0;
};

extern int32_t StageModelLists;      // 6 consecutive names: balloon, stages 1 to 5
extern int32_t EmptyStageModelLists; // 6 consecutive names
extern int32_t HoverModelList, SatelliteModelList, RoverModelList, StationModelList,
    TrackingModelList;
// VehicleModelList, the list the vehicle shows now, is kept by the stage code (engine/stages.h).

// The cached scene-layer lists that their drawers build on first use (0 = not built). The map
// layers' lists are in render/body_textures.h.
extern int32_t PlainSphereList, StarsList, CompassList, CompassFlatList, CompassGridList;
// The flat map's grid (0 until built); deleted with the cached layer lists.
extern int32_t FlatGridList;

// Creates the model lists, loads the whole set and returns GetStageModel() (which also sets
// VehicleModelList). Needs the main GL context current.
int32_t CreateModelLists();
// Deletes the model lists and the model textures.
void DeleteModelLists();

// Loads the whole set into the existing lists (their names stay): rover, station, tracked
// object, balloon, stages 1 to 5, hover stage, payload, each of the balloon and stages also in
// its empty variant. dropTextures first empties the texture cache so that changed texture files
// are read again. Nothing at all while the main view has no GL context.
void LoadModels(bool redraw, bool dropTextures);
// One model of the set: index -3 rover, -2 station, -1 tracked object, 0 balloon, 1..5 stage n,
// 6 hover stage, 7 payload; empty picks the empty variant of 0..5. Nothing for another index.
void LoadModel(int32_t index, bool showStatus, bool empty, bool redraw);
// The built-in shapes (model units): a sphere of the radius in bands of step degrees; an arrow
// of a hexagonal rod of the length (radius 1) with a 2-unit nose, four fins at its foot, or,
// for length 0, a nose with four panels.
void BuildSphereModel(int32_t list, double radius, int32_t step);
void BuildArrowModel(int32_t list, double length, bool fins);

// Where the stage models' emissivity and centre of mass go: row 1..5 a stage, 6 the hover
// stage, 7 the payload (the Stages window's rows). Empty: nowhere.
extern std::function<void(int32_t row, ModelField field, const std::string &text)>
    SetStageModelField;

struct CobModel;

// Reads the model file fileName (modelName when fileName is "") from the models folder or its
// sub-folder of that name and compiles it into the display list. -1 when compiled; 0 when
// the file is missing, not a model or its counts and indices do not fit (nothing compiled, no
// list left open). fields may be none.
int16_t ReadCob(int32_t list, const std::string &fileName, const std::string &modelName,
                ModelFieldSink *fields);
// Compiles a validated model into the list, loading its textures first; -1, or 0 when the
// model does not validate.
int16_t CompileCobModel(int32_t list, CobModel &model, const std::string &modelFileName,
                        ModelFieldSink *fields);

// Deletes the cached scene-layer lists so that their drawers rebuild them.
void DeleteLayerLists();

} // namespace tarvo
