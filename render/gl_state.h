// The GL state every frame and every new context starts from.
#pragma once

namespace tarvo {

// Depth function GL_LEQUAL, alpha blending, back faces culled, colour material for ambient and
// diffuse on both faces, line stipple 0xF0F0; culling, colour material and blending on; point
// and line smoothing as the SmoothLines tool says. Depth testing is left as it was.
void ApplyFrameGlState();

} // namespace tarvo
