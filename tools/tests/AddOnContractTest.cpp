/*
 * Loads the tool add-ons and checks what a host relies on: exported entry points, the info
 * message, icons, and shared code that stays private. Three of the tests go through kTools, so a
 * tool added there is covered by them; the other calls the Ellipsoid and Scalene primitives
 * directly. LoadedTool gives access to an image's symbols and makes instances.
 */
#include <cstring>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include <Bitmap.h>
#include <QxAddOn.h>
#include <TBC2DBuffer.h>
#include <pixels/FastMath.h>

#include "CDP_EllipsoidParameters.h"
#include "CDP_ScaleneParameters.h"
#include "ToolTestSupport.h"

namespace {

// A name here is both the add-on to load and the Name its info must give.
const char* const kTools[] = {"UnTovo", "Scalene", "Ellipsoid", "Translate", "Move",
                              "Twirl",  "Zoom",    "Push",      "Smooth"};

// The exported names of a loaded image, in table order.
std::vector<std::pair<std::string, int32>> exports(image_id image)
{
    std::vector<std::pair<std::string, int32>> names;
    char name[512];
    for (int32 n = 0;; n++) {
        // Goes in as the buffer's size and comes back as the name's, so it has to be set again for
        // each symbol.
        int32 length = sizeof name;
        int32 type = 0;
        void* location = nullptr;
        // The first index that yields no symbol ends the list, so an image that cannot be read
        // gives an empty one.
        if (get_nth_image_symbol(image, n, name, &length, &type, &location) != B_OK)
            break;
        names.emplace_back(name, type);
    }
    return names;
}

} // namespace

TEST(ToolAddOnContract, EveryEntryPointIsExported)
{
    struct Entry
    {
        const char* name;
        int32 type;
    } entries[] = {
        {"Instantiate", B_SYMBOL_TYPE_TEXT},
        {"Info", B_SYMBOL_TYPE_DATA},
        {"AddOnLoaded", B_SYMBOL_TYPE_TEXT},
        {"AddOnWillUnload", B_SYMBOL_TYPE_TEXT},
        {"GetDragRepresentation", B_SYMBOL_TYPE_TEXT},
        {"LargeIcon", B_SYMBOL_TYPE_DATA},
        {"MiniIcon", B_SYMBOL_TYPE_DATA},
    };
    for (const char* tool : kTools) {
        SCOPED_TRACE(tool);
        LoadedTool file(tool);
        // A failed assertion returns from the test, so the tools after this one go unchecked.
        ASSERT_GE(file.image, 0) << get_add_on_load_error();
        for (const Entry& entry : entries)
            EXPECT_NE(file.Symbol(entry.name, entry.type), nullptr) << entry.name;
        // The handler takes the first exported function starting with
        // "Instantiate" and its suffix: it must be the plain one.
        for (const auto& [name, type] : exports(file.image)) {
            if (type == B_SYMBOL_TYPE_TEXT && name.rfind("Instantiate", 0) == 0) {
                EXPECT_EQ(name, "Instantiate");
                break;
            }
        }
        BMessage* info = *file.info;
        ASSERT_NE(info, nullptr);
        EXPECT_STREQ(info->GetString("Name", ""), tool);
        for (const char* key : {"Author", "AuthorEMail", "Copyright", "Help"})
            EXPECT_TRUE(info->HasData(key, B_STRING_TYPE)) << key;
        // Declared after file and so destroyed before it.
        std::unique_ptr<Transformer> instance = file.Make();
        ASSERT_NE(instance, nullptr);
        EXPECT_STREQ(instance->GetInfo()->GetString("Name", ""), tool);
    }
}

// The copies of shared modules a tool carries stay inside it: none of their
// names leave the module, so they can never stand in for the core's.
TEST(ToolAddOnContract, PrivateCopiesAreNotExported)
{
    const char* const carried[] = {"FM_",       "fsqrt",         "TBC2DBuffer",
                                   "REFBuffer", "TBCEnvelopeUL", "IMP_Distances"};
    for (const char* tool : kTools) {
        SCOPED_TRACE(tool);
        LoadedTool file(tool);
        ASSERT_GE(file.image, 0);
        std::vector<std::pair<std::string, int32>> names = exports(file.image);
        // An empty list would pass the search below; 7 is the number of entry points the test
        // above asks for.
        EXPECT_GE(names.size(), 7u);
        // Searches the whole name, as mangling puts a prefix and a length first: fsqrt(float)
        // becomes _Z5fsqrtf.
        for (const auto& entry : names)
            for (const char* prefix : carried)
                EXPECT_EQ(entry.first.find(prefix), std::string::npos) << entry.first;
    }
}

