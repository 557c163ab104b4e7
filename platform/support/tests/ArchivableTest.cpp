/*
 * Exercises the registry that maps class names to functions rebuilding archived objects, using two
 * small test classes and a loadable add-on. Archive() writes class names and the radius into a
 * BMessage, find_instantiation_func() picks a function from the names, and instantiate_object()
 * returns the rebuilt object. The test classes are registered at namespace scope, so the tests
 * find them without any setup. Names added inside a test are removed again, since the registry
 * outlives a single test.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <Archivable.h>
#include <Message.h>

namespace {

class TestShape : public BArchivable
{
public:
    explicit TestShape(float radius) : m_radius(radius) {}
    explicit TestShape(BMessage* archive) : BArchivable(archive)
    {
        // The status is not checked, so an archive without a radius still constructs a shape;
        // m_radius was set to 1 before this body runs.
        archive->FindFloat("radius", &m_radius);
    }

    status_t Archive(BMessage* archive, bool deep) const override
    {
        status_t status = BArchivable::Archive(archive, deep);
        if (status == B_OK)
            status = archive->AddString("class", "TestShape");
        if (status == B_OK)
            status = archive->AddFloat("radius", m_radius);
        return status;
    }

    static BArchivable* Instantiate(BMessage* archive)
    {
        // Refuses an archive that does not name this class, so the caller gets null rather than a
        // shape read from unrelated data.
        return validate_instantiation(archive, "TestShape") ? new TestShape(archive) : nullptr;
    }

    float Radius() const { return m_radius; }

private:
    float m_radius = 1;
};

class TestCircle : public TestShape
{
public:
    using TestShape::TestShape;

    status_t Archive(BMessage* archive, bool deep) const override
    {
        // The parent runs first, so TestShape is added to "class" before TestCircle; the round
        // trip test relies on that order to get a circle back.
        status_t status = TestShape::Archive(archive, deep);
        return status == B_OK ? archive->AddString("class", "TestCircle") : status;
    }

    static BArchivable* Instantiate(BMessage* archive)
    {
        return validate_instantiation(archive, "TestCircle") ? new TestCircle(archive) : nullptr;
    }
};

B_REGISTER_ARCHIVABLE(TestShape);
B_REGISTER_ARCHIVABLE(TestCircle);

TEST(ArchivableTest, RoundTripThroughTheRegistry)
{
    TestCircle circle(7.5f);
    BMessage archive;
    ASSERT_EQ(circle.Archive(&archive, true), B_OK);
    // Both names pass because validation accepts a class anywhere in the archived chain, not just
    // the last one.
    EXPECT_TRUE(validate_instantiation(&archive, "TestShape"));
    EXPECT_TRUE(validate_instantiation(&archive, "TestCircle"));
    EXPECT_FALSE(validate_instantiation(&archive, "TestSquare"));

    // The most derived class, named last, is the one rebuilt.
    EXPECT_EQ(find_instantiation_func(&archive), &TestCircle::Instantiate);
    std::unique_ptr<BArchivable> object(instantiate_object(&archive));
    // The cast tells a circle from a plain TestShape, which could carry the same radius.
    auto* rebuilt = dynamic_cast<TestCircle*>(object.get());
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->Radius(), 7.5f);

    // Through the flattened form as well, as a document stores it.
    std::vector<char> bytes(static_cast<size_t>(archive.FlattenedSize()));
    ASSERT_EQ(archive.Flatten(bytes.data(), ssize_t(bytes.size())), B_OK);
    BMessage stored;
    ASSERT_EQ(stored.Unflatten(bytes.data(), ssize_t(bytes.size())), B_OK);
    object.reset(instantiate_object(&stored));
    EXPECT_NE(dynamic_cast<TestCircle*>(object.get()), nullptr);
}

TEST(ArchivableTest, UnknownOrMissingClassesYieldNothing)
{
    BMessage archive;
    EXPECT_EQ(instantiate_object(&archive), nullptr);
    EXPECT_EQ(instantiate_object(nullptr), nullptr);
    // A "class" field of the wrong type has to be treated like a missing one.
    archive.AddInt32("class", 3);
    EXPECT_EQ(instantiate_object(&archive), nullptr);
    BMessage unknown;
    unknown.AddString("class", "NoSuchClass");
    EXPECT_EQ(find_instantiation_func(&unknown), nullptr);
    EXPECT_EQ(instantiate_object(&unknown), nullptr);
    EXPECT_EQ(BArchivable().Archive(nullptr), B_BAD_VALUE);
}

TEST(ArchivableTest, RegisterAndUnregister)
{
    // A name already bound to one function cannot be rebound to another, but registering the same
    // pair again succeeds.
    EXPECT_FALSE(register_instantiation_func("TestShape", &TestCircle::Instantiate));
    EXPECT_TRUE(register_instantiation_func("TestShape", &TestShape::Instantiate));
    EXPECT_EQ(find_instantiation_func("TestShape"), &TestShape::Instantiate);
    EXPECT_FALSE(register_instantiation_func(nullptr, &TestShape::Instantiate));
    EXPECT_FALSE(register_instantiation_func("Nothing", nullptr));

    ASSERT_TRUE(register_instantiation_func("TemporaryShape", &TestShape::Instantiate));
    unregister_instantiation_func("TemporaryShape");
    EXPECT_EQ(find_instantiation_func("TemporaryShape"), nullptr);
    unregister_instantiation_func("TemporaryShape");
}

TEST(ArchivableTest, RegistryIsSafeAcrossThreads)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; t++) {
        threads.emplace_back([t] {
            for (int i = 0; i < 500; i++) {
                // Thread and iteration numbers make the 8 * 500 = 4000 names distinct, so a failed
                // registration cannot come from two threads choosing the same name.
                std::string name = "Threaded" + std::to_string(t) + "_" + std::to_string(i);
                EXPECT_TRUE(register_instantiation_func(name.c_str(), &TestShape::Instantiate));
                EXPECT_EQ(find_instantiation_func("TestCircle"), &TestCircle::Instantiate);
                unregister_instantiation_func(name.c_str());
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(find_instantiation_func("Threaded0_0"), nullptr);
}

TEST(ArchivableTest, AddOnsRegisterWhenLoadedAndUnregisterWhenUnloaded)
{
    EXPECT_EQ(find_instantiation_func("AddOnShape"), nullptr);
    void* image = dlopen(ARCHIVABLE_TEST_ADD_ON, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(image, nullptr) << dlerror();
    BMessage archive;
    archive.AddString("class", "AddOnShape");
    std::unique_ptr<BArchivable> object(instantiate_object(&archive));
    EXPECT_NE(object, nullptr);
    // The object's class is defined in the add-on, so the object must be destroyed before
    // dlclose() can unload the code its destructor needs.
    object.reset();
    dlclose(image);
    EXPECT_EQ(find_instantiation_func("AddOnShape"), nullptr);
}

} // namespace
