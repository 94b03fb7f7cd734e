// References to the objects the user can point at, and the selection.
//
// References of kinds 2 to 12 index the catalogues (engine/catalogue_refs.h); the star tracker,
// airport, seaport and city catalogues are not kept in this build, so their references name
// nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tarvo {

// ObjectKind
enum ObjectKinds : int32_t {
    ObjectNone = 0,
    ObjectPlanet = 1, // index: a BodyCode
    ObjectMoon = 2,
    ObjectComet = 3,
    ObjectAsteroid = 4,
    ObjectStar = 5,
    ObjectSatellite = 6,
    ObjectStation = 7,
    ObjectLocation = 8,
    ObjectAirspace = 9,
    ObjectAirport = 10,
    ObjectSeaport = 11,
    ObjectCity = 12,
    ObjectGhost = 13, // index: a BodyCode, at the end of the estimated mission time
    ObjectSpacecraft = 14,
};

struct ObjectRef {
    int32_t Kind = 0;
    int32_t Index = 0;
    bool operator==(const ObjectRef &) const = default;
};

struct ViewData;

extern ObjectRef Selected;         // (0, 0) when nothing is selected
extern ObjectRef LastSelected;     // kept while a click on empty space clears Selected
extern ObjectRef PreviousSelected; // Selected before the click being handled
// The measurement ruler: the vertex of the angle first, then the second and third object.
extern std::array<ObjectRef, 3> MeasureRefs;
// Shift state of the click being handled (1 Shift, 2 Ctrl, 4 Alt); 2 asks the measurement to
// take the pick, which sets it back to 0.
extern int16_t PickShift;
// With "Hide selection cursor" on: the cursor is still to be shown.
extern bool CursorShown;

// Selects (kind, index) (kind 0 clears); unless force, selecting the selection again does
// nothing. measure extends a started measurement (false drops it). redraw redraws while stopped
// and refreshes an open Browser page.
void SelectObject(int32_t kind, int32_t index, bool redraw, bool force, bool measure);
// The address of the selected object's information page: the kind's Info.ini prefix and the
// name made a page name, percent-encoded; "" when the kind has no prefix or no page.
std::string ObjectPageName(const ObjectRef &ref);
// Opens the selected object's page in the Browser window; toggle with the Browser shown hides it.
void ShowObjectPage(bool toggle);
// The object is the selected one or its family is drawn; otherwise ref is cleared and false.
bool IsObjectShown(ObjectRef &ref);
// After a catalogue reload: drops the measurement, validates Selected and LastSelected and
// refreshes the Search list.
void RefreshObjectRefs();
void ClearMeasureRefs();
// True for the body codes 5 to 7 and 9 to 16.
bool IsBodyCode(int32_t code);
// 7 when a radio station has the name, else 8 when a location has it, else 0 with index -1.
int32_t FindGroundObject(const std::string &name, int32_t &index);

// Clears a reference that names no existing object; false when it was cleared.
bool ValidateObjectRef(ObjectRef &ref);
// Index of the first object of the kind named exactly so (kind 1 and 13: the body code); -1
// when none.
int32_t FindObject(int32_t kind, const std::string &name);
// The object's name; "" for kinds outside 1..14 and for objects that do not exist.
std::string GetObjectName(int32_t kind, int32_t index);
// Scene position of the object at the current time; false (and 0, 0, 0) when there is none.
bool GetObjectPosition(const ObjectRef &ref, double &x, double &y, double &z);
// Longitude, latitude (radians) and altitude (m) of an object of kinds 6 to 12; false (all 0)
// for the others and for objects that do not exist.
bool GetObjectSurfacePos(const ObjectRef &ref, double &longitude, double &latitude,
                         double &altitude);
// The body code of the body the object lies on; false (code untouched) for objects on no body.
bool GetObjectBody(const ObjectRef &ref, int32_t &code);

} // namespace tarvo
