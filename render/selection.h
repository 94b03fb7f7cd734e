// References to the objects the user can point at, and the selection.
//
// References of kinds 2 to 12 index the catalogues (engine/catalogue_refs.h); the star tracker,
// airport, seaport and city catalogues are not kept in this build, so their references name
// nothing.
#pragma once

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
};

extern ObjectRef Selected;     // (0, 0) when nothing is selected
extern ObjectRef LastSelected; // kept while a click on empty space clears Selected

// Clears a reference that names no existing object; false when it was cleared.
bool ValidateObjectRef(ObjectRef &ref);
// Index of the first object of the kind named exactly so (kind 1 and 13: the body code); -1
// when none.
int32_t FindObject(int32_t kind, const std::string &name);
// The object's name; "" for kinds outside 1..14 and for objects that do not exist.
std::string GetObjectName(int32_t kind, int32_t index);
// Scene position of the object at the current time; false (and 0, 0, 0) when there is none.
bool GetObjectPosition(const ObjectRef &ref, double &x, double &y, double &z);
// The body code of the body the object lies on; false (code untouched) for objects on no body.
bool GetObjectBody(const ObjectRef &ref, int32_t &code);

} // namespace tarvo
