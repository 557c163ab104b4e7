#pragma once

#include <atomic>
#include <functional>
#include <vector>

#include <Looper.h>
#include <Message.h>
#include <OS.h>

#include <BoundedWait.h>

// Acquires count units of sem, giving up after the tests' bound.
inline status_t wait_for(sem_id sem, int32 count = 1)
{
    return acquire_sem_etc(sem, count, B_RELATIVE_TIMEOUT, kWaitBound);
}

// Owned by the test, so it outlives loopers that delete themselves.
struct LooperProbe
{
    LooperProbe();
    ~LooperProbe();
    // One unit per dispatched message.
    sem_id received;
    // One unit when the looper is destroyed.
    sem_id gone;
    std::atomic<int> destroyed{0};
};

// A looper that keeps a copy of every message it receives (guarded by its
// lock) and reports to a probe. A handler hook, when set, runs first on the
// looper's thread.
class RecordingLooper : public BLooper
{
public:
    explicit RecordingLooper(LooperProbe* probe, const char* name = "recorder",
                             int32 capacity = B_LOOPER_PORT_DEFAULT_CAPACITY);
    ~RecordingLooper() override;

    void MessageReceived(BMessage* message) override;
    bool QuitRequested() override { return m_allow_quit; }

    std::vector<BMessage> received;
    std::function<void(RecordingLooper*, BMessage*)> on_message;
    std::atomic<bool> m_allow_quit{true};

private:
    LooperProbe* m_probe;
};

// A handler that keeps copies of what it receives; its looper's lock guards them.
class RecordingHandler : public BHandler
{
public:
    explicit RecordingHandler(const char* name, sem_id received = -1)
        : BHandler(name), m_received(received)
    {
    }
    void MessageReceived(BMessage* message) override;

    // Copies carry no delivery: what it told is kept beside them.
    std::vector<BMessage> received;
    std::vector<bool> replies;
    std::vector<uint32> previous;

private:
    sem_id m_received;
};

// Locks and quits a looper from the calling thread.
void quit_looper(BLooper* looper);
