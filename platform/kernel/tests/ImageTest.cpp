/*
 * Checks the add-on image calls against a real shared object, the one at TEST_ADD_ON_PATH. The
 * fixture loads it before each of its tests and unloads it afterwards, so those tests start from a
 * fresh id in m_image. They reach the exports in two ways, by walking the symbol table by index
 * and by asking for a name and kind, and then call or dereference some of the addresses found. The
 * last test works without the fixture, since it is about loads that fail and the loader's message
 * after each.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <unistd.h>

#include <TemporaryFolder.h>
#include <image.h>

namespace {

// An address from the symbol table carries no signature, so these types must agree by hand with
// the add-on's functions: int_function with InstantiateTestSuffix, text_function with
// MeasureTestSuffix.
typedef int32 (*int_function)(int32);
typedef int32 (*text_function)(const char*);

class ImageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_image = load_add_on(TEST_ADD_ON_PATH);
        ASSERT_GT(m_image, 0) << get_add_on_load_error();
    }

    void TearDown() override
    {
        // TearDown runs even when the assertion in SetUp failed. m_image then holds an error code
        // instead of an id, and there is nothing to unload.
        if (m_image > 0) {
            EXPECT_EQ(unload_add_on(m_image), B_OK);
        }
    }

    // Every exported symbol by name, with its kind.
    std::map<std::string, int32> Walk()
    {
        std::map<std::string, int32> symbols;
        for (int32 n = 0;; n++) {
            char name[256];
            // Set anew on each turn because the call overwrites it with the length the name needs.
            // After "InfoTestSuffix" it would be 15, and the next name would be cut to that.
            int32 length = sizeof(name);
            int32 kind = 0;
            void* address = nullptr;
            status_t status = get_nth_image_symbol(m_image, n, name, &length, &kind, &address);
            // B_BAD_INDEX is the regular end of the walk. Another error is recorded as a failure
            // and must end the loop too, as the loop has no bound of its own.
            if (status == B_BAD_INDEX)
                break;
            EXPECT_EQ(status, B_OK);
            if (status != B_OK)
                break;
            // True only while the names fit into 256 bytes: for a cut name the reported length
            // would exceed what the buffer holds.
            EXPECT_EQ(length, static_cast<int32>(strlen(name) + 1));
            EXPECT_NE(address, nullptr) << name;
            symbols[name] = kind;
        }
        return symbols;
    }

    image_id m_image = -1;
};

} // namespace

TEST_F(ImageTest, WalksTheExportsAndFindsTheCommonSuffix)
{
    std::map<std::string, int32> symbols = Walk();
    // Indexing adds a missing name with kind 0, which equals neither symbol kind, so a lost export
    // fails here. The absent names below are tested with count instead, which adds nothing.
    EXPECT_EQ(symbols["InstantiateTestSuffix"], B_SYMBOL_TYPE_TEXT);
    EXPECT_EQ(symbols["InfoTestSuffix"], B_SYMBOL_TYPE_DATA);
    EXPECT_EQ(symbols["NameTestSuffix"], B_SYMBOL_TYPE_DATA);
    EXPECT_EQ(symbols["_ZN9tovo_test5TwiceEi"], B_SYMBOL_TYPE_TEXT);
    // Neither hidden symbols nor the ones the add-on only imports.
    EXPECT_EQ(symbols.count("HiddenTestSuffix"), 0u);
    EXPECT_EQ(symbols.count("strlen"), 0u);

    // What the add-on handler does: the first function named Instantiate...
    // gives the suffix of every other entry point.
    std::string suffix;
    // The map is sorted by name, so the first match is the alphabetically first one, not the first
    // in the symbol table. rfind with position 0 matches only at the start:
    // "InstantiateTestSuffix" leaves "TestSuffix".
    for (const auto& [name, kind] : symbols) {
        if (kind == B_SYMBOL_TYPE_TEXT && name.rfind("Instantiate", 0) == 0) {
            suffix = name.substr(strlen("Instantiate"));
            break;
        }
    }
    ASSERT_EQ(suffix, "TestSuffix");
    void* info = nullptr;
    ASSERT_EQ(get_image_symbol(m_image, ("Info" + suffix).c_str(), B_SYMBOL_TYPE_DATA, &info),
              B_OK);
    EXPECT_EQ(*static_cast<int32*>(info), 42);
}

TEST_F(ImageTest, NamesAreCutToTheBuffer)
{
    // Find the index of the longest name and read it into a small buffer.
    int32 longest = -1;
    size_t longestLength = 0;
    // Walk() loses the indices, so the loop is repeated here to keep the index of the longest
    // name. Of several equally long names the first wins.
    for (int32 n = 0;; n++) {
        char name[256];
        int32 length = sizeof(name);
        int32 kind;
        void* address;
        if (get_nth_image_symbol(m_image, n, name, &length, &kind, &address) != B_OK)
            break;
        if (strlen(name) > longestLength) {
            longestLength = strlen(name);
            longest = n;
        }
    }
    ASSERT_GE(longest, 0);
    // Room for four characters and the NUL. "InstantiateTestSuffix", 21 characters long, would
    // come back as "Inst" with a length of 22.
    char small[5];
    int32 length = sizeof(small);
    int32 kind;
    void* address;
    ASSERT_EQ(get_nth_image_symbol(m_image, longest, small, &length, &kind, &address), B_OK);
    EXPECT_EQ(strlen(small), 4u);
    EXPECT_EQ(length, static_cast<int32>(longestLength + 1));
    EXPECT_EQ(get_nth_image_symbol(m_image, -1, small, &length, &kind, &address), B_BAD_INDEX);
    // A buffer of size 0 has no room even for the NUL, so it is refused instead of being filled
    // with an empty name.
    length = 0;
    EXPECT_EQ(get_nth_image_symbol(m_image, 0, small, &length, &kind, &address), B_BAD_VALUE);
}

TEST_F(ImageTest, SymbolsByNameAndKind)
{
    struct Case
    {
        const char* name;
        int32 kind;
        status_t status;
    };
    // The second row needs more than a mask test of the kinds: B_SYMBOL_TYPE_ANY is 0x5 and text
    // is 0x2, and 0x5 & 0x2 is 0. The "Instantiate" row shows that the whole name must match, not
    // just its beginning.
    const Case cases[] = {
        {"InstantiateTestSuffix", B_SYMBOL_TYPE_TEXT, B_OK},
        {"InstantiateTestSuffix", B_SYMBOL_TYPE_ANY, B_OK},
        {"InstantiateTestSuffix", B_SYMBOL_TYPE_DATA, B_MISSING_SYMBOL},
        {"InfoTestSuffix", B_SYMBOL_TYPE_DATA, B_OK},
        {"InfoTestSuffix", B_SYMBOL_TYPE_TEXT, B_MISSING_SYMBOL},
        {"HiddenTestSuffix", B_SYMBOL_TYPE_ANY, B_MISSING_SYMBOL},
        // dlsym would find the C library's; the add-on only imports it.
        {"strlen", B_SYMBOL_TYPE_ANY, B_MISSING_SYMBOL},
        {"Instantiate", B_SYMBOL_TYPE_ANY, B_MISSING_SYMBOL},
        {"_ZN9tovo_test5TwiceEi", B_SYMBOL_TYPE_TEXT, B_OK},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        void* address = nullptr;
        EXPECT_EQ(get_image_symbol(m_image, test.name, test.kind, &address), test.status);
        // address starts as null for each case, so a failed lookup must leave it null and a
        // successful one must fill it.
        EXPECT_EQ(address != nullptr, test.status == B_OK);
    }

    void* address = nullptr;
    ASSERT_EQ(get_image_symbol(m_image, "InstantiateTestSuffix", B_SYMBOL_TYPE_TEXT, &address),
              B_OK);
    EXPECT_EQ(reinterpret_cast<int_function>(address)(21), 42);
    ASSERT_EQ(get_image_symbol(m_image, "MeasureTestSuffix", B_SYMBOL_TYPE_TEXT, &address), B_OK);
    EXPECT_EQ(reinterpret_cast<text_function>(address)("four"), 4);
    ASSERT_EQ(get_image_symbol(m_image, "NameTestSuffix", B_SYMBOL_TYPE_DATA, &address), B_OK);
    // The symbol is a pointer variable, so its address is a pointer to a pointer; one dereference
    // gives the text.
    EXPECT_STREQ(*static_cast<const char**>(address), "test add-on");
}

TEST_F(ImageTest, EachLoadHasItsOwnId)
{
    // The same file is loaded a second time. Unloading the second id must end that id alone: the
    // first keeps working, and its variable stays at the same address with the same value.
    image_id second = load_add_on(TEST_ADD_ON_PATH);
    ASSERT_GT(second, 0);
    EXPECT_NE(second, m_image);
    void* first = nullptr;
    ASSERT_EQ(get_image_symbol(m_image, "InfoTestSuffix", B_SYMBOL_TYPE_DATA, &first), B_OK);
    ASSERT_EQ(unload_add_on(second), B_OK);
    EXPECT_EQ(unload_add_on(second), B_BAD_IMAGE_ID);
    void* again = nullptr;
    ASSERT_EQ(get_image_symbol(m_image, "InfoTestSuffix", B_SYMBOL_TYPE_DATA, &again), B_OK)
        << "the first load is still there";
    EXPECT_EQ(again, first);
    EXPECT_EQ(*static_cast<int32*>(again), 42);
    EXPECT_EQ(get_image_symbol(second, "InfoTestSuffix", B_SYMBOL_TYPE_DATA, &again),
              B_BAD_IMAGE_ID);
}

TEST_F(ImageTest, InfoAndPaths)
{
    image_info info;
    ASSERT_EQ(get_image_info(m_image, &info), B_OK);
    EXPECT_EQ(info.id, m_image);
    EXPECT_EQ(info.type, B_ADD_ON_IMAGE);
    // With a null buffer realpath allocates the result, which has to be freed here. The image's
    // name must equal this path, in which symbolic links are resolved.
    char* resolved = realpath(TEST_ADD_ON_PATH, nullptr);
    ASSERT_NE(resolved, nullptr);
    std::string addOnPath = resolved;
    free(resolved);
    EXPECT_EQ(std::string(info.name), addOnPath);
    EXPECT_NE(info.text, nullptr);
    EXPECT_GT(info.text_size, 0);

    int32 cookie = 0;
    image_info walked;
    int32 seen = 0;
    // The comparison adds 1 for a match, so seen also catches an image that the walk returns
    // twice.
    while (get_next_image_info(0, &cookie, &walked) == B_OK)
        seen += walked.id == m_image;
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(get_next_image_info(-5, &cookie, &walked), B_BAD_TEAM_ID);
    EXPECT_EQ(get_image_info(m_image + 1000, &info), B_BAD_IMAGE_ID);

    // The file holding an address: the add-on, the library, the executable.
    void* function = nullptr;
    ASSERT_EQ(get_image_symbol(m_image, "InstantiateTestSuffix", B_SYMBOL_TYPE_TEXT, &function),
              B_OK);
    char path[MAXPATHLEN];
    ASSERT_EQ(get_image_path_for_address(function, path, sizeof(path)), B_OK);
    EXPECT_EQ(std::string(path), addOnPath);
    ASSERT_EQ(get_image_path_for_address(reinterpret_cast<void*>(&load_add_on), path, sizeof(path)),
              B_OK);
    EXPECT_NE(strstr(path, "libPlatform.so"), nullptr) << path;
    // Static, so that the variable lies in the executable's own data. A plain local would be on
    // the stack, which belongs to no loaded file.
    static int inExecutable = 0;
    ASSERT_EQ(get_image_path_for_address(&inExecutable, path, sizeof(path)), B_OK);
    char executable[MAXPATHLEN];
    ASSERT_EQ(get_executable_path(executable, sizeof(executable)), B_OK);
    EXPECT_STREQ(path, executable);
    EXPECT_EQ(strcmp(strrchr(executable, '/'), "/ImageTests"), 0) << executable;
    EXPECT_EQ(get_image_path_for_address(nullptr, path, sizeof(path)), B_BAD_ADDRESS);
    EXPECT_EQ(get_image_path_for_address(function, path, 4), B_NAME_TOO_LONG);
}

TEST(ImageLoadTest, RefusesWhatIsNoAddOn)
{
    TemporaryFolder folder("tovo-image");
    std::string text = folder.At("text.so");
    std::string elf = folder.At("broken.so");
    FILE* file = fopen(text.c_str(), "w");
    fputs("not a shared object", file);
    fclose(file);
    file = fopen(elf.c_str(), "w");
    // The literal is split because a hex escape takes in every hex digit that follows, and the E
    // of "ELF" is one. The file gets the four bytes that open an ELF file, but no valid header
    // after them.
    fputs("\x7f"
          "ELF but cut short",
          file);
    fclose(file);

    struct Case
    {
        std::string path;
        status_t status;
        bool message;
    };
    // The order of the rows matters: the bare name follows a load that left a message, so its
    // empty message shows that a later failure does not keep the old text.
    const Case cases[] = {
        {folder.At("missing.so"), B_ENTRY_NOT_FOUND, false},
        {folder.Path(), B_NOT_AN_EXECUTABLE, false},
        {text, B_NOT_AN_EXECUTABLE, true},
        {elf, B_MISSING_LIBRARY, true},
        // A bare name is a file in the current folder, not a library to look
        // up in the library path.
        {"libc.so.6", B_ENTRY_NOT_FOUND, false},
        {"", B_BAD_VALUE, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.path);
        EXPECT_EQ(load_add_on(test.path.c_str()), test.status);
        EXPECT_EQ(get_add_on_load_error()[0] != '\0', test.message) << get_add_on_load_error();
    }
    EXPECT_EQ(load_add_on(nullptr), B_BAD_VALUE);
    EXPECT_EQ(unload_add_on(-1), B_BAD_IMAGE_ID);
    void* address;
    EXPECT_EQ(get_image_symbol(12345, "x", B_SYMBOL_TYPE_ANY, &address), B_BAD_IMAGE_ID);

    // A successful load clears the message.
    image_id image = load_add_on(TEST_ADD_ON_PATH);
    ASSERT_GT(image, 0);
    EXPECT_STREQ(get_add_on_load_error(), "");
    unload_add_on(image);
}
