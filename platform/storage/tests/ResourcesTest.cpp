/*
 * Checks how BResources reads an archive that follows other bytes in a file: lookups by id and
 * name, walking by index, and what happens with damaged input. The fixture keeps the head, the
 * items and the built archive apart; Bytes joins them and Open writes the result to a file and
 * loads it. Tests can therefore change the archive alone before opening it, and compare what they
 * read with m_items.
 */
#include <cstring>

#include <File.h>
#include <ResourceArchive.h>
#include <Resources.h>

#include "FolderTest.h"

// Writes the lowest byte first: 12 becomes 0x0c and seven zero bytes. The caller must leave room
// for eight bytes from offset, as the vector does not grow.
static void put_u64(std::vector<uint8>& bytes, size_t offset, uint64 value)
{
    for (int i = 0; i < 8; i++)
        bytes[offset + i] = static_cast<uint8>(value >> (8 * i));
}

// A file of some leading bytes (standing for the ELF image) and an archive.
class ResourcesTest : public FolderTest
{
protected:
    // Sets every member afresh, because the test of damaged archives also calls it by hand to get
    // an intact archive back.
    void SetUp() override
    {
        FolderTest::SetUp();
        // Split so that the E of "ELF" is not read as another digit of the hex escape.
        m_head = "\x7f"
                 "ELF and the rest of an image";
        // The items are chosen to tell lookups apart: id 101 occurs under two types, 'ICON' occurs
        // with two ids, and the last item has neither name nor bytes.
        m_items = {
            {'ICON', 101, "BEOS:L:STD_ICON", std::vector<uint8>(1024, 0x3f)},
            {'MICN', 101, "BEOS:M:STD_ICON", std::vector<uint8>(256, 0x1b)},
            {'ARCV', 1, "TovoDocumentWindow", {1, 2, 3}},
            {'ICON', 102, "functions", std::vector<uint8>(1024, 5)},
            {'RAWT', 7, "", {}},
        };
        m_archive = BPrivate::build_resource_archive(m_items, m_head.size());
    }

    // Joined anew on each call, so changes made to m_archive show in the next file.
    std::string Bytes() const { return m_head + std::string(m_archive.begin(), m_archive.end()); }

    // Opens the bytes written as a file; returns the resources' count, or -1
    // when SetTo failed.
    int32 Open(const std::string& bytes, BResources* resources)
    {
        WriteText("image", bytes);
        // The file closes when Open returns while the resources live on in the caller, so they
        // cannot depend on it later.
        BFile file(At("image").c_str(), B_READ_ONLY);
        if (resources->SetTo(&file) != B_OK)
            return -1;
        return resources->CountResources();
    }

    std::string m_head;
    std::vector<BPrivate::resource_item> m_items;
    std::vector<uint8> m_archive;
};

TEST_F(ResourcesTest, FindsByIdAndByName)
{
    BResources resources;
    ASSERT_EQ(Open(Bytes(), &resources), 5);

    size_t size = 0;
    const uint8* icon = static_cast<const uint8*>(resources.LoadResource('ICON', 101, &size));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(size, 1024u);
    EXPECT_EQ(icon[1023], 0x3f);
    // Compares pointers, not bytes: lookup by name and by id must lead to the same loaded data,
    // and a null size pointer is allowed.
    EXPECT_EQ(resources.LoadResource('ICON', "functions", &size),
              resources.LoadResource('ICON', 102, nullptr));
    EXPECT_EQ(resources.LoadResource('ICON', 103, &size), nullptr);
    EXPECT_EQ(resources.LoadResource('MICN', "functions", &size), nullptr)
        << "the type must match too";

    EXPECT_TRUE(resources.HasResource('ARCV', "TovoDocumentWindow"));
    EXPECT_TRUE(resources.HasResource('MICN', 101));
    EXPECT_FALSE(resources.HasResource('ARCV', "Background Bitmap"));

    // An empty resource is present, with no bytes.
    ASSERT_NE(resources.LoadResource('RAWT', 7, &size), nullptr);
    EXPECT_EQ(size, 0u);

    // FindResource gives a copy the caller frees.
    size_t length = 0;
    void* copy = resources.FindResource('ARCV', "TovoDocumentWindow", &length);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(length, 3u);
    EXPECT_EQ(memcmp(copy, "\1\2\3", 3), 0);
    free(copy);
    EXPECT_EQ(resources.FindResource('ARCV', 99, &length), nullptr);

    char part[2];
    // Reads two bytes from offset 1 of {1, 2, 3}, that is 2 and 3.
    EXPECT_EQ(resources.ReadResource('ARCV', 1, part, 1, sizeof(part)), 2);
    EXPECT_EQ(part[1], 3);
    EXPECT_EQ(resources.ReadResource('ARCV', 2, part, 0, 1), B_ENTRY_NOT_FOUND);
}

