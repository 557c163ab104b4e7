/*
 * Records what test loopers and handlers receive and signals semaphores, so that a test on another
 * thread can wait for a dispatch or a destruction and then read the copies under the looper's
 * lock.
 */
#include "LooperTestSupport.h"

LooperProbe::LooperProbe() : received(create_sem(0, "received")), gone(create_sem(0, "gone")) {}

LooperProbe::~LooperProbe()
{
    delete_sem(received);
    delete_sem(gone);
}

RecordingLooper::RecordingLooper(LooperProbe* probe, const char* name, int32 capacity)
    : BLooper(name, B_NORMAL_PRIORITY, capacity), m_probe(probe)
{
}

RecordingLooper::~RecordingLooper()
{
    m_probe->destroyed++;
    release_sem(m_probe->gone);
}

void RecordingLooper::MessageReceived(BMessage* message)
{
    if (on_message)
        on_message(this, message);
    // Stored before the release, so that a woken waiter finds the copy.
    received.push_back(*message);
    release_sem(m_probe->received);
}

void RecordingHandler::MessageReceived(BMessage* message)
{
    received.push_back(*message);
    replies.push_back(message->IsReply());
    previous.push_back(message->Previous() ? message->Previous()->what : 0);
    if (m_received >= 0)
        release_sem(m_received);
}

void quit_looper(BLooper* looper)
{
    // Quit() deletes the looper, so no Unlock() follows.
    if (looper->Lock())
        looper->Quit();
}
