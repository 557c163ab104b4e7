#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include <OS.h>

class RecoveryFile;
class TovoDocument;

// How often a document with unsaved changes is written to its recovery
// file, and after how many strokes it is written sooner.
#define TOVO_RECOVERY_INTERVAL (60 * 1000000LL)
#define TOVO_RECOVERY_STROKES 20

// Writes one document to its recovery file in the background while it has
// unsaved changes: every TOVO_RECOVERY_INTERVAL, and after every
// TOVO_RECOVERY_STROKES steps, when it changed since the last write. When the
// document is clean (saved, or undone back to its saved state) the file is
// removed; so is it when the writer ends (the document closes normally). A
// killed or crashed process leaves it for the next start (RecoveryFile).
//
// The writer never waits for the document: it only takes the document's
// lock when it is free at once, and holds it just for archiving the
// document (its own save path, so the file carries every field a save
// does); flattening and writing run without it. A stroke under way is never
// held up; a stroke that starts during the archive waits for that alone.
//
// Threads: the writer has its own thread. StepRecorded and Changed are
// called by the document, under its lock, on any thread; the rest from any
// thread. The document must outlive the writer.
class RecoveryWriter
{
public:
    RecoveryWriter(TovoDocument* document, std::unique_ptr<RecoveryFile> file);
    // Stops the thread (waiting for a write under way) and removes the file.
    ~RecoveryWriter();

    // The document changed (a step, an undo, a new picture...).
    void Changed();
    // A step was recorded: counts towards the early write.
    void StepRecorded();
    // Look now (after a save: the file goes when the document is clean).
    void Wake();

    const RecoveryFile* File() const { return m_file.get(); }
    // The writes done so far; waiting for one with a bound, for callers
    // (and tests) that must know the file holds a given state.
    int32 Writes();
    bool WaitForWrites(int32 count, bigtime_t timeout);
    // Waits until the writer has looked at every change it was woken for
    // (the file then matches the document's state); false after timeout.
    bool WaitForIdle(bigtime_t timeout);
    // The looks at the document so far (a look writes only what changed),
    // and waiting for one.
    int32 Looks();
    bool WaitForLooks(int32 count, bigtime_t timeout);
    // The time between looks, counted afresh from the call.
    void SetInterval(bigtime_t interval);

private:
    void run();
    // Waits on m_written, under m_lock, until done holds; false after
    // timeout.
    bool wait_until(bigtime_t timeout, const std::function<bool()>& done);
    // One look at the document: written, removed or left alone; false when
    // its lock was busy and the look must be repeated soon.
    bool look();

    TovoDocument* m_document;
    std::unique_ptr<RecoveryFile> m_file;
    std::thread m_thread;

    std::mutex m_lock;
    std::condition_variable m_wake;
    // Told after every look (and write).
    std::condition_variable m_written;
    bool m_stop = false;
    bool m_wake_pending = false;
    bool m_looking = false;
    bool m_interval_changed = false;
    bigtime_t m_interval = TOVO_RECOVERY_INTERVAL;
    int32 m_writes = 0;
    int32 m_looks = 0;
    int32 m_steps_since_write = 0;
    // Changes of the document, and the change count the file holds.
    std::atomic<int64> m_changes{1};
    int64 m_written_changes = 0;
    bool m_file_written = false;
};
