/*
 * Checks how QxResourceOwner finds resources by name and type across the files it was given. Each
 * test makes its own files through the fixture and then queries a fresh owner, so no state passes
 * between tests. Covered are name clashes between files, files that add nothing, and flattened
 * messages read back as objects.
 */
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameworkTest.h"
#include "QxResourceOwner.h"

namespace {

class ResourceOwnerTest : public FrameworkTest
{
};

// The length comes from size, not from an ending null, so a wrong size shows up in the comparison.
std::string text_of(const void* data, uint32 size)
{
    return std::string(static_cast<const char*>(data), size);
}

} // namespace

TEST_F(ResourceOwnerTest, TheFileAddedFirstWins)
{
    // Both files hold "shared" with the same type and id, so only the order of adding can decide.
    entry_ref first = MakeResourceFile(
        "first", {Text('TEXT', 1, "shared", "from first"), Text('TEXT', 2, "own", "only first")});
    entry_ref second = MakeResourceFile("second", {Text('TEXT', 1, "shared", "from second"),
                                                   Text('TEXT', 2, "other", "only second")});
    QxResourceOwner owner(&first);
    owner.AddResourceFile(&second);
    EXPECT_EQ(owner.CountResourceFiles(), 2);

    uint32 size = 0;
    const void* data = owner.FindResource("shared", 'TEXT', &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(text_of(data, size), "from first");
    data = owner.FindResource("other", 'TEXT', &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(text_of(data, size), "only second");
    // The type must match as well as the name; the size pointer may be null.
    EXPECT_EQ(owner.FindResource("shared", 'ICON', &size), nullptr);
    EXPECT_EQ(owner.FindResource("absent", 'TEXT', nullptr), nullptr);
}

TEST_F(ResourceOwnerTest, FilesWithoutResourcesAreSkipped)
{
    WriteBytes(At("plain"), "no resources here");
    entry_ref plain;
    ASSERT_EQ(get_ref_for_path(At("plain").c_str(), &plain), B_OK);
    entry_ref missing;
    // A ref can name a file that does not exist, so the failure is left for AddResourceFile to
    // meet.
    ASSERT_EQ(get_ref_for_path(At("missing").c_str(), &missing), B_OK);

    QxResourceOwner owner(nullptr);
    owner.AddResourceFile(nullptr);
    owner.AddResourceFile(&plain);
    owner.AddResourceFile(&missing);
    EXPECT_EQ(owner.CountResourceFiles(), 0);
    EXPECT_EQ(owner.FindResource("anything", 'TEXT', nullptr), nullptr);
}

TEST_F(ResourceOwnerTest, ArchivedObjectsAreNewMessages)
{
    BMessage window('WIND');
    window.AddRect("_frame", BRect(10, 10, 200, 100));
    window.AddString("_name", "layout");
    std::string bytes = Flattened(window);
    entry_ref ref = MakeResourceFile(
        "archives", {{'ARCV', 1, "Window", std::vector<uint8>(bytes.begin(), bytes.end())},
                     Text('ARCV', 2, "Broken", "not a message")});
    QxResourceOwner owner(&ref);

    // The caller owns the returned message.
    std::unique_ptr<BMessage> found(owner.FindArchivedObject("Window", 'ARCV'));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->what, uint32('WIND'));
    EXPECT_STREQ(found->GetString("_name", ""), "layout");

    // Undecodable bytes and an absent name both give an empty message, not null.
    for (const char* name : {"Broken", "Absent"}) {
        SCOPED_TRACE(name);
        std::unique_ptr<BMessage> empty(owner.FindArchivedObject(name, 'ARCV'));
        ASSERT_NE(empty, nullptr);
        EXPECT_TRUE(empty->IsEmpty());
    }
}
