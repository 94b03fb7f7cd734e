// Which bodies get textures and when: the textures of the main bodies and of seven named minor
// bodies, the binding of the minor-body textures to their catalogue entries, the dropping of
// body and map-layer display lists so that the next frame rebuilds them, and the two release
// functions every GL resource goes through.
//
// "While OpenGL runs" means while the main view has its GL context, which must be current.
// Nothing here hands a 0 handle to GL.
#pragma once

#include <cstdint>
#include <string>

#include "world/bodies.h"

namespace tarvo {

// A textured minor body: its catalogue entry, the minor-body drawer's display list and the GL
// texture. Index 0 when the name was not found in the catalogue.
struct MinorBodyTexture {
    int32_t Index = 0;
    int32_t Kind = 0; // ObjectKind: 2 a moon, 4 an asteroid; 0 until first loaded
    int32_t List = 0;
    int32_t Texture = 0;
};

// Io, Europa, Ganymede, Callisto (of "Jupiter"), Titan ("Saturn"), Triton ("Neptune"): moons,
// textures "<parent>.<name>.bmp"; "1 Ceres": an asteroid, texture "Asteroid.bmp".
extern MinorBodyTexture IoTexture, EuropaTexture, GanymedeTexture, CallistoTexture, TitanTexture,
    TritonTexture, CeresTexture;

// Display lists of the map layers of the Earth (globe and flat view), built by their drawer on
// first use; 0 = none. ResetSceneLists drops them.
extern int32_t AirspacesList, AirspacesFlatList, PopulatedAreasList, PopulatedAreasFlatList,
    SeaLimitsList, SeaLimitsFlatList, LandLimitsList, LandLimitsFlatList;

// When list is not 0: deletes count lists from it and sets it to 0.
void DeleteLists(int32_t &list, int32_t count = 1);
// A body's BodyList names the first of a run of this many lists made in one glGenLists: the
// sphere is drawn by blocks, so that the blocks out of sight can be left out.
constexpr int32_t kBodyListCount = 164;
// When texture is not 0: deletes the count texture names stored from it on (count 1 for a single
// variable) and sets it to 0.
void DeleteTexture(int32_t &texture, int32_t count = 1);

// With textures: deletes the ring texture and every tile, and empties the grid (columns and rows
// 0). Always: deletes the body's seven display lists (the sphere's run whole).
void FreeBodyGL(BodyRecord &body, bool withTextures);

// Only while OpenGL runs and "Use planet textures" is on: shows "Loading textures …", loads
// the Earth, the Moon, the Sun, Mercury … Pluto (rings for Jupiter to Neptune) and the seven
// minor bodies, then hides the text; input is let through once before and once after.
void LoadBodyTextures();
// Starts reading the main bodies' BMP and JPEG pictures on threads of their own, for the next
// LoadBodyTextures to upload (while "Use planet textures" is on; the settings as they are
// now). Start-up calls it while the catalogues load.
void PrefetchBodyTextures();
// Waits for those threads and drops what they read. LoadBodyTextures does it when done.
void DropPrefetchedTextures();
// Only while OpenGL runs: releases what LoadBodyTextures made, in the same order.
void UnloadBodyTextures();
// Only while OpenGL runs and "Use planet textures" is on: frees and loads one body's textures
// under "Loading texture …", then redraws all views when the simulation is stopped.
void ReloadBodyTexture(const std::string &name, BodyRecord &body, bool rings);
// Only while OpenGL runs: drops the display lists of the main bodies; the textures stay.
void ResetBodyLists();
// ResetBodyLists, then drops the map-layer lists. For a change of the terrain model.
void ResetSceneLists();
// Puts ResetBodyLists into the world's hook table (start-up calls it once).
void InstallBodyTextureHooks();

// An empty fileBase is the name; a parent makes it parent + "." + fileBase. Sets the record's
// kind and finds the name in that catalogue: not found, index 0 and nothing more; found, the
// index, the entry flagged textured, and the texture loaded from fileBase + ".bmp".
void LoadMinorBodyTexture(MinorBodyTexture &record, const std::string &name,
                          const std::string &parent, const std::string &fileBase, int32_t kind);
// Finds the name in the catalogue of the record's kind and flags the entry; loads nothing.
void BindMinorBody(MinorBodyTexture &record, const std::string &name);
// After a catalogue reload: which -1 or 4 binds Ceres, -1 or 2 the six moons, 3 nothing.
void BindMinorBodies(int32_t which);
// Sets the textured flag of entry index of the moons (kind 2), comets (3) or asteroids (4);
// other kinds and indexes outside the list do nothing.
void SetSmallBodyTextured(int32_t kind, int32_t index, int16_t flag);
// Deletes the record's display list and texture.
void FreeMinorBodyTexture(MinorBodyTexture &record);

// Keeps the selection across a catalogue reload. get true: name becomes the selected object's
// name when the selection is of this kind, else "" (result 0). get false: an empty name does
// nothing (result 0); otherwise, when the selection is of this kind, its index becomes the
// index of the name (-1 when it is gone), the last selection's too when it is of this kind;
// the index is returned.
int32_t SelectObjectByName(int32_t kind, std::string &name, bool get);

} // namespace tarvo
