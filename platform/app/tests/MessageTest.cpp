/*
 * Exercises BMessage as a container: adding, finding, replacing, renaming, removing and listing
 * typed fields, copying whole messages, and limiting how deep they nest. Most tests start from
 * sample_message, whose field order and values the expectations rely on, so a change there affects
 * several of them. Where independence or equality matters, the flattened bytes serve as a
 * snapshot, which covers command, field order and values at once. Failed calls are checked twice,
 * for their status and for leaving the message and the outputs as they were.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <Message.h>

#include "MessageTestSupport.h"

namespace {

// Fields of several types, in a known order.
BMessage sample_message()
{
    BMessage message('Smpl');
    message.AddInt32("count", 3);
    message.AddString("name", "brush");
    // Joins the existing "count" field as its second value, so the message has six values in five
    // fields and "count" stays first.
    message.AddInt32("count", 4);
    message.AddRect("frame", BRect(0, 0, 99, 49));
    message.AddBool("visible", true);
    message.AddString("label", "Soft");
    return message;
}

TEST(MessageTest, GetInfoWalksFieldsInInsertionOrder)
{
    BMessage message = sample_message();
    struct Expected
    {
        const char* name;
        type_code type;
        int32 count;
    };
    const Expected all[] = {{"count", B_INT32_TYPE, 2},
                            {"name", B_STRING_TYPE, 1},
                            {"frame", B_RECT_TYPE, 1},
                            {"visible", B_BOOL_TYPE, 1},
                            {"label", B_STRING_TYPE, 1}};
    char* name = nullptr;
    type_code type = 0;
    int32 count = 0;
    // With B_ANY_TYPE the index counts names, not values, so the two values of "count" use up a
    // single index.
    for (int32 i = 0; i < 5; i++) {
        ASSERT_EQ(message.GetInfo(B_ANY_TYPE, i, &name, &type, &count), B_OK);
        EXPECT_STREQ(name, all[i].name);
        EXPECT_EQ(type, all[i].type);
        EXPECT_EQ(count, all[i].count);
    }
    EXPECT_EQ(message.GetInfo(B_ANY_TYPE, 5, &name, &type, &count), B_BAD_INDEX);
    EXPECT_EQ(message.GetInfo(B_ANY_TYPE, -1, &name, &type, &count), B_BAD_INDEX);

    // Walking one type skips the others.
    ASSERT_EQ(message.GetInfo(B_STRING_TYPE, 1, &name, &type, &count), B_OK);
    EXPECT_STREQ(name, "label");
    EXPECT_EQ(message.GetInfo(B_STRING_TYPE, 2, &name, &type, &count), B_BAD_INDEX);
    name = nullptr;
    // A type that no field has gives B_BAD_TYPE, while an index past the fields of a type that is
    // present gives B_BAD_INDEX. Neither case may write to the outputs, so name stays null.
    EXPECT_EQ(message.GetInfo(B_FLOAT_TYPE, 0, &name, &type, &count), B_BAD_TYPE);
    EXPECT_EQ(name, nullptr);

    EXPECT_EQ(message.CountNames(B_ANY_TYPE), 5);
    EXPECT_EQ(message.CountNames(B_STRING_TYPE), 2);
    EXPECT_EQ(message.CountNames(B_POINT_TYPE), 0);

    bool fixedSize = false;
    ASSERT_EQ(message.GetInfo("frame", &type, &fixedSize), B_OK);
    EXPECT_TRUE(fixedSize);
    ASSERT_EQ(message.GetInfo("label", &type, &fixedSize), B_OK);
    EXPECT_FALSE(fixedSize);
    // A marker value that shows whether the failing call wrote to its output.
    type = 'none';
    EXPECT_EQ(message.GetInfo("missing", &type, &count), B_NAME_NOT_FOUND);
    EXPECT_EQ(type, type_code('none'));

    // A removed field leaves the order of the others alone.
    ASSERT_EQ(message.RemoveName("name"), B_OK);
    // "frame" moves up from index 2 to 1, so a caller that removes fields while walking by index
    // must not advance after a removal.
    ASSERT_EQ(message.GetInfo(B_ANY_TYPE, 1, &name, &type, &count), B_OK);
    EXPECT_STREQ(name, "frame");
    EXPECT_EQ(message.RemoveName("name"), B_NAME_NOT_FOUND);
}

TEST(MessageTest, CopiesAreIndependent)
{
    BMessage original = sample_message();
    BMessage nested('Nest');
    nested.AddString("text", "inner");
    original.AddMessage("child", &nested);
    const std::vector<char> before = flatten(original);

    BMessage copied(original);
    BMessage assigned('Othr');
    // Assignment replaces rather than merges: this field must be gone afterwards, or the bytes
    // would differ from the snapshot.
    assigned.AddInt32("stale", 1);
    assigned = original;
    EXPECT_EQ(flatten(copied), before);
    EXPECT_EQ(flatten(assigned), before);

    // Changes a value, extends a field, drops a field and alters the command, so that storage
    // shared in any of these places would show up in the copies.
    original.ReplaceInt32("count", 1, 99);
    original.AddString("name", "more");
    original.RemoveName("frame");
    original.what = 'Chgd';
    EXPECT_EQ(flatten(copied), before);
    EXPECT_EQ(flatten(assigned), before);

    // A message found inside another is a copy as well.
    BMessage found;
    ASSERT_EQ(copied.FindMessage("child", &found), B_OK);
    // To change a nested message for good, the altered copy has to be put back with
    // ReplaceMessage, as NestingIsLimited does.
    found.ReplaceString("text", "changed");
    EXPECT_EQ(flatten(copied), before);

    // Assigning through a reference to the same object must not clear the source before it has
    // been copied.
    BMessage& alias = assigned;
    assigned = alias;
    EXPECT_EQ(flatten(assigned), before);
    BMessage empty('Empt');
    assigned = empty;
    EXPECT_TRUE(assigned.IsEmpty());
    EXPECT_EQ(assigned.what, uint32('Empt'));
}

TEST(MessageTest, FindMessageIntoItself)
{
    BMessage message('Outr');
    BMessage child('Chld');
    child.AddInt32("value", 5);
    message.AddMessage("child", &child);
    // The output is also the message being searched, so the child has to be read completely before
    // the old fields are dropped. Afterwards the message is the child, with its command and its
    // value.
    ASSERT_EQ(message.FindMessage("child", &message), B_OK);
    EXPECT_EQ(message.what, uint32('Chld'));
    EXPECT_EQ(message.GetInt32("value", 0), 5);
    EXPECT_FALSE(message.HasMessage("child"));
}

TEST(MessageTest, FindDataLeavesOutputsUntouched)
{
    BMessage message = sample_message();
    // Both outputs start with recognizable values, so a write by any of the three failing calls is
    // noticed.
    const void* data = &message;
    ssize_t size = 12345;
    EXPECT_EQ(message.FindData("missing", B_ANY_TYPE, &data, &size), B_NAME_NOT_FOUND);
    EXPECT_EQ(message.FindData("count", B_FLOAT_TYPE, &data, &size), B_BAD_TYPE);
    // "count" holds 3 and 4 at indexes 0 and 1, so index 2 is the first one past the end.
    EXPECT_EQ(message.FindData("count", B_INT32_TYPE, 2, &data, &size), B_BAD_INDEX);
    EXPECT_EQ(data, &message);
    EXPECT_EQ(size, 12345);

    // B_ANY_TYPE matches whatever the field holds.
    ASSERT_EQ(message.FindData("label", B_ANY_TYPE, &data, &size), B_OK);
    // Four characters and the terminator.
    EXPECT_EQ(size, 5);
    EXPECT_STREQ(static_cast<const char*>(data), "Soft");
    EXPECT_TRUE(message.HasData("frame", B_ANY_TYPE));
}

TEST(MessageTest, AddDataChecksValuesOfKnownTypes)
{
    BMessage message;
    const char unterminated[] = {'a', 'b'};
    const int32 number = 7;
    struct Case
    {
        const char* what;
        type_code type;
        const void* data;
        ssize_t size;
        status_t status;
    };
    // Known types have their bytes checked on adding, so the typed getters can rely on them later.
    // Raw data just needs a pointer and at least one byte. The sizes of "garbage" and "x" include
    // the terminator, so these values are well-formed strings and fail only as a message and a
    // reference.
    const Case cases[] = {
        {"string without terminator", B_STRING_TYPE, unterminated, 2, B_BAD_VALUE},
        {"int32 of three bytes", B_INT32_TYPE, &number, 3, B_BAD_VALUE},
        {"message that is no message", B_MESSAGE_TYPE, "garbage", 8, B_BAD_VALUE},
        {"ref that is no ref", B_REF_TYPE, "x", 2, B_BAD_VALUE},
        {"no bytes", B_RAW_TYPE, "x", 0, B_BAD_VALUE},
        {"no data", B_RAW_TYPE, nullptr, 4, B_BAD_VALUE},
        {"the wildcard type", B_ANY_TYPE, "x", 1, B_BAD_TYPE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(message.AddData("field", c.type, c.data, c.size), c.status) << c.what;
    // A refused value must not leave an empty field with its name behind.
    EXPECT_TRUE(message.IsEmpty());
    EXPECT_EQ(message.AddInt32(nullptr, 1), B_BAD_VALUE);
    EXPECT_EQ(message.AddString("text", nullptr), B_BAD_VALUE);
    EXPECT_EQ(message.AddMessage("message", nullptr), B_BAD_VALUE);
    EXPECT_TRUE(message.IsEmpty());

    // Values of a known type given as raw data are read back typed.
    ASSERT_EQ(message.AddData("number", B_INT32_TYPE, &number, 4, false), B_OK);
    EXPECT_EQ(message.GetInt32("number", 0), 7);
    bool fixedSize = false;
    message.GetInfo("number", nullptr, &fixedSize);
    EXPECT_TRUE(fixedSize);

    // All values of a fixed-size field share one size.
    ASSERT_EQ(message.AddData("block", B_RAW_TYPE, "abcd", 4, true), B_OK);
    EXPECT_EQ(message.AddData("block", B_RAW_TYPE, "abc", 3, true), B_BAD_VALUE);
    EXPECT_EQ(message.ReplaceData("block", B_RAW_TYPE, "abcde", 5), B_BAD_VALUE);
    EXPECT_EQ(message.ReplaceString("number", "text"), B_BAD_TYPE);
}

TEST(MessageTest, ValuesCopiedWithinOneField)
{
    // The source of an Add or Replace may lie inside the field it changes.
    BMessage message;
    message.AddString("texts", "first");
    message.AddString("texts", "second, longer");
    // The pointer is looked up again in each round, since adding a value may move the storage it
    // points into. AddData itself has to cope with that move while it copies.
    for (int i = 0; i < 20; i++) {
        const void* data = nullptr;
        ssize_t size = 0;
        ASSERT_EQ(message.FindData("texts", B_STRING_TYPE, 1, &data, &size), B_OK);
        ASSERT_EQ(message.AddData("texts", B_STRING_TYPE, data, size), B_OK);
    }
    const void* data = nullptr;
    ssize_t size = 0;
    ASSERT_EQ(message.FindData("texts", B_STRING_TYPE, 21, &data, &size), B_OK);
    // The last of the 22 values, 15 bytes with terminator, replaces "first" with its 6. The field
    // has to grow in front of the very bytes being copied.
    ASSERT_EQ(message.ReplaceData("texts", B_STRING_TYPE, 0, data, size), B_OK);
    for (int32 i = 0; i < 22; i++) {
        const char* text = nullptr;
        ASSERT_EQ(message.FindString("texts", i, &text), B_OK);
        EXPECT_STREQ(text, "second, longer") << i;
    }
}

TEST(MessageTest, RenameMakeEmptyAndShortcuts)
{
    BMessage message = sample_message();
    EXPECT_EQ(message.Rename("label", "title"), B_OK);
    EXPECT_STREQ(message.GetString("title"), "Soft");
    EXPECT_FALSE(message.HasString("label"));
    EXPECT_EQ(message.Rename("missing", "other"), B_NAME_NOT_FOUND);
    // Renaming never merges or overwrites: the field that already has the name keeps its value.
    // Renaming to the present name is not such a conflict and succeeds.
    EXPECT_EQ(message.Rename("title", "name"), B_NAME_IN_USE);
    EXPECT_STREQ(message.GetString("name"), "brush");
    EXPECT_EQ(message.Rename("title", "title"), B_OK);

    EXPECT_EQ(message.GetInt32("count", -1), 3);
    // A field of another type counts as absent, so the default comes back and no conversion is
    // tried.
    EXPECT_EQ(message.GetInt32("name", -1), -1);
    EXPECT_EQ(message.GetFloat("absent", 2.5f), 2.5f);
    EXPECT_TRUE(message.GetBool("visible"));
    EXPECT_FALSE(message.GetBool("absent"));
    EXPECT_STREQ(message.GetString("absent", "default"), "default");

    message.MakeEmpty();
    EXPECT_TRUE(message.IsEmpty());
    EXPECT_EQ(message.CountNames(B_ANY_TYPE), 0);
    // Emptying keeps the command.
    EXPECT_EQ(message.what, uint32('Smpl'));
    EXPECT_EQ(message.AddInt32("count", 1), B_OK);
    EXPECT_FALSE(message.IsEmpty());
}

// A chain of messages, each holding the next under "next".
BMessage nested_chain(int levels)
{
    BMessage message('Leaf');
    message.AddInt32("level", levels);
    // Builds from the leaf outwards. With levels = 2 the leaf carries 2, its parent 1 and the
    // outermost message 0.
    for (int level = levels - 1; level >= 0; level--) {
        BMessage outer('Node');
        outer.AddInt32("level", level);
        EXPECT_EQ(outer.AddMessage("next", &message), B_OK);
        // AddMessage must have stored its own copy, since message is overwritten here and reused
        // as the next inner message.
        message = outer;
    }
    return message;
}

TEST(MessageTest, NestingIsLimited)
{
    // 64 levels below the top are allowed; a 65th is refused when added.
    BMessage deep = nested_chain(64);
    std::vector<char> bytes = flatten(deep);
    BMessage copy;
    ASSERT_EQ(copy.Unflatten(bytes.data(), ssize_t(bytes.size())), B_OK);
    EXPECT_EQ(flatten(copy), bytes);
    BMessage outer;
    // One more message on top would put the leaf 65 levels down. The limit holds for a message
    // object and for its flattened bytes alike.
    EXPECT_EQ(outer.AddMessage("next", &deep), B_BAD_VALUE);
    EXPECT_EQ(outer.AddData("next", B_MESSAGE_TYPE, bytes.data(), ssize_t(bytes.size())),
              B_BAD_VALUE);
    EXPECT_TRUE(outer.IsEmpty());

    // Removing the deepest level makes room again.
    BMessage* level = &deep;
    // Sized up front, because level points to elements and a growing vector would move them.
    std::vector<BMessage> chain(64);
    // deep is level 0 and chain[i] is level i + 1, so after 63 steps level points to chain[62], at
    // level 63, whose "next" is the leaf.
    for (int i = 0; i < 63; i++) {
        ASSERT_EQ(level->FindMessage("next", &chain[i]), B_OK);
        level = &chain[i];
    }
    ASSERT_EQ(level->RemoveName("next"), B_OK);
    // The chain consists of copies, so removing the leaf has not touched deep yet. Each copy goes
    // back into its parent from the bottom up; in the other order, parents would be stored with
    // their old children.
    for (int i = 62; i >= 0; i--) {
        BMessage* parent = i == 0 ? &deep : &chain[i - 1];
        ASSERT_EQ(parent->ReplaceMessage("next", &chain[i]), B_OK);
    }
    // deep now reaches 63 levels down, so the new top makes it 64, which is just allowed.
    EXPECT_EQ(outer.AddMessage("next", &deep), B_OK);
}

TEST(MessageTest, PrintToStreamShowsFieldsAndValues)
{
    BMessage message = sample_message();
    BMessage nested('Nest');
    nested.AddDouble("ratio", 0.5);
    message.AddMessage("child", &nested);
    message.AddData("blob", 'BLOB', "\x01\x02\xff", 3);
    testing::internal::CaptureStdout();
    message.PrintToStream();
    std::string output = testing::internal::GetCapturedStdout();
    // Looks for fragments and not the whole text, so spacing and order may change. 'BLOB' is no
    // known type, so its values appear as a byte count and hex.
    for (const char* expected : {"'Smpl'", "count[1] int32 4", "name[0] string \"brush\"",
                                 "frame[0] BRect(l:0, t:0, r:99, b:49)", "visible[0] bool true",
                                 "'Nest'", "ratio[0] double 0.5", "'BLOB' 3 bytes: 01 02 ff"})
        EXPECT_NE(output.find(expected), std::string::npos) << expected << "\n" << output;
}

} // namespace