// The shape add-ons read square roots from tables of their own: with the
// framework's tables gone, their primitives still press the right shape.
TEST(ToolAddOnContract, ShapeAddOnsUseTheirOwnTables)
{
    LoadedTool ellipsoidFile("Ellipsoid"), scaleneFile("Scalene");
    typedef BRect (*Primitive)(void**, void**, void*);
    // The mangled name fixes the signature: after the length 13 and the name, PPvS0_S_ stands for
    // void**, void**, void*. Primitive has to agree with it, since the cast checks nothing.
    Primitive ellipsoid = (Primitive)ellipsoidFile.Symbol("_Z13CDP_ellipsoidPPvS0_S_");
    Primitive scalene = (Primitive)scaleneFile.Symbol("_Z11CDP_scalenePPvS0_S_");
    ASSERT_NE(ellipsoid, nullptr);
    ASSERT_NE(scalene, nullptr);

    std::vector<float> clayCells(101 * 101, 0);
    // Cell k lies at k - 0.5, so index 50 is 49.5, the cap's centre, and index 88 is 87.5, which
    // is 7.5 from the pyramid's centre at 80.
    TBC2DBuffer clay(4, BRect(-0.5f, -0.5f, 99.5f, 99.5f), clayCells.data());
    void* inputs[1] = {&clay};

    CDP_EllipsoidParameters cap;
    cap.centre_x = 49.5f;
    cap.centre_y = 49.5f;
    cap.l1 = 40;
    cap.l2 = 30;
    cap.l3 = 15;
    cap.depth = 7.5f;
    cap.cosinus = 1;
    cap.sinus = 0;
    cap.writing_mode = 0;
    cap.rectangle = BRect(0, 0, 99, 99);

    float x[3] = {0, 17.32051f, -17.32051f}, y[3] = {-20, 10, 10};
    // Worked out by hand for corners 20 from the centre: unit directions to the vertices, then for
    // the edge from vertex k to the next its distance and outward unit normal. Edge 1 lies at y =
    // 10, hence distance 10 and normal (0, 1).
    float dx[3] = {0, 0.8660254f, -0.8660254f}, dy[3] = {-1, 0.5f, 0.5f};
    float distance[3] = {10, 10, 10};
    float nx[3] = {0.8660254f, 0, -0.8660254f}, ny[3] = {-0.5f, 1, -0.5f};
    CDP_ScaleneParameters pyramid;
    pyramid.centre_x = 80;
    pyramid.centre_y = 80;
    pyramid.depth = 8;
    pyramid.ratio = 0.5f;
    pyramid.number_of_verticies = 3;
    pyramid.vertex_x = x;
    pyramid.vertex_y = y;
    pyramid.direction_x = dx;
    pyramid.direction_y = dy;
    pyramid.edge_distance = distance;
    pyramid.edge_normal_x = nx;
    pyramid.edge_normal_y = ny;
    pyramid.writing_mode = 0;
    pyramid.rectangle = BRect(55, 55, 99, 99);

    // Put no assertion between FM_cleanup and FM_init: leaving early would take the tables from
    // the tests that follow.
    FM_cleanup();
    ellipsoid(inputs, nullptr, &cap);
    scalene(inputs, nullptr, &pyramid);
    FM_init();
    // The cap's top; the pyramid's plateau, and a cell on its lower flank
    // 7.5 from the centre along the edge's normal (8 · (1 - 0.75)).
    EXPECT_EQ(clayCells[50 * 101 + 50], 7.5f);
    // Depth times ratio, 8 · 0.5.
    EXPECT_EQ(clayCells[80 * 101 + 80], 4);
    EXPECT_NEAR(clayCells[88 * 101 + 80], 2, 1e-4);
}

TEST(ToolAddOnContract, IconsComeFromTheFilesResources)
{
    for (const char* tool : kTools) {
        SCOPED_TRACE(tool);
        LoadedTool file(tool);
        ASSERT_GE(file.image, 0);
        BBitmap* large = nullptr;
        BBitmap* mini = nullptr;
        ASSERT_EQ(QxAddOn::LoadIcons(&file.ref, &large, &mini), B_OK);
        ASSERT_NE(large, nullptr);
        ASSERT_NE(mini, nullptr);
        EXPECT_EQ(large->Bounds(), BRect(0, 0, 31, 31));
        EXPECT_EQ(mini->Bounds(), BRect(0, 0, 15, 15));
        // A picture: several colours, some of the pixels clear.
        std::set<uint32> colours;
        // Rows are stepped by BytesPerRow, as a row may be padded; a pixel is read as 32 bits.
        const uint8* row = (const uint8*)large->Bits();
        for (int32 y = 0; y < 32; y++, row += large->BytesPerRow())
            for (int32 x = 0; x < 32; x++)
                colours.insert(((const uint32*)row)[x]);
        EXPECT_GE(colours.size(), 6u);

        // The drag image is a copy of the large icon once the handler has
        // given it.
        typedef status_t (*DragRepresentation)(BBitmap**, BPoint*);
        DragRepresentation drag =
            (DragRepresentation)file.Symbol("GetDragRepresentation", B_SYMBOL_TYPE_TEXT);
        BBitmap** largeIcon = (BBitmap**)file.Symbol("LargeIcon", B_SYMBOL_TYPE_DATA);
        ASSERT_NE(drag, nullptr);
        ASSERT_NE(largeIcon, nullptr);
        // Starts out not null, so the check after the call shows that a failing call clears it.
        // The test has not filled LargeIcon yet, hence the expected B_ERROR.
        BBitmap* image = (BBitmap*)1;
        BPoint offset;
        EXPECT_EQ(drag(&image, &offset), B_ERROR);
        EXPECT_EQ(image, nullptr);
        *largeIcon = large;
        ASSERT_EQ(drag(&image, &offset), B_OK);
        ASSERT_NE(image, nullptr);
        // It must be a bitmap of its own, as both are deleted below.
        EXPECT_NE(image, large);
        EXPECT_EQ(image->Bounds(), large->Bounds());
        EXPECT_EQ(std::memcmp(image->Bits(), large->Bits(), large->BitsLength()), 0);
        // The middle of bounds that run from 0 to 31.
        EXPECT_EQ(offset, BPoint(15.5f, 15.5f));
        *largeIcon = nullptr;
        // LargeIcon is cleared first, so the module is not left pointing at a deleted bitmap.
        delete image;
        delete large;
        delete mini;
    }
}
