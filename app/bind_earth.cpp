#include "app/bind_areas.h"

#include "scene/map_layers.h"
#include "startup/airspaces.h"
#include "startup/boundaries.h"

namespace tarvo {

// The loaders drop the map layer lists they feed, so the next frame compiles them again.
void BindEarth(MainWindow &) {
    BoundaryHooks.DeletePopulatedLists = DeletePopulatedLayerLists;
    BoundaryHooks.DeleteBoundaryLists = DeleteBoundaryLayerLists;
    AirspaceHooks.DeleteLists = DeleteAirspaceLayerLists;
}

} // namespace tarvo
