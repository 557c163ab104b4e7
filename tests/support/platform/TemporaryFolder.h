#pragma once

#include <string>

// A fresh folder of its own for a test, below the system's temporary folder
// ($TMPDIR, else /tmp), removed with everything in it when the object goes.
// Its path is resolved (no links), so expected paths can be built from it by
// plain concatenation. A test that cannot make one aborts: it could only
// write where it must not.
class TemporaryFolder
{
public:
    // The folder's name starts with prefix, so that one left behind by a
    // killed test tells whose it is.
    explicit TemporaryFolder(const std::string& prefix = "tovo-test");
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& Path() const { return m_path; }
    // The path of relative inside the folder.
    std::string At(const std::string& relative) const { return m_path + "/" + relative; }

private:
    std::string m_path;
};
