/*
 * Keeps a recovery copy of a changing document from a thread of its own. Callers only raise
 * counters and flags and signal m_wake; run() sleeps on it and calls look(), which archives under
 * the document's lock and writes after letting go. Results come back through m_written, on which
 * the waiting methods sleep. m_lock guards the flags and counters, m_changes is atomic, and
 * m_file_written and m_written_changes belong to the thread once it runs.
 */
#include "document/RecoveryWriter.h"

#include <chrono>
#include <cstdio>

#include <Locker.h>
#include <Message.h>
#include <Path.h>

#include "document/RecoveryFile.h"
#include "document/TovoDocument.h"

namespace {

// How soon a look is repeated when the document was busy.
const auto kBusyRetry = std::chrono::milliseconds(200);

} // namespace

RecoveryWriter::RecoveryWriter(TovoDocument* document, std::unique_ptr<RecoveryFile> file)
    : m_document(document), m_file(std::move(file))
{
    // A file taken over from an earlier run holds that run's last state
    // until this document writes its own.
    m_file_written = m_file != nullptr && m_file->Exists();
    // Started in the body, not the initializer list: m_thread is declared before the mutex,
    // conditions and flags that run() uses, and those must exist first.
    if (m_file != nullptr)
        m_thread = std::thread([this] { run(); });
}

RecoveryWriter::~RecoveryWriter()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_stop = true;
    }
    m_wake.notify_all();
    // Joined before the file is removed, or a write under way could put it back.
    if (m_thread.joinable())
        m_thread.join();
    if (m_file != nullptr)
        m_file->Remove();
}

void RecoveryWriter::Changed()
{
    m_changes++;
}

void RecoveryWriter::StepRecorded()
{
    m_changes++;
    std::lock_guard<std::mutex> guard(m_lock);
    // The count goes back to 0 only after a successful write, so from the 20th step on each
    // further step wakes the writer until one succeeds.
    if (++m_steps_since_write >= TOVO_RECOVERY_STROKES) {
        m_wake_pending = true;
        m_wake.notify_all();
    }
}

void RecoveryWriter::Wake()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_wake_pending = true;
    m_wake.notify_all();
}

int32 RecoveryWriter::Writes()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_writes;
}

int32 RecoveryWriter::Looks()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_looks;
}

bool RecoveryWriter::wait_until(bigtime_t timeout, const std::function<bool()>& done)
{
    std::unique_lock<std::mutex> guard(m_lock);
    return m_written.wait_for(guard, std::chrono::microseconds(timeout), done);
}

// count is a total since construction: to await one more write, pass a value of Writes() read
// beforehand plus 1.
bool RecoveryWriter::WaitForWrites(int32 count, bigtime_t timeout)
{
    return wait_until(timeout, [&] { return m_writes >= count; });
}

bool RecoveryWriter::WaitForIdle(bigtime_t timeout)
{
    return wait_until(timeout, [&] { return !m_wake_pending && !m_looking; });
}

bool RecoveryWriter::WaitForLooks(int32 count, bigtime_t timeout)
{
    return wait_until(timeout, [&] { return m_looks >= count; });
}

void RecoveryWriter::SetInterval(bigtime_t interval)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_interval = interval;
    m_interval_changed = true;
    m_wake.notify_all();
}

void RecoveryWriter::run()
{
    std::unique_lock<std::mutex> guard(m_lock);
    bool retry = false;
    while (!m_stop) {
        if (retry) {
            m_wake.wait_for(guard, kBusyRetry, [&] { return m_stop; });
        } else {
            bool woken = m_wake.wait_for(guard, std::chrono::microseconds(m_interval), [&] {
                return m_stop || m_wake_pending || m_interval_changed;
            });
            // A new interval counts from now.
            if (woken && m_interval_changed && !m_stop && !m_wake_pending) {
                m_interval_changed = false;
                continue;
            }
            m_interval_changed = false;
        }
        if (m_stop)
            break;
        m_wake_pending = false;
        m_looking = true;
        // look() takes m_lock itself after a write, and StepRecorded takes it under the document's
        // lock, so it must not be held here.
        guard.unlock();
        retry = !look();
        guard.lock();
        m_looking = false;
        m_looks++;
        // A busy document is looked at again soon: not idle yet.
        if (retry)
            m_wake_pending = true;
        m_written.notify_all();
    }
}

bool RecoveryWriter::look()
{
    BLocker* lock = m_document->DocumentLock();
    if (lock->LockWithTimeout(0) != B_OK)
        return false;
    // Read under the document's lock so that the count matches the archived state. If 7 is
    // archived and a step makes it 8 during the write, 7 is stored and the next look sees a
    // difference.
    const int64 changes = m_changes;
    const bool dirty = m_document->IsDirty();
    BMessage archive;
    bool archived = false;
    if (dirty && (changes != m_written_changes || !m_file_written)) {
        BMessage extra;
        extra.AddString(TOVO_RECOVERY_NAME, m_document->Name());
        if (m_document->IsRefValid()) {
            BPath path(m_document->Ref());
            if (path.Path() != nullptr)
                extra.AddString(TOVO_RECOVERY_FILE, path.Path());
        }
        archived = m_document->ArchiveCopy(&archive, &extra) == B_OK;
    }
    lock->Unlock();

    if (!dirty) {
        if (m_file_written)
            m_file->Remove();
        m_file_written = false;
        m_written_changes = changes;
        return true;
    }
    // Either the file is up to date or archiving failed; after a failure m_written_changes keeps
    // its old value, so a later look tries again.
    if (!archived)
        return true;
    if (m_document->WriteArchive(archive, m_file->Path().c_str()) != B_OK) {
        std::printf("The recovery file %s cannot be written.\n", m_file->Path().c_str());
        return true;
    }
    m_file_written = true;
    m_written_changes = changes;
    std::lock_guard<std::mutex> guard(m_lock);
    m_writes++;
    m_steps_since_write = 0;
    m_written.notify_all();
    return true;
}
