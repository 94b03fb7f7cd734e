// The rover model window (Model, "Rover") and the stage model window (Model2, "3D model"):
// each shows its one record, ModelView or Model2View, drawn on request by DrawAuxView. Drags
// turn, zoom and pan the model camera (a left drag moves the rover window itself), and the
// program's shortcut keys go on to the main window while plain letters stay here.
#pragma once

#include "platform/toolkit/form.h"

#include <cstdint>

namespace tarvo {

class GlSurface;
struct ViewData;

class ModelWindow : public Form {
public:
    // kind: ViewModel or ViewModel2.
    ModelWindow(Form *owner, int32_t kind);
    ~ModelWindow() override;

    const int32_t Kind;
    GlSurface *Surface;
    ViewData &Record() const;

    void Form_Resize();
    void ModelKeyDown(int &keyCode, int &shift);

    void ModelMouseDown(int button, int shift, double x, double y);
    void ModelMouseMove(int buttons, int shift, double x, double y);
    void ModelMouseUp(int button, int shift, double x, double y);

private:
    bool cursorHidden_ = false;
};

// Makes the window of ModelView or Model2View (hidden, owned by the main window) and binds the
// record to it.
ModelWindow *MakeModelWindow(int32_t kind);

} // namespace tarvo
