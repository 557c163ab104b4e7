/*
 * Gives each test its own folder under the system's temporary folder, with short helpers to fill
 * and inspect it. SetUp creates it and sets m_root, on which the helpers rely, so a derived SetUp
 * calls this one first; TearDown deletes the tree. Helpers take names relative to that folder.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// A fresh folder for one test, removed afterwards. Its path is resolved (no
// links), so expected paths can be built from it by plain concatenation.
class TemporaryFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tovo-test-XXXXXX").string();
        // mkdtemp replaces the X's in place and returns the same buffer, so pattern must be
        // writable and outlive made.
        char* made = mkdtemp(pattern.data());
        ASSERT_NE(made, nullptr);
        m_root = std::filesystem::canonical(made).string();
    }

    void TearDown() override
    {
        std::error_code ignored;
        // A test may have taken away rights on the folder, and remove_all needs them to list it.
        // Passing an error_code keeps a failed cleanup from throwing.
        std::filesystem::permissions(m_root, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(m_root, ignored);
    }

    std::string At(const std::string& relative) const { return m_root + "/" + relative; }

    void WriteText(const std::string& relative, const std::string& text) const
    {
        std::ofstream out(At(relative), std::ios::binary | std::ios::trunc);
        out << text;
        ASSERT_TRUE(out.good());
    }

    std::string ReadText(const std::string& relative) const
    {
        std::ifstream in(At(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    void MakeFolder(const std::string& relative) const
    {
        std::filesystem::create_directories(At(relative));
    }

    void MakeLink(const std::string& relative, const std::string& target) const
    {
        // The target is stored as given, so "file" is looked up beside the link.
        std::filesystem::create_symlink(target, At(relative));
    }

    bool Exists(const std::string& relative) const
    {
        std::error_code ignored;
        // Does not follow links, so a link whose target is gone still exists.
        return std::filesystem::symlink_status(At(relative), ignored).type() !=
               std::filesystem::file_type::not_found;
    }

    // The names in a folder of the test, sorted.
    std::vector<std::string> Names(const std::string& relative = "") const
    {
        std::vector<std::string> names;
        for (const auto& item :
             std::filesystem::directory_iterator(relative.empty() ? m_root : At(relative)))
            names.push_back(item.path().filename().string());
        // Directory iteration has no fixed order.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string m_root;
};
