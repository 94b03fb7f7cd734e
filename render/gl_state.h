// The GL state every frame and every new context starts from, and the small GL helpers the
// drawers share.
#pragma once

#include <cstdint>

namespace tarvo {

// Depth function GL_LEQUAL, alpha blending, back faces culled, colour material for ambient and
// diffuse on both faces, line stipple 0xF0F0; culling, colour material and blending on; point
// and line smoothing as the SmoothLines tool says. Depth testing is left as it was.
void ApplyFrameGlState();

// glClearColor of a colour Long (a negative one is the system colour of its low 31 bits), alpha
// 0; clears colour and depth.
void ClearView(int32_t colour);
// The eye position in the current model coordinates minus (x0, y0, z0).
void GetEyePosition(double &x, double &y, double &z, double x0, double y0, double z0);
// Drops the rotation from the modelview: what follows faces the camera at the current origin.
void BeginBillboard();
// Window-pixel drawing (x right, y down from the top left) between the two: both matrices
// pushed and put back, the matrix mode left at GL_MODELVIEW.
void BeginOverlay2D();
void EndOverlay2D();

// glColor of a colour Long (bytes red, green, blue, alpha).
void SetColour(int32_t colour);

} // namespace tarvo
