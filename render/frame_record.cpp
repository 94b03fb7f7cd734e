/*
 * Defines the per-view frame state that the scene drawers read, and passes redraw and follow
 * requests up through the FrameDriver table. The state is plain globals with no locking,
 * overwritten for each view.
 */
#include "render/frame_record.h"

namespace tarvo {

ScenePoint CameraTarget;
double PlaneTilt = 0;
double PlaneNode = 0;
int32_t FrameSide = 0, FrameWidth = 0, FrameHeight = 0;
double FrameDistance = 0;
double FrameScale = 0;
double FrameShipScale = 0;
std::array<float, 16> FramePixelMatrix{};
int32_t FrameFollow = 0;
int32_t FrameLookAt = 0;
int32_t FrameBody = 0;
int32_t FrameLocationBody = 0;
uint8_t FrameFree = 0, FrameFlat = 0, FrameOrtho = 0;
uint8_t FrameOnSurface = 0;
double MarkerSize = 0, LiftUnit = 0, TinySize = 0, VectorSize = 0, DistanceKm = 0;
ScenePoint ViewHeading;
std::array<float, 4> TargetOffset{};

int16_t Picking = 0;
ObjectRef DrawnObject;
int32_t LastMissionTarget = 0;
int32_t MissionTargetRow = 0;
int16_t MapFollow = 0;

// Its null defaults are constants, so it is ready before dynamic initialisers run and cannot wipe
// pointers that another source file's start-up code has stored.
FrameDriverCalls FrameDriver;

std::vector<HookEntry> HookEntries(const FrameDriverCalls &t) {
    // clang-format off
    return {
        TARVO_HOOK(RedrawViews),
        TARVO_HOOK(SetFollow),
    };
    // clang-format on
}

void RequestRedraw(int32_t first) {
    if (FrameDriver.RedrawViews)
        FrameDriver.RedrawViews(first);
}

void RequestFollow(ViewData &view, int32_t mode) {
    if (FrameDriver.SetFollow)
        FrameDriver.SetFollow(view, mode);
}

} // namespace tarvo
