// The same behaviour checked for every type a message field can hold.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <Message.h>
#include <Messenger.h>

#include "MessageTestSupport.h"

namespace {

// Generates a traits type that maps the generic Add, Find, Replace and Has onto the BMessage
// methods for one type, pasting Name into each method name. This lets a single test body run
// against differently named methods. Value(i) has to give the same result on every call, because
// tests compute the expected value again instead of storing it.
#define FIXED_TRAITS(Traits, Name, T, code, expression)                                            \
    struct Traits                                                                                  \
    {                                                                                              \
        using Type = T;                                                                            \
        static constexpr type_code kType = code;                                                   \
        static Type Value(int i) { return expression; }                                            \
        static status_t Add(BMessage& m, const char* n, const Type& v)                             \
        {                                                                                          \
            return m.Add##Name(n, v);                                                              \
        }                                                                                          \
        static status_t Find(const BMessage& m, const char* n, int32 i, Type* v)                   \
        {                                                                                          \
            return m.Find##Name(n, i, v);                                                          \
        }                                                                                          \
        static status_t Replace(BMessage& m, const char* n, int32 i, const Type& v)                \
        {                                                                                          \
            return m.Replace##Name(n, i, v);                                                       \
        }                                                                                          \
        static bool Has(const BMessage& m, const char* n, int32 i) { return m.Has##Name(n, i); }   \
        static bool Equal(const Type& a, const Type& b) { return a == b; }                         \
    };

// The formulas spread values over the type's range, including negative and wrapped ones. For int8,
// Value(0) is -100 and Value(5) is 85, while Value(9) computes 233, which wraps to -23. BoolField
// can't give ten distinct values: 0 and 9 are both true, and 1, 2 and 5 are all false.
FIXED_TRAITS(Int8Field, Int8, int8, B_INT8_TYPE, int8(i * 37 - 100))
FIXED_TRAITS(UInt8Field, UInt8, uint8, B_UINT8_TYPE, uint8(i * 37 + 130))
FIXED_TRAITS(Int16Field, Int16, int16, B_INT16_TYPE, int16(i * 3001 - 20000))
FIXED_TRAITS(UInt16Field, UInt16, uint16, B_UINT16_TYPE, uint16(i * 7001 + 1))
FIXED_TRAITS(Int32Field, Int32, int32, B_INT32_TYPE, int32(i * 100000007 - 1000000000))
FIXED_TRAITS(UInt32Field, UInt32, uint32, B_UINT32_TYPE, uint32(i) * 400000009u + 3u)
FIXED_TRAITS(Int64Field, Int64, int64, B_INT64_TYPE, int64(i) * 1000000000007LL - (1LL << 62))
FIXED_TRAITS(UInt64Field, UInt64, uint64, B_UINT64_TYPE, uint64(i) * 0x0123456789abcdefULL + 1)
FIXED_TRAITS(BoolField, Bool, bool, B_BOOL_TYPE, i % 3 == 0)
FIXED_TRAITS(FloatField, Float, float, B_FLOAT_TYPE, float(i) * 1.25f - 0.5f)
FIXED_TRAITS(DoubleField, Double, double, B_DOUBLE_TYPE, double(i) * 1e-300 + 1.0 / 3)
FIXED_TRAITS(RectField, Rect, BRect, B_RECT_TYPE, BRect(float(i), -1.5f, float(i * 10), 99.25f))
FIXED_TRAITS(PointField, Point, BPoint, B_POINT_TYPE, BPoint(float(i) + 0.5f, float(-i)))
FIXED_TRAITS(ColorField, Color, rgb_color, B_RGB_COLOR_TYPE,
             make_color(uint8(i), uint8(200 - i), uint8(i * 20), uint8(255 - i)))
FIXED_TRAITS(PointerField, Pointer, void*, B_POINTER_TYPE,
             reinterpret_cast<void*>(uintptr_t(0x1000 + i * 0x10)))
FIXED_TRAITS(MessengerField, Messenger, BMessenger, B_MESSENGER_TYPE,
             BMessenger::FromTokens(i + 1, 7 - i))

const char* const kTexts[] = {
    "", "one", "a rather longer text with spaces", "x", "", "five", "", "", "", "nine"};

// Written out by hand because strings are passed as plain pointers and have to be compared by
// content, not by address.
struct StringField
{
    using Type = const char*;
    static constexpr type_code kType = B_STRING_TYPE;
    // The table has ten entries, so i must stay within 0 to 9; the tests use nothing above 9.
    static Type Value(int i) { return kTexts[i]; }
    static status_t Add(BMessage& m, const char* n, Type v) { return m.AddString(n, v); }
    static status_t Find(const BMessage& m, const char* n, int32 i, Type* v)
    {
        return m.FindString(n, i, v);
    }
    static status_t Replace(BMessage& m, const char* n, int32 i, Type v)
    {
        return m.ReplaceString(n, i, v);
    }
    static bool Has(const BMessage& m, const char* n, int32 i) { return m.HasString(n, i); }
    static bool Equal(Type a, Type b) { return std::strcmp(a, b) == 0; }
};

// Compares two strings that may be null. Null matches only null: if either pointer is null, the
// pointers themselves are compared, so null against "" is false and strcmp() never receives a null
// pointer.
static bool same_text(const char* a, const char* b)
{
    return a && b ? std::strcmp(a, b) == 0 : a == b;
}

// References are passed to Add and Replace by address but found by value, which is why this type
// can't use the macro.
struct RefField
{
    using Type = entry_ref;
    static constexpr type_code kType = B_REF_TYPE;
    // Every third reference has neither name nor path.
    static Type Value(int i)
    {
        // Value(2) and Value(5) take this branch; Value(2) is device 2, directory -2 with a null
        // name. Value(1) has directory 1001 and the name "leaf x". Replacing index 1 with Value(5)
        // therefore swaps a named reference for one without a name.
        if (i % 3 == 2)
            return entry_ref(i, -i, nullptr);
        entry_ref ref(3, 1000 + i, std::string("leaf ").append(size_t(i), 'x').c_str());
        ref.set_directory_path("/home/user/pictures");
        return ref;
    }
    static status_t Add(BMessage& m, const char* n, const Type& v) { return m.AddRef(n, &v); }
    static status_t Find(const BMessage& m, const char* n, int32 i, Type* v)
    {
        return m.FindRef(n, i, v);
    }
    static status_t Replace(BMessage& m, const char* n, int32 i, const Type& v)
    {
        return m.ReplaceRef(n, i, &v);
    }
    static bool Has(const BMessage& m, const char* n, int32 i) { return m.HasRef(n, i); }
    static bool Equal(const Type& a, const Type& b)
    {
        // Includes the directory path, so a reference that loses its path on the way through a
        // message counts as different.
        return a.device == b.device && a.directory == b.directory && same_text(a.name, b.name) &&
               same_text(a.directory_path, b.directory_path);
    }
};

// Messages as field values, which exercises nesting: values with an odd index carry a further
// message inside.
struct MessageField
{
    using Type = BMessage;
    static constexpr type_code kType = B_MESSAGE_TYPE;
    static Type Value(int i)
    {
        // Adding i changes the last character of the code, so Value(5) has 'Ms05'. With i up to 9
        // it remains a digit.
        BMessage message('Ms00' + uint32(i));
        message.AddInt32("index", i);
        message.AddString("text", kTexts[i]);
        // True for 1, 5 and 9, so the fixture's three values mix flat messages with one nested
        // message.
        if (i % 2 == 1) {
            BMessage inner('Innr');
            inner.AddFloat("f", float(i));
            message.AddMessage("inner", &inner);
        }
        return message;
    }
    static status_t Add(BMessage& m, const char* n, const Type& v) { return m.AddMessage(n, &v); }
    static status_t Find(const BMessage& m, const char* n, int32 i, Type* v)
    {
        return m.FindMessage(n, i, v);
    }
    static status_t Replace(BMessage& m, const char* n, int32 i, const Type& v)
    {
        return m.ReplaceMessage(n, i, &v);
    }
    static bool Has(const BMessage& m, const char* n, int32 i) { return m.HasMessage(n, i); }
    static bool Equal(const Type& a, const Type& b) { return same_message(a, b); }
};

// Raw data of a type the platform does not know, fixed or variable in size.
template <type_code code, bool fixedSize> struct RawField
{
    using Type = std::vector<uint8>;
    static constexpr type_code kType = code;
    static Type Value(int i)
    {
        // Fixed values are 6 bytes long. Variable ones have i + 1 bytes, so the fixture holds 1, 2
        // and 3 bytes, and replacing index 1 with Value(5) grows it from 2 bytes to 6.
        Type bytes(fixedSize ? 6 : size_t(i) + 1);
        // Each byte depends on both the value and its position, so shifted or mixed up data is
        // noticed. Value(2) begins 62, 69, 76; larger sums wrap at 256.
        for (size_t b = 0; b < bytes.size(); b++)
            bytes[b] = uint8(i * 31 + b * 7);
        return bytes;
    }
    static status_t Add(BMessage& m, const char* n, const Type& v)
    {
        // The fixed size flag is given when adding; Replace below passes only the size of the new
        // value.
        return m.AddData(n, code, v.data(), ssize_t(v.size()), fixedSize);
    }
    static status_t Find(const BMessage& m, const char* n, int32 i, Type* v)
    {
        const void* data = nullptr;
        ssize_t size = 0;
        status_t status = m.FindData(n, code, i, &data, &size);
        // The bytes are copied out only on success. FailedFindLeavesOutputUntouched relies on
        // this, since the output vector has to keep its old contents after an error.
        if (status == B_OK)
            v->assign(static_cast<const uint8*>(data), static_cast<const uint8*>(data) + size);
        return status;
    }
    static status_t Replace(BMessage& m, const char* n, int32 i, const Type& v)
    {
        return m.ReplaceData(n, code, i, v.data(), ssize_t(v.size()));
    }
    static bool Has(const BMessage& m, const char* n, int32 i) { return m.HasData(n, code, i); }
    static bool Equal(const Type& a, const Type& b) { return a == b; }
};

using FixedRawField = RawField<'TsFx', true>;
using VariableRawField = RawField<'TsVr', false>;

// Fixture for every traits type. The neighbouring fields share one foreign type, which gives the
// tests a field of the wrong type and shows whether removing "values" leaves other fields in
// place.
template <typename Traits> class MessageFieldTypes : public testing::Test
{
protected:
    using Type = typename Traits::Type;

    // A message with the field "values" holding Value(0), Value(1), Value(2)
    // between two fields of another type.
    void SetUp() override
    {
        m_message.AddData("before", 'OTHR', "b", 1);
        for (int i = 0; i < 3; i++)
            ASSERT_EQ(Traits::Add(m_message, "values", Traits::Value(i)), B_OK);
        m_message.AddData("after", 'OTHR', "a", 1);
    }

    // Checks type, count and order of the field, where expected lists arguments for Value(), not
    // the values themselves. A failed ASSERT leaves only this helper, and the calling test carries
    // on.
    void ExpectValues(const BMessage& message, const std::vector<int>& expected)
    {
        type_code type = 0;
        int32 count = 0;
        ASSERT_EQ(message.GetInfo("values", &type, &count), B_OK);
        EXPECT_EQ(type, Traits::kType);
        ASSERT_EQ(count, int32(expected.size()));
        for (size_t i = 0; i < expected.size(); i++) {
            // Starts from a value that usually differs from the expected one. With int8, -23 is in
            // place where -100 is expected, so a Find that reports success without writing is
            // caught.
            Type value = Traits::Value(9);
            ASSERT_EQ(Traits::Find(message, "values", int32(i), &value), B_OK);
            EXPECT_TRUE(Traits::Equal(value, Traits::Value(expected[i]))) << "index " << i;
        }
    }

    // Each test gets a new fixture object, so changes made by one test don't reach another.
    BMessage m_message{'Test'};
};

using FieldTypes =
    testing::Types<Int8Field, UInt8Field, Int16Field, UInt16Field, Int32Field, UInt32Field,
                   Int64Field, UInt64Field, BoolField, FloatField, DoubleField, RectField,
                   PointField, ColorField, PointerField, MessengerField, StringField, RefField,
                   MessageField, FixedRawField, VariableRawField>;
// Every test below is instantiated once per listed type: four tests over 21 types give 84 runs. A
// new field type joins them all by being added to the list.
TYPED_TEST_SUITE(MessageFieldTypes, FieldTypes);

// The fixture is a base that depends on the type parameter, so its members have to be reached
// through this.
TYPED_TEST(MessageFieldTypes, AddFindReplaceRemove)
{
    using Traits = TypeParam;
    this->ExpectValues(this->m_message, {0, 1, 2});
    EXPECT_TRUE(Traits::Has(this->m_message, "values", 2));
    EXPECT_FALSE(Traits::Has(this->m_message, "values", 3));
    EXPECT_FALSE(Traits::Has(this->m_message, "values", -1));
    // The field exists, but under another type, and Has answers for name and type together.
    EXPECT_FALSE(Traits::Has(this->m_message, "before", 0));

    // For types of variable size the new value may be longer or shorter than the old one, so
    // checking all three values also shows that the neighbours at index 0 and 2 survived the
    // change.
    ASSERT_EQ(Traits::Replace(this->m_message, "values", 1, Traits::Value(5)), B_OK);
    this->ExpectValues(this->m_message, {0, 5, 2});
    ASSERT_EQ(Traits::Replace(this->m_message, "values", 0, Traits::Value(9)), B_OK);
    this->ExpectValues(this->m_message, {9, 5, 2});

    // Later values move down to close the gap: {9, 5, 2} without index 1 is {9, 2}. That is why
    // the next two calls both remove index 0.
    ASSERT_EQ(this->m_message.RemoveData("values", 1), B_OK);
    this->ExpectValues(this->m_message, {9, 2});
    ASSERT_EQ(this->m_message.RemoveData("values", 0), B_OK);
    ASSERT_EQ(this->m_message.RemoveData("values", 0), B_OK);
    // The last value takes its field with it.
    EXPECT_FALSE(Traits::Has(this->m_message, "values", 0));
    EXPECT_EQ(this->m_message.GetInfo("values", nullptr, (int32*)nullptr), B_NAME_NOT_FOUND);
    // Only "before" and "after" are left.
    EXPECT_EQ(this->m_message.CountNames(B_ANY_TYPE), 2);
}

TYPED_TEST(MessageFieldTypes, FailedFindLeavesOutputUntouched)
{
    using Traits = TypeParam;
    struct Case
    {
        const char* name;
        int32 index;
        status_t status;
    };
    // One case for each way a lookup can fail: unknown name, wrong type, and an index past the end
    // or below zero. The fixture has three values, so 3 is the first index out of range.
    const Case cases[] = {
        {"missing", 0, B_NAME_NOT_FOUND},
        {"before", 0, B_BAD_TYPE},
        {"values", 3, B_BAD_INDEX},
        {"values", -1, B_BAD_INDEX},
    };
    for (const Case& c : cases) {
        // A fresh marker value for each case, compared again after the call to show that the
        // failed Find wrote nothing.
        typename Traits::Type value = Traits::Value(9);
        EXPECT_EQ(Traits::Find(this->m_message, c.name, c.index, &value), c.status) << c.name;
        EXPECT_TRUE(Traits::Equal(value, Traits::Value(9))) << c.name;
    }
}

TYPED_TEST(MessageFieldTypes, ReplaceAndAddRespectTheField)
{
    using Traits = TypeParam;
    EXPECT_EQ(Traits::Replace(this->m_message, "missing", 0, Traits::Value(4)), B_NAME_NOT_FOUND);
    EXPECT_EQ(Traits::Replace(this->m_message, "values", 3, Traits::Value(4)), B_BAD_INDEX);
    EXPECT_EQ(Traits::Replace(this->m_message, "before", 0, Traits::Value(4)), B_BAD_TYPE);
    // A field holds values of one type only.
    EXPECT_EQ(Traits::Add(this->m_message, "before", Traits::Value(4)), B_BAD_TYPE);
    // The same rule from the other side: foreign raw data can't join the typed field either.
    EXPECT_EQ(this->m_message.AddData("values", 'OTHR', "v", 1), B_BAD_TYPE);
    // The refused calls must not have left partial changes behind.
    this->ExpectValues(this->m_message, {0, 1, 2});
}

TYPED_TEST(MessageFieldTypes, FlattenRoundTrip)
{
    using Traits = TypeParam;
    std::vector<char> bytes = flatten(this->m_message);
    ASSERT_FALSE(bytes.empty());
    BMessage copy;
    ASSERT_EQ(copy.Unflatten(bytes.data(), ssize_t(bytes.size())), B_OK);
    EXPECT_EQ(copy.what, uint32('Test'));
    this->ExpectValues(copy, {0, 1, 2});
    // Flattening the copy again has to give identical bytes, which also covers details that
    // ExpectValues() doesn't look at, such as the neighbouring fields.
    EXPECT_EQ(flatten(copy), bytes);

    // The same field nested one level down survives too.
    BMessage outer('Outr');
    ASSERT_EQ(outer.AddMessage("nested", &this->m_message), B_OK);
    bytes = flatten(outer);
    // The copy still holds the fields of the first round when it is unflattened again, so this
    // also exercises reuse of a filled message.
    ASSERT_EQ(copy.Unflatten(bytes.data(), ssize_t(bytes.size())), B_OK);
    BMessage nested;
    ASSERT_EQ(copy.FindMessage("nested", &nested), B_OK);
    this->ExpectValues(nested, {0, 1, 2});
    bool fixedSize = false;
    ASSERT_EQ(nested.GetInfo("values", nullptr, &fixedSize), B_OK);
    // Strings, references, messages and the variable raw type are the ones stored with varying
    // size. A new type of that kind has to be added to this condition, or the comparison below
    // fails for it.
    bool isFixedType = Traits::kType != B_STRING_TYPE && Traits::kType != B_REF_TYPE &&
                       Traits::kType != B_MESSAGE_TYPE && Traits::kType != 'TsVr';
    EXPECT_EQ(fixedSize, isFixedType);
}

} // namespace
