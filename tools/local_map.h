// The local map (map 0 of the Map window): a plane map in metres with a metric or English decade
// grid and its labels, the axes through the origin, the route through the waypoints with their
// numbers, the selected waypoint and the rover. A point (X, Y) in metres, X east and Y north, is
// drawn at pixel (OriginX + X * LocalScale, OriginY - Y * LocalScale).
//
// The origin is the launch site, marked and named after the Setup's location.
//
// The waypoints are the program's list (startup/small_lists.h, 1-based, CurrentWaypoint 0 for
// none); the Link window edits the same list through AddWaypoint, DelWaypoint, UpdatePoint,
// SetPos and PosKey.
#pragma once

#include "tools/map_state.h"

#include <cstdint>
#include <functional>
#include <string>

namespace tarvo {

class PanelCanvas;

enum class MapMark { Waypoint, Select, Rover };

// The minor grid step in metres at a scale (pixels per metre): a power of ten metres, or of feet
// in English units, and at least 1 m or 1 ft.
double LocalGridMinor(double scale, bool english);

class LocalMap {
public:
    LocalMap(PanelCanvas &canvas, MapSelection &state);

    double LocalScale = 1; // pixels per metre, 0.01 .. 100
    float LocalCentreX = 0, LocalCentreY = 0;
    float OriginX = 0, OriginY = 0;
    int32_t WaypointMark = 3, RoverMark = 3, SelectMark = 5;

    // A mark picture with its top-left corner at (x, y).
    std::function<void(MapMark mark, double x, double y)> DrawMark;
    // The window's position box and centre marker.
    std::function<void()> UpdateInfo;
    // The Link window's Num, PosX and PosY of the selected waypoint.
    std::function<void(int32_t num, const std::string &x, const std::string &y)> LinkFields;
    // The rover's position; false while nothing was received.
    std::function<bool(double &x, double &y)> RoverPosition;

    // Printed across the top of the map while set: why a web map is not shown in its place.
    std::string Notice;

    // Draws the map while it is the window's map (MapMode 0).
    void UpdateMap(bool updatePos);
    // Draws it whatever the window's map: in the place of a web map that has no tiles.
    void Draw(bool updatePos);
    // The scale and centre that show the launch site (the origin) and every waypoint with a
    // margin; one point alone keeps the scale.
    void FitAll();
    // Grid lines of step p metres in colour c, or with c -1 their labels in format fmt.
    void Grid(double p, int32_t c, const std::string &fmt);
    void SetPos(int32_t n, bool relative);
    void AddWaypoint(int32_t n);
    void DelWaypoint(int32_t n);
    void UpdatePoint(double pointX, double pointY, bool relative);
    // The local map's keys (Windows key codes, codes 1 and 2 the wheel); true when consumed.
    bool PosKey(int32_t keyCode, int32_t shift);

    // Mouse on the map, in the picture's pixels; movements in pixels (dx right, dy down).
    void MouseDown(double x, double y);
    void LeftDrag(double dx, double dy, int32_t shift);
    void MiddleDrag(double dy);
    void DoubleClick();
    // The zoom menu's item i.
    void ZoomItem(int32_t i);

    // The pixel of a point in metres.
    double PixelX(double x) const { return OriginX + x * LocalScale; }
    double PixelY(double y) const { return OriginY - y * LocalScale; }

private:
    void DrawRoute();

    PanelCanvas &canvas_;
    MapSelection &state_;
};

} // namespace tarvo
