#include "state/views.h"

namespace tarvo {

int32_t RenderTools = DefaultRenderTools;
int32_t RenderToolsExt = DefaultRenderToolsExt;
int32_t RenderToolsLabels = DefaultRenderToolsLabels;
int32_t DataTools = DefaultDataTools;
int32_t DataToolsExt = DefaultDataToolsExt;
int32_t GravityField = DefaultGravityField;
int32_t AtmosphereStyle = DefaultAtmosphereStyle;
int32_t Layers = DefaultLayers;

double AsymmetricRender = 0;

ViewData MainView = DefaultMainView();
ViewData ModelView = DefaultModelView();
ViewData Model2View = DefaultModel2View();
// The lists hold their element 0 from program start, so that the settings reader and the window
// code can index it before start-up has run SetDefaultViews.
std::vector<ViewData> Views{DefaultViewWindow()};
int32_t ViewCount = 1;
std::vector<ViewData> Graph3Ds{DefaultGraph3DView()};
int32_t Graph3DCount = 1;

void SetDefaultViews() {
    MainView = DefaultMainView();
    ModelView = DefaultModelView();
    Model2View = DefaultModel2View();
    Views.assign(1, DefaultViewWindow());
    ViewCount = 1;
    Graph3Ds.assign(1, DefaultGraph3DView());
    Graph3DCount = 1;
}

} // namespace tarvo
