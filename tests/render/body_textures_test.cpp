// Texture sets and GL resource release in a real GL context: the gates of the loaders, what each
// release drops and keeps, the minor-body records, and the selection kept across a reload.
#include "render/body_textures.h"
#include "render/textures.h"
#include "texture_gl_support.h"

#include "engine/catalogue_refs.h"
#include "render/selection.h"
#include "state/simulation.h"
#include "state/views.h"
#include "world/hooks.h"

#include <gtest/gtest.h>

#include <GL/glx.h>

namespace tarvo {
namespace {

// The records that the fixture blanks and the release tests walk. The per-body checks cover a body
// only if it is listed here.
BodyRecord *const kBodies[] = {&Earth,   &Moon,   &Sun,    &Mercury, &Venus, &Mars,
                               &Jupiter, &Saturn, &Uranus, &Neptune, &Pluto};

// Runs each test on blank body records with planet textures on and MainView pointing at the
// current context. The loaders read this state from globals, so the fixture saves the tools and
// run state and puts them back afterwards.
class BodyTextures : public test::TextureGlTest {
protected:
    void SetUp() override {
        test::TextureGlTest::SetUp();
        // Must follow the base SetUp, because it takes whatever context is current at this point.
        // LoadBodyTextures loads nothing while this pointer is null.
        MainView.GLContext = glXGetCurrentContext();
        savedTools_ = RenderTools;
        RenderTools |= ToolFlags::PlanetTextures;
        savedRunState_ = RunState;
        RunState = -1; // running: nothing is redrawn
        Blank(); // what an earlier case of the program loaded
    }
    // Undoes SetUp in reverse, with the base class last, so the globals are back in place before
    // the base ends its own part.
    void TearDown() override {
        Blank();
        MainView.GLContext = nullptr;
        RenderTools = savedTools_;
        RunState = savedRunState_;
        test::TextureGlTest::TearDown();
    }
    // Replaces the records without a GL delete call of its own. It forgets handles rather than
    // freeing them, so a test about freeing has to call the release functions and check the names
    // itself.
    static void Blank() {
        for (BodyRecord *b : kBodies)
            *b = BodyRecord{};
        for (MinorBodyTexture *m : {&IoTexture, &EuropaTexture, &GanymedeTexture, &CallistoTexture,
                                    &TitanTexture, &TritonTexture, &CeresTexture})
            *m = MinorBodyTexture{};
    }
    // glIsTexture accepts a name only once it has been bound, so a merely reserved name fails. A
    // body without tiles fails too; otherwise the loop would pass with nothing checked.
    static bool AllTexturesExist(const BodyRecord &b) {
        for (int32_t t : b.Tiles)
            if (!glIsTexture(static_cast<GLuint>(t)))
                return false;
        return !b.Tiles.empty();
    }
    // The list stays empty because the tests ask only whether the name exists, through glIsList,
    // and never draw it.
    static int32_t NewList() {
        const GLuint list = glGenLists(1);
        glNewList(list, GL_COMPILE);
        glEndList();
        return static_cast<int32_t>(list);
    }
    // Overwrites all seven handles without deleting what they held. NoLists checks the same seven
    // fields, so a list field added to one belongs in the other as well.
    static void GiveLists(BodyRecord &b) {
        for (int32_t *list : {&b.BodyList, &b.FlatMapList, &b.GridList, &b.SpareList, &b.FieldList,
                              &b.LayerList, &b.LayerFlatList})
            *list = NewList();
    }
    static bool NoLists(const BodyRecord &b) {
        return b.BodyList == 0 && b.FlatMapList == 0 && b.GridList == 0 && b.SpareList == 0 &&
               b.FieldList == 0 && b.LayerList == 0 && b.LayerFlatList == 0;
    }

