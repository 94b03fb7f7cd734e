// Display lists of the 3D models (stages, payload, hover stage, rover, station, tracked object)
// and of the cached scene layers.
//
// The model reader and the layer drawers come with their own work; until then the lists are
// made empty and draw nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tarvo {

extern int32_t StageModelLists;      // 6 consecutive names: balloon, stages 1 to 5
extern int32_t EmptyStageModelLists; // 6 consecutive names
extern int32_t HoverModelList, SatelliteModelList, RoverModelList, StationModelList,
    TrackingModelList;
// VehicleModelList, the list the vehicle shows now, is kept by the stage code (engine/stages.h).

// Creates the model lists (empty); returns StageModelLists.
int32_t CreateModelLists();
// Deletes them.
void DeleteModelLists();
// The fields of the Stages window that a stage model fills; tests pass a recording one.
enum class ModelField { Area, Emissivity, CenterX, CenterY, CenterZ };
class ModelFieldSink {
public:
    virtual ~ModelFieldSink() = default;
    virtual void SetField(ModelField field, const std::string &text) = 0;
};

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
