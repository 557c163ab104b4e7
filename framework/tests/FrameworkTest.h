#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <Entry.h>
#include <Message.h>
#include <ResourceArchive.h>
#include <ScopedVariable.h>
#include <TemporaryFolder.h>

// A fresh folder for one test, removed afterwards, that also serves as the
// user's settings folder ($XDG_CONFIG_HOME) while the test runs, so no test
// touches the real settings.
class FrameworkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(m_root + "/config");
        setenv("XDG_CONFIG_HOME", (m_root + "/config").c_str(), 1);
    }

    std::string At(const std::string& relative) const { return m_root + "/" + relative; }
    // The settings file of a signature's name.
    std::string SettingsFile(const std::string& name) const
    {
        return m_root + "/config/tovo/" + name;
    }

    static void WriteBytes(const std::string& path, const std::string& bytes)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
        ASSERT_TRUE(out.good());
    }

    static std::string ReadBytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static bool Exists(const std::string& path)
    {
        std::error_code ignored;
        return std::filesystem::exists(path, ignored);
    }

    static std::string Flattened(const BMessage& message)
    {
        std::string bytes(size_t(message.FlattenedSize()), '\0');
        EXPECT_EQ(message.Flatten(bytes.data(), ssize_t(bytes.size())), B_OK);
        return bytes;
    }

    static BMessage Unflattened(const std::string& bytes)
    {
        BMessage message;
        EXPECT_EQ(message.Unflatten(bytes.data(), ssize_t(bytes.size())), B_OK);
        return message;
    }

    // A file of some bytes with the resources appended, as the build does.
    entry_ref MakeResourceFile(const std::string& name,
                               const std::vector<BPrivate::resource_item>& items)
    {
        std::string body = "file body of " + name + "\n";
        std::vector<uint8> archive = BPrivate::build_resource_archive(items, body.size());
        WriteBytes(At(name), body + std::string(archive.begin(), archive.end()));
        entry_ref ref;
        EXPECT_EQ(get_ref_for_path(At(name).c_str(), &ref), B_OK);
        return ref;
    }

    static BPrivate::resource_item Text(type_code type, int32 id, const char* name,
                                        const std::string& text)
    {
        return {type, id, name, std::vector<uint8>(text.begin(), text.end())};
    }

    TemporaryFolder m_folder{"tovo-framework"};
    const std::string m_root = m_folder.Path();
    // Put back when the test ends.
    ScopedVariable m_config_home{"XDG_CONFIG_HOME"};
};
