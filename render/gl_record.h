// Immediate-mode primitives that tests can watch: the drawers send their glBegin, colours and
// vertices through these, and while PrimitiveObserver is set each primitive is handed to it at
// its glEnd with the vertices and the colour current at each. Nothing is recorded otherwise.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace tarvo {

struct RecordedVertex {
    double x = 0, y = 0, z = 0;
    float r = 0, g = 0, b = 0, a = 0;
};

extern std::function<void(uint32_t mode, const std::vector<RecordedVertex> &vertices)>
    PrimitiveObserver;

void RecBegin(uint32_t mode);
void RecEnd();
void RecColour(float r, float g, float b, float a); // glColor4f
void RecColourLong(int32_t colour);                 // glColor4ub of its bytes, red first
void RecVertex(double x, double y, double z);       // glVertex3d
void RecVertexF(float x, float y, float z);         // glVertex3f
// Records a vertex that the caller has already sent to GL (through a body-frame helper).
void RecordVertex(double x, double y, double z);

} // namespace tarvo