    int32_t savedTools_ = 0;
    int32_t savedRunState_ = 0;
};

TEST_F(BodyTextures, ReleaseFunctionsZeroTheirHandles) {
    int32_t list = NewList();
    // The name is copied first because DeleteLists zeroes its argument, and the check on the GL
    // side still needs the old value.
    const GLuint listName = static_cast<GLuint>(list);
    ASSERT_TRUE(glIsList(listName));
    DeleteLists(list);
    EXPECT_EQ(list, 0);
    EXPECT_FALSE(glIsList(listName));
    DeleteLists(list); // 0 stays 0, nothing is deleted
    EXPECT_EQ(list, 0);

    GLuint name = 0;
    glGenTextures(1, &name);
    // glGenTextures only reserves a name; the first bind creates the texture object that
    // DeleteTexture is then to remove.
    glBindTexture(GL_TEXTURE_2D, name);
    int32_t texture = static_cast<int32_t>(name);
    DeleteTexture(texture);
    EXPECT_EQ(texture, 0);
    EXPECT_FALSE(glIsTexture(name));
    DeleteTexture(texture);
    EXPECT_EQ(texture, 0);
    // GL keeps an error flag until it is read, so this one query covers the earlier calls too,
    // including the repeated deletes of 0.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(BodyTextures, LoadsTheSetOnlyWithPlanetTexturesOnWhileOpenGLRuns) {
    Put("quadrant.jpg", "Earth.jpg");
    Put("quadrant_dxt1.dds", "Moon.dds");
    Put("quadrant.bmp", "Saturn.bmp");
    Put("quadrant32.bmp", "Saturn.Rings.bmp");
    Put("quadrant32.bmp", "Mars.Rings.bmp"); // Mars has no rings
    Put("quadrant.bmp", "Jupiter.Io.bmp");

    // The two gates are tried one at a time: first the flag off with a context present, then the
    // flag on with no context. Either alone must leave Earth at 0 columns.
    RenderTools &= ~ToolFlags::PlanetTextures;
    LoadBodyTextures();
    EXPECT_EQ(Earth.TileColumns, 0);
    RenderTools |= ToolFlags::PlanetTextures;
    MainView.GLContext = nullptr;
    LoadBodyTextures();
    EXPECT_EQ(Earth.TileColumns, 0);
    EXPECT_EQ(IoTexture.Kind, 0);

    MainView.GLContext = glXGetCurrentContext();
    LoadBodyTextures();
    // The three bodies come from JPEG, DDS and BMP files, and each must end up with the same grid
    // of 4 x 2 = 8 tiles.
    for (BodyRecord *b : {&Earth, &Moon, &Saturn}) {
        EXPECT_EQ(b->TileColumns, 4);
        EXPECT_EQ(b->TileRows, 2);
        EXPECT_TRUE(AllTexturesExist(*b));
    }
    EXPECT_NE(Saturn.RingTexture, 0);
    EXPECT_EQ(Mars.RingTexture, 0);
    for (BodyRecord *b : {&Sun, &Mercury, &Venus, &Mars, &Jupiter, &Uranus, &Neptune, &Pluto})
        EXPECT_EQ(b->TileColumns, 0);
    // The catalogues are empty here: every record gets its kind, index 0 and no texture.
    for (const auto &[record, kind] :
         {std::pair{&IoTexture, 2}, {&TitanTexture, 2}, {&TritonTexture, 2}, {&CeresTexture, 4}}) {
        EXPECT_EQ(record->Kind, kind);
        EXPECT_EQ(record->Index, 0);
        EXPECT_EQ(record->Texture, 0);
    }

    // The handles are copied before the unload, which empties the records; without the copies
    // nothing could show that the GL textures themselves are gone.
    const std::vector<int32_t> earthTiles = Earth.Tiles;
    const int32_t ring = Saturn.RingTexture;
    UnloadBodyTextures();
    for (BodyRecord *b : kBodies) {
        EXPECT_EQ(b->TileColumns, 0);
        EXPECT_EQ(b->TileRows, 0);
        EXPECT_TRUE(b->Tiles.empty());
        EXPECT_EQ(b->RingTexture, 0);
    }
    for (int32_t t : earthTiles)
        EXPECT_FALSE(glIsTexture(static_cast<GLuint>(t)));
    EXPECT_FALSE(glIsTexture(static_cast<GLuint>(ring)));
}

// The pictures read ahead at start-up give the set the files give; read ahead and not taken
// (no GL context yet), they are dropped and the next load reads the files.
TEST_F(BodyTextures, PrefetchedSetIsTheSetOfTheFiles) {
    Put("quadrant.jpg", "Earth.jpg");
    Put("quadrant.bmp", "Moon.bmp");
    Put("quadrant_dxt1.dds", "Mars.dds");
    // Collects pixel contents in a fixed order, Earth, Moon, Mars and then tile by tile. Handles
    // would not do for the comparison, since each load may get different names.
    auto texels = [] {
        std::vector<std::vector<uint8_t>> all;
        for (BodyRecord *b : {&Earth, &Moon, &Mars})
            for (int32_t t : b->Tiles)
                all.push_back(ReadBack(static_cast<uint32_t>(t)));
        return all;
    };
    LoadBodyTextures();
    const auto direct = texels();
    // Three bodies of 8 tiles each give 24. The check also keeps the later comparison from passing
    // on two empty sets.
    ASSERT_EQ(direct.size(), 24u);
    UnloadBodyTextures();

    PrefetchBodyTextures();
    LoadBodyTextures();
    EXPECT_EQ(texels(), direct);
    UnloadBodyTextures();

    MainView.GLContext = nullptr;
    PrefetchBodyTextures();
    LoadBodyTextures(); // no context: nothing is taken
    DropPrefetchedTextures();
    EXPECT_TRUE(Earth.Tiles.empty());
    MainView.GLContext = glXGetCurrentContext();
    // Earth.jpg is still in place, so Earth now has two pictures. Matching Moon's first tile,
    // which was made from the same quadrant.bmp, shows that the new file was used, as JPEG is
    // lossy.
    Put("quadrant.bmp", "Earth.bmp"); // read now, not what was read ahead
    LoadBodyTextures();
    ASSERT_EQ(Earth.Tiles.size(), 8u);
    EXPECT_EQ(ReadBack(static_cast<uint32_t>(Earth.Tiles[0])),
              ReadBack(static_cast<uint32_t>(Moon.Tiles[0])));
}

TEST_F(BodyTextures, ResetBodyListsKeepsTheTextures) {
    Put("quadrant.bmp", "Venus.bmp");
    LoadBodyTextures();
    ASSERT_TRUE(AllTexturesExist(Venus));
    // Every body gets lists, though only Venus has a picture, so the reset is also tried on bodies
    // without tiles.
    for (BodyRecord *b : kBodies)
        GiveLists(*b);
    const int32_t list = Venus.BodyList;
    ASSERT_TRUE(glIsList(static_cast<GLuint>(list)));

    InstallBodyTextureHooks();
    WorldHooks.ResetBodyLists(); // as the body loader calls it
    for (BodyRecord *b : kBodies)
        EXPECT_TRUE(NoLists(*b));
    EXPECT_FALSE(glIsList(static_cast<GLuint>(list)));
    EXPECT_TRUE(AllTexturesExist(Venus));
    EXPECT_EQ(Venus.TileColumns, 4);

    // ResetSceneLists also drops the map layers' lists.
    GiveLists(Earth);
    for (int32_t *layer :
         {&AirspacesList, &AirspacesFlatList, &PopulatedAreasList, &PopulatedAreasFlatList,
          &SeaLimitsList, &SeaLimitsFlatList, &LandLimitsList, &LandLimitsFlatList})
        *layer = NewList();
    ResetSceneLists();
    EXPECT_TRUE(NoLists(Earth));
    for (int32_t layer :
         {AirspacesList, AirspacesFlatList, PopulatedAreasList, PopulatedAreasFlatList,
          SeaLimitsList, SeaLimitsFlatList, LandLimitsList, LandLimitsFlatList})
        EXPECT_EQ(layer, 0);
    EXPECT_TRUE(AllTexturesExist(Venus));
    // The hook is a global that the fixture does not restore, so it is cleared here for the tests
    // that follow.
    WorldHooks.ResetBodyLists = nullptr;
}

TEST_F(BodyTextures, FreeBodyGLOfAnUntiledBodyDropsOnlyItsRingAndLists) {
    Put("quadrant32.bmp", "Uranus.Rings.bmp");
    // Loads the ring alone, leaving Tiles empty: this is the untiled case.
    ASSERT_TRUE(LoadTextureBmp("Uranus.Rings", Uranus.RingTexture));
    const GLuint ring = static_cast<GLuint>(Uranus.RingTexture);
    GiveLists(Uranus);
    FreeBodyGL(Uranus, true);
    EXPECT_EQ(Uranus.RingTexture, 0);
    EXPECT_FALSE(glIsTexture(ring));
    EXPECT_TRUE(NoLists(Uranus));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Without textures the tiles and the ring stay.
    Put("quadrant.bmp", "Uranus.bmp");
    // Uranus.Rings.bmp is still there from the first half, and the ring handle is 0 by now, so
    // this load has to supply both the tiles and a new ring.
    LoadBodyTexture("Uranus", Uranus, true);
    GiveLists(Uranus);
    FreeBodyGL(Uranus, false);
    EXPECT_TRUE(NoLists(Uranus));
    EXPECT_TRUE(AllTexturesExist(Uranus));
    EXPECT_TRUE(glIsTexture(static_cast<GLuint>(Uranus.RingTexture)));
}

TEST_F(BodyTextures, ReloadBodyTextureFollowsTheEarthTextureSet) {
    Put("quadrant.bmp", "Earth.bmp");
    Put("quadrant_dxt1.dds", "Earth.Night.dds");
    LoadBodyTextures();
    ASSERT_EQ(Earth.TileRows, 2);
    const std::vector<int32_t> before = Earth.Tiles;
    GiveLists(Earth);

    // The setting alone changes nothing; the reload after it picks Earth.Night.dds in place of
    // Earth.bmp and also drops the lists made for the old tiles.
    EarthTexture = "Night";
    ReloadBodyTexture("Earth", Earth, false);
    EXPECT_TRUE(NoLists(Earth));
    for (int32_t t : before)
        EXPECT_FALSE(glIsTexture(static_cast<GLuint>(t)));
    ASSERT_TRUE(AllTexturesExist(Earth));
    EXPECT_EQ(Level0(static_cast<uint32_t>(Earth.Tiles[0]), 0x86A1), 1); // compressed: the DDS

    // With planet textures off nothing is reloaded.
    RenderTools &= ~ToolFlags::PlanetTextures;
    const std::vector<int32_t> night = Earth.Tiles;
    EarthTexture = "";
    ReloadBodyTexture("Earth", Earth, false);
    // Equal handles show that the tiles were neither released nor replaced, although the setting
    // had changed.
    EXPECT_EQ(Earth.Tiles, night);
}

TEST_F(BodyTextures, SmallBodyFlagsAndTheSelectionAcrossAReload) {
    // Three moons make 2 the last valid index and 3 the first one outside, which are the two
    // indices tried below.
    Moons.assign(3, SmallBodyRecord{});
    Asteroids.assign(2, SmallBodyRecord{});
    Comets.clear();
    SetSmallBodyTextured(ObjectMoon, 2, -1);
    SetSmallBodyTextured(ObjectAsteroid, 0, -1);
    SetSmallBodyTextured(ObjectComet, 0, -1);     // no comets: nothing
    SetSmallBodyTextured(ObjectMoon, 3, -1);      // outside the list: nothing
    SetSmallBodyTextured(ObjectSatellite, 0, -1); // not a small body: nothing
    EXPECT_EQ(Moons[2].Reserved, -1);
    EXPECT_EQ(Moons[0].Reserved, 0);
    EXPECT_EQ(Asteroids[0].Reserved, -1);

    // The selection of another kind is left alone; one of this kind follows the name.
    Selected = {ObjectStation, 5};
    LastSelected = {ObjectMoon, 1};
    std::string name = "stale";
    // With true the call writes to name instead of looking it up, so the stale text must be gone
    // afterwards.
    EXPECT_EQ(SelectObjectByName(ObjectMoon, name, true), 0);
    EXPECT_EQ(name, "");
    EXPECT_EQ(SelectObjectByName(ObjectMoon, name, false), 0); // empty name: nothing
    EXPECT_EQ(LastSelected.Index, 1);
    name = "Europa"; // not in the catalogue any more
    // A name that is not found gives -1, and LastSelected, which holds a moon, takes that index.
    // Selected holds a station and keeps its 5.
    EXPECT_EQ(SelectObjectByName(ObjectMoon, name, false), -1);
    EXPECT_EQ(Selected.Kind, ObjectStation);
    EXPECT_EQ(Selected.Index, 5);
    EXPECT_EQ(LastSelected.Index, -1);
    // Blank covers neither the selection nor the small-body lists, so the test clears them itself.
    Selected = {};
    LastSelected = {};
    Moons.clear();
    Asteroids.clear();
}

} // namespace
} // namespace tarvo
