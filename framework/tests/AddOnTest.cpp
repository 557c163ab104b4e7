/*
 * Checks how an add-on keeps its state in BMessages: its name and window frame go into an archive
 * and back, its owners come as pointers from the archive it is built from, and named parameter
 * sets are stored in a preference owner. A small subclass adds one float, which shows that saving,
 * loading and defaults all reach a derived class through its own Archive and UnArchive. The icon
 * test stands apart and calls a static loader on files written with resources of chosen sizes.
 */
#include <cstring>

#include <Bitmap.h>

#include "FrameworkTest.h"
#include "QxAddOn.h"
#include "QxPreferenceOwner.h"
#include "QxResourceOwner.h"

namespace {

// An add-on with one parameter of its own.
class DepthAddOn : public QxAddOn
{
public:
    explicit DepthAddOn(BMessage* archive) : QxAddOn(archive)
    {
        GetInfo()->AddString("Name", "Depth");
        // Both calls belong in this body, because virtual calls made while the base is being built
        // do not reach this class. Defaults go first so that the archive wins: with 0.5 in the
        // defaults and 4.0 in the archive, depth ends at 4.0.
        SetDefaultParameters();
        UnArchive(archive);
    }

    status_t Archive(BMessage* archive, bool deep) const override
    {
        QxAddOn::Archive(archive, deep);
        archive->AddFloat("depth", depth);
        return B_OK;
    }

    int32 UnArchive(BMessage* archive) override
    {
        QxAddOn::UnArchive(archive);
        // An archive without the entry must leave depth alone, or a value just taken from the
        // defaults would be lost.
        if (archive)
            archive->FindFloat("depth", &depth);
        return 0;
    }

    float depth = 1.0f;
};

class AddOnTest : public FrameworkTest
{
};

} // namespace

TEST_F(AddOnTest, UnArchiveOfNothingChangesNothing)
{
    QxAddOn addOn(nullptr);
    addOn.SetName("kept");
    addOn.SetWindowFrame(BRect(1, 2, 3, 4));
    EXPECT_EQ(addOn.UnArchive(nullptr), 0);
    EXPECT_STREQ(addOn.Name(), "kept");
    EXPECT_EQ(addOn.WindowFrame(), BRect(1, 2, 3, 4));
}

TEST_F(AddOnTest, ArchiveHoldsTheNameOnlyWhenSet)
{
    QxAddOn addOn(nullptr);
    EXPECT_EQ(addOn.Name(), nullptr);
    // An unset frame is the invalid rectangle, with right and bottom below left and top. It is
    // archived all the same, while an unset name is left out, hence the single entry.
    EXPECT_EQ(addOn.WindowFrame(), BRect(0, 0, -1, -1));
    BMessage archive;
    EXPECT_EQ(addOn.Archive(&archive, true), B_OK);
    EXPECT_EQ(archive.CountNames(B_ANY_TYPE), 1);
    // Starts as a different rectangle, so the comparison proves that the lookup wrote it.
    BRect frame(5, 5, 5, 5);
    ASSERT_EQ(archive.FindRect("windowframe", &frame), B_OK);
    EXPECT_EQ(frame, BRect(0, 0, -1, -1));

    addOn.SetName("Twirl");
    addOn.SetWindowFrame(BRect(10, 20, 110, 220));
    BMessage named;
    addOn.Archive(&named, false);
    EXPECT_STREQ(named.GetString("name", ""), "Twirl");

    QxAddOn copy(nullptr);
    EXPECT_EQ(copy.UnArchive(&named), 0);
    EXPECT_STREQ(copy.Name(), "Twirl");
    EXPECT_EQ(copy.WindowFrame(), BRect(10, 20, 110, 220));
}

TEST_F(AddOnTest, OwnersComeFromTheArchive)
{
    entry_ref ref;
    QxPreferenceOwner preferences(&ref);
    QxResourceOwner resources(nullptr);

    BMessage withOwners;
    // The archive carries bare addresses and the add-on returns the same ones, so such an archive
    // is of use only in this process and while the owners live.
    withOwners.AddPointer(QX_RESOURCE_OWNER_KEY, &resources);
    withOwners.AddPointer(QX_PREFERENCE_OWNER_KEY, &preferences);
    QxAddOn owned(&withOwners);
    EXPECT_EQ(owned.ResourceOwner(), &resources);
    EXPECT_EQ(owned.PreferenceOwner(), &preferences);

    BMessage without;
    QxAddOn bare(&without);
    EXPECT_EQ(bare.ResourceOwner(), nullptr);
    EXPECT_EQ(bare.PreferenceOwner(), nullptr);
    EXPECT_EQ(bare.GetEditor(), nullptr);
    // Nothing to apply and nothing to store without an owner.
    bare.SetDefaultParameters();
    bare.MakeDefaults();
    bare.SaveParameters("set");
    bare.LoadParameters("set");
}

