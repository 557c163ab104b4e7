#pragma once

#include <memory>
#include <string>
#include <vector>

#include <SupportDefs.h>

class BMessage;

// Fields a recovery file adds to the document message it holds.
#define TOVO_RECOVERY_NAME "tovo:recovery_name"
#define TOVO_RECOVERY_FILE "tovo:recovery_file"

// One recovery file: a copy of an unsaved document, "<id>.tovo-recovery" in
// the recovery folder ($XDG_STATE_HOME/tovo), beside a lock file
// "<id>.lock". The process that keeps a document's recovery file holds an
// exclusive flock on the lock file for as long as the object lives, so the
// next start tells the files of a process that is gone (a crash, a kill:
// the kernel drops the lock with the process) from those of one still
// running, and two starting processes never both take the same file.
//
// The document's writer (RecoveryWriter) writes the file; the object only
// names it, holds it and removes it. Not thread-safe: one owner at a time.
class RecoveryFile
{
public:
    ~RecoveryFile();

    // $XDG_STATE_HOME/tovo, made when missing; empty when it cannot be.
    static std::string Folder();
    // A new file name of folder, held by this process (nothing is written
    // yet); null when the lock file cannot be made.
    static std::unique_ptr<RecoveryFile> Create(const std::string& folder);
    // The recovery files of folder that no running process holds, oldest
    // name first, each now held by this process.
    static std::vector<std::unique_ptr<RecoveryFile>> TakeOrphans(const std::string& folder);

    const std::string& Path() const { return m_path; }
    bool Exists() const;
    // The document message the file holds; false when it cannot be read or
    // is not a document.
    bool Read(BMessage* document) const;
    // Removes the file (the lock file goes with the object).
    void Remove();

private:
    RecoveryFile(std::string path, std::string lockPath, int lock);

    std::string m_path;
    std::string m_lock_path;
    int m_lock;
};
