/*
 * Loads, frees and rebinds the GL textures and display lists of the solar-system bodies, driven by
 * two fixed tables, one of main bodies and one of minor bodies. PrefetchBodyTextures may read the
 * main pictures on threads beforehand; LoadBodyTextures then waits for each picture and passes it
 * on to be loaded. Releasing zeroes or empties the handles it deletes, so a second release does
 * nothing. The minor-body records are tied to catalogue entries by name, so they have to be bound
 * again after a catalogue reload, when indexes may have moved.
 */
#include "render/body_textures.h"

#include "engine/catalogue_refs.h"
#include "platform/toolkit/application.h"
#include "render/frame_record.h"
#include "render/selection.h"
#include "render/textures.h"
#include "startup/status_note.h"
#include "state/simulation.h"
#include "state/views.h"
#include "world/hooks.h"

#include <GL/gl.h>

#include <memory>
#include <thread>
#include <vector>

namespace tarvo {

MinorBodyTexture IoTexture, EuropaTexture, GanymedeTexture, CallistoTexture, TitanTexture,
    TritonTexture, CeresTexture;

int32_t AirspacesList = 0, AirspacesFlatList = 0, PopulatedAreasList = 0,
        PopulatedAreasFlatList = 0, SeaLimitsList = 0, SeaLimitsFlatList = 0, LandLimitsList = 0,
        LandLimitsFlatList = 0;

namespace {

struct MainBody {
    const char *name;
    BodyRecord *body;
    bool rings;
};

// The order of every load and release.
const MainBody kMainBodies[] = {
    {"Earth", &Earth, false},     {"Moon", &Moon, false},    {"Sun", &Sun, false},
    {"Mercury", &Mercury, false}, {"Venus", &Venus, false},  {"Mars", &Mars, false},
    {"Jupiter", &Jupiter, true},  {"Saturn", &Saturn, true}, {"Uranus", &Uranus, true},
    {"Neptune", &Neptune, true},  {"Pluto", &Pluto, false},
};

struct MinorBody {
    MinorBodyTexture *record;
    const char *name;
    const char *parent;
    const char *fileBase;
    int32_t kind;
};

const MinorBody kMinorBodies[] = {
    {&IoTexture, "Io", "Jupiter", "", ObjectMoon},
    {&EuropaTexture, "Europa", "Jupiter", "", ObjectMoon},
    {&GanymedeTexture, "Ganymede", "Jupiter", "", ObjectMoon},
    {&CallistoTexture, "Callisto", "Jupiter", "", ObjectMoon},
    {&TitanTexture, "Titan", "Saturn", "", ObjectMoon},
    {&TritonTexture, "Triton", "Neptune", "", ObjectMoon},
    {&CeresTexture, "1 Ceres", "", "Asteroid", ObjectAsteroid},
};

bool OpenGLRuns() {
    return MainView.GLContext != nullptr;
}

bool PlanetTexturesOn() {
    return (RenderTools & ToolFlags::PlanetTextures) != 0;
}

// The main bodies' pictures being read beside the start-up, one thread each (the file lookups
// alone take a while), in the order of kMainBodies; empty when none is being read.
struct Prefetch {
    // Declared before reader because members are destroyed in reverse order: the jthread joins
    // before the picture it writes to is freed.
    std::unique_ptr<PreparedBodyTexture> texture;
    std::jthread reader;
};
std::vector<Prefetch> prefetched;

// The prepared picture of that body, its reading finished; null when none was started.
const PreparedBodyTexture *TakePrefetched(size_t body) {
    // The list is empty when textures were off at prefetch time or after a drop. The returned
    // picture stays owned by the list and is valid until DropPrefetchedTextures.
    if (body >= prefetched.size() || !prefetched[body].texture)
        return nullptr;
    if (prefetched[body].reader.joinable())
        prefetched[body].reader.join();
    return prefetched[body].texture.get();
}

// Shows the text (or hides the note for "") and lets the window system show it.
void Status(const std::string &text) {
    ShowStatus(text);
    DoEvents();
}

} // namespace

void DeleteLists(int32_t &list, int32_t count) {
    if (list == 0)
        return;
    glDeleteLists(static_cast<GLuint>(list), count);
    list = 0;
}

void DeleteTexture(int32_t &texture, int32_t count) {
    if (texture == 0)
        return;
    glDeleteTextures(count, reinterpret_cast<const GLuint *>(&texture));
    texture = 0;
}

void FreeBodyGL(BodyRecord &body, bool withTextures) {
    if (withTextures) {
        DeleteTexture(body.RingTexture);
        if (body.TileColumns > 0 && body.TileRows > 0) {
            // The grid may hold zeros when GL gave no names.
            std::vector<GLuint> names;
            // The real names are gathered first so that the tiles go in one GL call: tiles 7, 0, 9
            // give the names 7 and 9.
            for (int32_t name : body.Tiles)
                if (name != 0)
                    names.push_back(static_cast<GLuint>(name));
            if (!names.empty())
                glDeleteTextures(static_cast<GLsizei>(names.size()), names.data());
            // Cleared together, so that the grid's size cannot claim tiles that are gone.
            body.Tiles.clear();
            body.TileColumns = 0;
            body.TileRows = 0;
        }
    }
    // The sphere's lists are one run and go in one call; each of the lists below stands alone and
    // takes the default count of 1.
    DeleteLists(body.BodyList, kBodyListCount);
    for (int32_t *list : {&body.FlatMapList, &body.GridList, &body.SpareList, &body.FieldList,
                          &body.LayerList, &body.LayerFlatList})
        DeleteLists(*list);
}

void LoadBodyTextures() {
    if (!OpenGLRuns() || !PlanetTexturesOn())
        return;
    Status("Loading textures \xE2\x80\xA6");
    // The index i counts kMainBodies and the prefetched list alike. TakePrefetched waits for that
    // one picture only, so the later ones can go on being read while this one loads.
    for (size_t i = 0; i < std::size(kMainBodies); ++i)
        LoadBodyTexture(kMainBodies[i].name, *kMainBodies[i].body, kMainBodies[i].rings,
                        TakePrefetched(i));
    // Must come after the loop, which works with pointers to these pictures.
    DropPrefetchedTextures();
    for (const MinorBody &m : kMinorBodies)
        LoadMinorBodyTexture(*m.record, m.name, m.parent, m.fileBase, m.kind);
    Status("");
}

void PrefetchBodyTextures() {
    // Readers of an earlier call are joined first; otherwise the refill below would replace
    // pictures they are still writing.
    DropPrefetchedTextures();
    if (!PlanetTexturesOn())
        return;
    prefetched.resize(std::size(kMainBodies));
    for (size_t i = 0; i < std::size(kMainBodies); ++i) {
        prefetched[i].texture =
            std::make_unique<PreparedBodyTexture>(PrepareBodyTexture(kMainBodies[i].name));
        // The thread gets the address of the heap object, which stays the same even if the vector
        // moves its elements.
        PreparedBodyTexture *target = prefetched[i].texture.get();
        prefetched[i].reader = std::jthread([target] { ReadPreparedTexture(*target); });
    }
}

void DropPrefetchedTextures() {
    for (Prefetch &p : prefetched)
        if (p.reader.joinable())
            p.reader.join();
    prefetched.clear();
}

// Takes the bodies' display lists along with the textures; the map-layer lists are left to
// ResetSceneLists.
void UnloadBodyTextures() {
    if (!OpenGLRuns())
        return;
    for (const MainBody &b : kMainBodies)
        FreeBodyGL(*b.body, true);
    for (const MinorBody &m : kMinorBodies)
        FreeMinorBodyTexture(*m.record);
}

void ReloadBodyTexture(const std::string &name, BodyRecord &body, bool rings) {
    if (!OpenGLRuns() || !PlanetTexturesOn())
        return;
    Status("Loading texture \xE2\x80\xA6");
    // The old names are deleted before the load fills the record again, since a name that was
    // overwritten could no longer be freed.
    FreeBodyGL(body, true);
    LoadBodyTexture(name, body, rings);
    Status("");
    if (RunState == 0)
        RequestRedraw(-2);
}

void ResetBodyLists() {
    if (!OpenGLRuns())
        return;
    for (const MainBody &b : kMainBodies)
        FreeBodyGL(*b.body, false);
}

void ResetSceneLists() {
    ResetBodyLists();
    for (int32_t *list :
         {&AirspacesList, &AirspacesFlatList, &PopulatedAreasList, &PopulatedAreasFlatList,
          &SeaLimitsList, &SeaLimitsFlatList, &LandLimitsList, &LandLimitsFlatList})
        DeleteLists(*list);
}

// Lets the world code drop the lists through its hook table instead of calling the render code by
// name.
void InstallBodyTextureHooks() {
    WorldHooks.ResetBodyLists = ResetBodyLists;
}

void LoadMinorBodyTexture(MinorBodyTexture &record, const std::string &name,
                          const std::string &parent, const std::string &fileBase, int32_t kind) {
    // Parent "Jupiter", name "Io" and an empty base give "Jupiter.Io"; Ceres has a base and no
    // parent, so it stays "Asteroid".
    std::string file = fileBase.empty() ? name : fileBase;
    if (!parent.empty())
        file = parent + "." + file;
    record.Kind = kind;
    const int32_t index = FindObject(kind, name);
    if (index < 0) {
        record.Index = 0;
        return;
    }
    record.Index = index;
    SetSmallBodyTextured(kind, index, -1);
    LoadTextureBmp(file, record.Texture);
}

// The kind comes from the record, where LoadMinorBodyTexture stored it, so that function has to
// have run for the record first.
void BindMinorBody(MinorBodyTexture &record, const std::string &name) {
    const int32_t index = FindObject(record.Kind, name);
    if (index < 0) {
        record.Index = 0;
        return;
    }
    record.Index = index;
    // Set again because the flag lives in the catalogue entry, which a reload may have replaced.
    SetSmallBodyTextured(record.Kind, index, -1);
}

void BindMinorBodies(int32_t which) {
    for (const MinorBody &m : kMinorBodies)
        if (which == -1 || which == m.kind)
            BindMinorBody(*m.record, m.name);
}

void SetSmallBodyTextured(int32_t kind, int32_t index, int16_t flag) {
    std::vector<SmallBodyRecord> *list = kind == ObjectMoon       ? &Moons
                                         : kind == ObjectComet    ? &Comets
                                         : kind == ObjectAsteroid ? &Asteroids
                                                                  : nullptr;
    if (list && index >= 0 && static_cast<size_t>(index) < list->size())
        (*list)[static_cast<size_t>(index)].Reserved = flag; // the entry's textured flag
}

// Index and Kind are kept, so the record can still be bound or loaded again.
void FreeMinorBodyTexture(MinorBodyTexture &record) {
    DeleteLists(record.List);
    DeleteTexture(record.Texture);
}

// Meant as a pair around a reload with the same name string: get before it, the other form after
// it. An object that moves from index 4 to 6 takes the selection to 6. A selection of another kind
// yields "", which makes the second call do nothing.
int32_t SelectObjectByName(int32_t kind, std::string &name, bool get) {
    if (get) {
        name = Selected.Kind == kind ? GetObjectName(kind, Selected.Index) : "";
        return 0;
    }
    if (name.empty())
        return 0;
    const int32_t index = FindObject(kind, name);
    // Only a selection of this kind is this catalogue's to move.
    if (Selected.Kind == kind)
        Selected.Index = index;
    if (LastSelected.Kind == kind)
        LastSelected.Index = index;
    return index;
}

} // namespace tarvo
