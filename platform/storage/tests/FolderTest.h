#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <TemporaryFolder.h>

// A fresh folder for one test, removed afterwards, with helpers to fill and
// read it.
class FolderTest : public ::testing::Test
{
protected:
    std::string At(const std::string& relative) const { return m_folder.At(relative); }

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
        std::filesystem::create_symlink(target, At(relative));
    }

    bool Exists(const std::string& relative) const
    {
        std::error_code ignored;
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
        std::sort(names.begin(), names.end());
        return names;
    }

    TemporaryFolder m_folder{"tovo-storage"};
    // Resolved (no links), so expected paths can be built from it by plain
    // concatenation.
    const std::string m_root = m_folder.Path();
};