TEST_F(AddOnTest, NamedParameterSetsLiveInThePreferenceOwner)
{
    entry_ref ref;
    QxPreferenceOwner preferences(&ref);
    BMessage archive;
    archive.AddPointer(QX_PREFERENCE_OWNER_KEY, &preferences);

    DepthAddOn addOn(&archive);
    EXPECT_EQ(addOn.depth, 1.0f);
    addOn.depth = 2.5f;
    addOn.SaveParameters("Deep");
    addOn.depth = 0.5f;
    addOn.MakeDefaults();

    // Sets change both the values in use and those to save.
    BMessage stored;
    ASSERT_EQ(preferences.PreferencesToUse()->FindMessage("Deep", &stored), B_OK);
    EXPECT_EQ(stored.what, uint32('Para'));
    EXPECT_EQ(stored.GetFloat("depth", 0), 2.5f);
    // MakeDefaults stores the values of that moment under the name "Defaults", here the 0.5 set
    // after "Deep" was saved.
    ASSERT_EQ(preferences.PreferencesToSave()->FindMessage("Defaults", &stored), B_OK);
    EXPECT_EQ(stored.GetFloat("depth", 0), 0.5f);

    addOn.LoadParameters("Deep");
    EXPECT_EQ(addOn.depth, 2.5f);
    addOn.LoadParameters("Missing");
    EXPECT_EQ(addOn.depth, 2.5f);

    // A new instance starts from the defaults, then its own archive.
    DepthAddOn fresh(&archive);
    EXPECT_EQ(fresh.depth, 0.5f);
    BMessage own;
    own.AddPointer(QX_PREFERENCE_OWNER_KEY, &preferences);
    own.AddFloat("depth", 4.0f);
    DepthAddOn archived(&own);
    EXPECT_EQ(archived.depth, 4.0f);
}

TEST_F(AddOnTest, PreparedSetIsTheDeepArchive)
{
    DepthAddOn addOn(nullptr);
    addOn.SetName("mine");
    addOn.depth = 3.0f;
    // The caller owns the returned message and deletes it.
    BMessage* set = addOn.PreparePreferenceSetForSaving();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->what, uint32('Para'));
    EXPECT_STREQ(set->GetString("name", ""), "mine");
    EXPECT_EQ(set->GetFloat("depth", 0), 3.0f);
    EXPECT_TRUE(set->HasRect("windowframe"));
    delete set;
}

TEST_F(AddOnTest, IconsComeFromTheFilesResourcesWhenTheirSizeIsRight)
{
    // Palette indices 0..255 in the large icon, index 63 in the named one.
    std::string large(1024, '\0');
    for (size_t i = 0; i < large.size(); i++)
        large[i] = char(i % 256);
    // At one byte a pixel a large icon takes 32 * 32 = 1024 bytes and a mini one 16 * 16 = 256.
    // The first mini entry is one byte short, so it must be refused. '\77' is octal for 63.
    entry_ref ref =
        MakeResourceFile("icons", {Text('ICON', 1, "BEOS:L:STD_ICON", large),
                                   Text('MICN', 2, "BEOS:M:STD_ICON", std::string(255, '\1')),
                                   Text('ICON', 3, "tool", std::string(1024, '\77')),
                                   Text('MICN', 4, "tool", std::string(256, '\77'))});

    BBitmap* largeIcon = nullptr;
    // A non-null start value that is never followed: only a loader that clears the pointer itself
    // passes the null check.
    BBitmap* miniIcon = reinterpret_cast<BBitmap*>(1);
    ASSERT_EQ(QxAddOn::LoadIcons(&ref, &largeIcon, &miniIcon), B_OK);
    ASSERT_NE(largeIcon, nullptr);
    EXPECT_EQ(miniIcon, nullptr);
    EXPECT_EQ(largeIcon->Bounds(), BRect(0, 0, 31, 31));
    EXPECT_EQ(largeIcon->ColorSpace(), B_RGB32);
    delete largeIcon;

    ASSERT_EQ(QxAddOn::LoadIcons(&ref, &largeIcon, &miniIcon, "tool"), B_OK);
    ASSERT_NE(largeIcon, nullptr);
    ASSERT_NE(miniIcon, nullptr);
    EXPECT_EQ(miniIcon->Bounds(), BRect(0, 0, 15, 15));
    // Every pixel of the named icons is the same palette colour.
    const uint32* largeBits = static_cast<const uint32*>(largeIcon->Bits());
    const uint32* miniBits = static_cast<const uint32*>(miniIcon->Bits());
    // Index 255 is the last of the 256 mini pixels, so the whole icon must have been converted.
    EXPECT_EQ(largeBits[0], miniBits[255]);
    EXPECT_EQ(largeBits[0] >> 24, 255u);
    delete largeIcon;
    delete miniIcon;

    WriteBytes(At("bare"), "no resources");
    entry_ref bare;
    ASSERT_EQ(get_ref_for_path(At("bare").c_str(), &bare), B_OK);
    largeIcon = reinterpret_cast<BBitmap*>(1);
    QxAddOn::LoadIcons(&bare, &largeIcon, nullptr);
    EXPECT_EQ(largeIcon, nullptr);
}