TEST_F(ResourcesTest, WalksInArchiveOrder)
{
    BResources resources;
    ASSERT_EQ(Open(Bytes(), &resources), 5);
    for (int32 i = 0; i < 5; i++) {
        type_code type = 0;
        int32 id = 0;
        const char* name = nullptr;
        size_t size = 0;
        ASSERT_TRUE(resources.GetResourceInfo(i, &type, &id, &name, &size));
        EXPECT_EQ(type, m_items[i].type);
        EXPECT_EQ(id, m_items[i].id);
        EXPECT_EQ(name, m_items[i].name);
        EXPECT_EQ(size, m_items[i].data.size());
    }
    // Five items have indexes 0 to 4, so 5 ends the walk. The int32 cast picks the overload that
    // takes an index first.
    EXPECT_FALSE(resources.GetResourceInfo(int32(5), nullptr, nullptr, nullptr, nullptr));

    int32 id = 0;
    const char* name = nullptr;
    size_t size = 0;
    // A variable of type type_code, since the literal 'ICON' is an int and other overloads take an
    // int32 index first.
    type_code icon = 'ICON';
    // The number is an index among the 'ICON' items only, so 1 means the second icon, id 102,
    // although it is the fourth item in the archive.
    ASSERT_TRUE(resources.GetResourceInfo(icon, int32(1), &id, &name, &size));
    EXPECT_EQ(id, 102);
    EXPECT_STREQ(name, "functions");
    EXPECT_FALSE(resources.GetResourceInfo(icon, int32(2), &id, &name, &size));
    // With no id pointer to fill, this overload takes the number as an id, not an index; 101 would
    // be far past the end as an index.
    ASSERT_TRUE(resources.GetResourceInfo(icon, int32(101), &name, &size));
    EXPECT_STREQ(name, "BEOS:L:STD_ICON");
    ASSERT_TRUE(resources.GetResourceInfo(icon, "functions", &id, &size));
    EXPECT_EQ(id, 102);
}

TEST_F(ResourcesTest, DamagedArchivesOpenWithNoResources)
{
    // Worked out once for all cases, and captured by reference. It stays right because SetUp
    // builds an archive of the same size each time.
    const size_t trailer = m_archive.size() - BPrivate::kResourceTrailerSize;
    struct Case
    {
        const char* what;
        std::function<void(std::vector<uint8>&)> damage;
        // When true the file is written with no bytes at all, not even the head that the other
        // cases keep.
        bool truncate;
    };
    // The wrapping size, ~0ull - 8, is 2^64 - 9: adding an offset of 9 gives 0, so a plain check
    // of offset plus size against the length would let it pass. The other cases break one value
    // each or cut bytes away.
    const Case cases[] = {
        {"no archive at all", [](std::vector<uint8>& a) { a.clear(); }, false},
        {"cut in the middle",
         [](std::vector<uint8>& a) { a.erase(a.begin() + 40, a.begin() + 80); }, false},
        {"only the trailer's last bytes",
         [](std::vector<uint8>& a) { a.erase(a.begin(), a.end() - 10); }, false},
        {"offset past the file", [&](std::vector<uint8>& a) { put_u64(a, trailer, 1ull << 40); },
         false},
        {"offset of minus one", [&](std::vector<uint8>& a) { put_u64(a, trailer, ~0ull); }, false},
        {"size that disagrees", [&](std::vector<uint8>& a) { put_u64(a, trailer + 8, 12); }, false},
        {"huge count", [](std::vector<uint8>& a) { a[8] = a[11] = 0xff; }, false},
        {"wrong header", [](std::vector<uint8>& a) { a[0] = 'X'; }, false},
        // The first index entry's data offset, then its name length.
        {"data past the archive",
         [](std::vector<uint8>& a) { put_u64(a, BPrivate::kResourceHeaderSize + 16, 1ull << 62); },
         false},
        {"data size wraps around",
         [](std::vector<uint8>& a) { put_u64(a, BPrivate::kResourceHeaderSize + 24, ~0ull - 8); },
         false},
        {"name too long",
         [](std::vector<uint8>& a) { a[BPrivate::kResourceHeaderSize + 13] = 0x40; }, false},
        {"an empty file", [](std::vector<uint8>& a) { a.clear(); }, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Brings back the intact archive, so each case shows one kind of damage only. The folder
        // is a member and stays for the whole test, and Open overwrites the same file.
        SetUp();
        test.damage(m_archive);
        std::string bytes = test.truncate ? std::string() : Bytes();
        BResources resources;
        // Damage counts as having no resources, not as a failure: SetTo succeeds, so the result is
        // 0 and not -1, and lookups simply find nothing.
        EXPECT_EQ(Open(bytes, &resources), 0);
        EXPECT_EQ(resources.InitCheck(), B_OK);
        EXPECT_EQ(resources.LoadResource('ICON', 101, nullptr), nullptr);
        EXPECT_FALSE(resources.GetResourceInfo(int32(0), nullptr, nullptr, nullptr, nullptr));
        TearDown();
    }
}

TEST_F(ResourcesTest, NeedsAReadableFile)
{
    BResources resources;
    EXPECT_EQ(resources.InitCheck(), B_NO_INIT);
    EXPECT_EQ(resources.SetTo(nullptr), B_BAD_VALUE);
    WriteText("image", Bytes());
    // Opens without trouble but cannot be read, so the refusal has to come from SetTo.
    BFile writeOnly(At("image").c_str(), B_WRITE_ONLY);
    EXPECT_EQ(resources.SetTo(&writeOnly), B_NOT_ALLOWED);
    BFile file(At("image").c_str(), B_READ_ONLY);
    // A second argument of true is refused even for a readable file. The plain call after it must
    // still work, so earlier failures do not spoil the object.
    EXPECT_EQ(resources.SetTo(&file, true), B_UNSUPPORTED);
    ASSERT_EQ(resources.SetTo(&file), B_OK);
    // The archive was read whole, so the file may go.
    file.Unset();
    EXPECT_TRUE(resources.HasResource('ICON', "functions"));
    // Only the object's own Unset drops the loaded resources; closing the file did not.
    resources.Unset();
    EXPECT_FALSE(resources.HasResource('ICON', "functions"));
}
