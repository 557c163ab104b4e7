#pragma once

#include <Archivable.h>
#include <SupportDefs.h>

class BLooper;
class BMessage;
class BMessageFilter;
class BList;

// A named target of messages inside a looper. MessageReceived runs on the
// looper's thread with the looper locked; a message it does not handle goes to
// the next handler (a handler added to a looper gets the looper as its next
// handler), and at the end of the chain a waiting sender is answered with
// B_MESSAGE_NOT_UNDERSTOOD.
//
// Filters added to a handler belong to it and are deleted with it;
// RemoveFilter gives one back, SetFilterList takes the list and its filters
// and deletes the previous ones. Change filters and the next handler with the
// looper locked.
class BHandler : public BArchivable
{
public:
    explicit BHandler(const char* name = nullptr);
    explicit BHandler(BMessage* archive);
    virtual ~BHandler();

    static BArchivable* Instantiate(BMessage* archive);
    virtual status_t Archive(BMessage* archive, bool deep = true) const;

    virtual void MessageReceived(BMessage* message);

    BLooper* Looper() const { return m_looper; }
    void SetName(const char* name);
    const char* Name() const { return m_name; }
    virtual void SetNextHandler(BHandler* handler);
    BHandler* NextHandler() const { return m_next; }

    virtual void AddFilter(BMessageFilter* filter);
    virtual bool RemoveFilter(BMessageFilter* filter);
    virtual void SetFilterList(BList* filters);
    BList* FilterList();

    // Locks the handler's looper; fails when the handler has none, when the
    // looper is gone, or when the handler left it while this thread waited.
    bool LockLooper();
    status_t LockLooperWithTimeout(bigtime_t timeout);
    void UnlockLooper();

    // A process-wide token that messengers use to find the handler safely
    // after it may have been deleted.
    int32 Token() const { return m_token; }

private:
    friend class BLooper;
    void set_looper(BLooper* looper);

    BHandler(const BHandler&) = delete;
    BHandler& operator=(const BHandler&) = delete;

    char* m_name = nullptr;
    BLooper* m_looper = nullptr;
    BHandler* m_next = nullptr;
    BList* m_filters = nullptr;
    int32 m_token = -1;
};
