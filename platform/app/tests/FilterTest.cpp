/*
 * Checks how message filters decide who gets a message, and who owns the filters. The first test
 * is driven by a table: each case installs filters in a fresh fixture of two loopers, posts 'test'
 * and compares the one receiver found with the one expected. To know that the message has been
 * dealt with, the fixture posts a sentinel behind it and waits for that. The second test follows
 * filters through adding, removing and deletion by counting their destructors.
 */
#include <gtest/gtest.h>

#include <functional>

#include <Handler.h>
#include <List.h>
#include <Looper.h>
#include <Message.h>
#include <MessageFilter.h>

#include "LooperTestSupport.h"

namespace {

// A filter whose decision is a function; it counts its own destruction.
class TestFilter : public BMessageFilter
{
public:
    using Decide = std::function<filter_result(BMessage*, BHandler**)>;
    // Here the filter is chosen by command; deleted may be null, and otherwise must outlive the
    // filter.
    TestFilter(uint32 what, Decide decide, std::atomic<int>* deleted = nullptr)
        : BMessageFilter(what), m_decide(std::move(decide)), m_deleted(deleted)
    {
    }
    // Matches 'test' by the way it was delivered, for the cases about programmed and dropped
    // messages.
    TestFilter(message_delivery delivery, Decide decide)
        : BMessageFilter(delivery, B_ANY_SOURCE, 'test'), m_decide(std::move(decide)),
          m_deleted(nullptr)
    {
    }
    ~TestFilter() override
    {
        if (m_deleted)
            (*m_deleted)++;
    }
    filter_result Filter(BMessage* message, BHandler** target) override
    {
        return m_decide(message, target);
    }

private:
    Decide m_decide;
    std::atomic<int>* m_deleted;
};

// A plain function, so that the table also covers BMessageFilter's own hook form and not just an
// overridden Filter().
filter_result skip_hook(BMessage*, BHandler**, BMessageFilter*)
{
    return B_SKIP_MESSAGE;
}

// One looper with handlers "a" and "b", and a handler "c" of another looper.
struct FilterFixture
{
    LooperProbe probe;
    LooperProbe otherProbe;
    // Members are initialized in the order declared, so both probes exist before the loopers get
    // their addresses.
    RecordingLooper* looper = new RecordingLooper(&probe, "filtered");
    RecordingLooper* other = new RecordingLooper(&otherProbe, "other");
    RecordingHandler* a = new RecordingHandler("a");
    RecordingHandler* b = new RecordingHandler("b");
    RecordingHandler* c = new RecordingHandler("c");

    FilterFixture()
    {
        // No Lock() is needed: a new looper is locked by the thread that made it until Run()
        // releases it.
        looper->AddHandler(a);
        looper->AddHandler(b);
        other->AddHandler(c);
    }
    ~FilterFixture()
    {
        EXPECT_TRUE(looper->Lock());
        // Handlers leave their looper before it quits, so that they can be deleted here
        // afterwards. Quit() needs the lock taken above, and the looper must not be used after it.
        looper->RemoveHandler(a);
        looper->RemoveHandler(b);
        looper->Quit();
        EXPECT_TRUE(other->Lock());
        other->RemoveHandler(c);
        other->Quit();
        delete a;
        delete b;
        delete c;
    }
    // Who received the message, once a later sentinel has arrived.
    char ReceiverOf(uint32 what)
    {
        // Posted without a handler, the sentinel goes to the looper itself, behind the message
        // under test. No filter in the table matches 'sent', so it gets through even where 'test'
        // is skipped. EXPECT is used because a fatal assertion cannot return from a function with
        // a result.
        EXPECT_EQ(looper->PostMessage('sent'), B_OK);
        EXPECT_TRUE(wait_until([this] {
            if (!looper->Lock())
                return false;
            bool arrived = !looper->received.empty() && looper->received.back().what == 'sent';
            looper->Unlock();
            return arrived;
        }));
        EXPECT_TRUE(looper->Lock());
        char receiver = 0;
        auto look = [&](const std::vector<BMessage>& messages, char name) {
            for (const BMessage& message : messages) {
                // A second receipt turns the result into '+', which no case expects, so a message
                // delivered twice fails the test.
                if (message.what == what)
                    receiver = receiver ? '+' : name;
            }
        };
        look(a->received, 'a');
        look(b->received, 'b');
        look(looper->received, 'L');
        look(c->received, 'c');
        looper->Unlock();
        return receiver;
    }
};

struct FilterCase
{
    const char* name;
    std::function<void(FilterFixture&)> install;
    // The handler the message is posted to.
    char target;
    // Who should get it: 'a', 'b', 'L' (the looper), 0 for nobody.
    char receiver;
};

const FilterCase kFilterCases[] = {
    {"no filter", [](FilterFixture&) {}, 'a', 'a'},
    {"common filter skips its command",
     [](FilterFixture& f) { f.looper->AddCommonFilter(new BMessageFilter('test', skip_hook)); },
     'a', 0},
    {"common filter ignores other commands",
     [](FilterFixture& f) { f.looper->AddCommonFilter(new BMessageFilter('othr', skip_hook)); },
     'a', 'a'},
    {"common filter retargets",
     [](FilterFixture& f) {
         f.looper->AddCommonFilter(new TestFilter('test', [&f](BMessage*, BHandler** target) {
             *target = f.b;
             return B_DISPATCH_MESSAGE;
         }));
     },
     'a', 'b'},
    {"handler filter skips",
     [](FilterFixture& f) {
         f.a->AddFilter(
             new TestFilter('test', [](BMessage*, BHandler**) { return B_SKIP_MESSAGE; }));
     },
     'a', 0},
    {"handler filter of another handler does not apply",
     [](FilterFixture& f) {
         f.b->AddFilter(
             new TestFilter('test', [](BMessage*, BHandler**) { return B_SKIP_MESSAGE; }));
     },
     'a', 'a'},
    {"retargeted message meets the new target's filters",
     [](FilterFixture& f) {
         // Handler a's filter sends the message to b, whose own filter then skips it. Were b's
         // filters not asked, the receiver would be 'b' instead of nobody.
         f.a->AddFilter(new TestFilter('test', [&f](BMessage*, BHandler** target) {
             *target = f.b;
             return B_DISPATCH_MESSAGE;
         }));
         f.b->AddFilter(
             new TestFilter('test', [](BMessage*, BHandler**) { return B_SKIP_MESSAGE; }));
     },
     'a', 0},
    {"retargeted to the looper",
     [](FilterFixture& f) {
         f.a->AddFilter(new TestFilter('test', [&f](BMessage*, BHandler** target) {
             *target = f.looper;
             return B_DISPATCH_MESSAGE;
         }));
     },
     'a', 'L'},
    {"retargeted to another looper's handler is dropped",
     [](FilterFixture& f) {
         // Handler c belongs to the other looper. ReceiverOf looks at c as well, so a delivery
         // there would show as 'c' rather than pass for a drop.
         f.looper->AddCommonFilter(new TestFilter('test', [&f](BMessage*, BHandler** target) {
             *target = f.c;
             return B_DISPATCH_MESSAGE;
         }));
     },
     'a', 0},
    {"retargeted to nobody is dropped",
     [](FilterFixture& f) {
         f.looper->AddCommonFilter(new TestFilter('test', [](BMessage*, BHandler** target) {
             *target = nullptr;
             return B_DISPATCH_MESSAGE;
         }));
     },
     'a', 0},
    {"drop filter ignores programmed messages",
     [](FilterFixture& f) {
         // PostMessage counts as a programmed delivery, so this filter is not asked and the
         // message arrives; the next case is its counterpart.
         f.looper->AddCommonFilter(new TestFilter(
             B_DROPPED_DELIVERY, [](BMessage*, BHandler**) { return B_SKIP_MESSAGE; }));
     },
     'a', 'a'},
    {"programmed filter applies",
     [](FilterFixture& f) {
         f.looper->AddCommonFilter(new TestFilter(
             B_PROGRAMMED_DELIVERY, [](BMessage*, BHandler**) { return B_SKIP_MESSAGE; }));
     },
     'a', 0},
};

TEST(FilterTest, FiltersSkipAndRetarget)
{
    for (const FilterCase& test : kFilterCases) {
        SCOPED_TRACE(test.name);
        FilterFixture fixture;
        // Filters are installed while the construction lock is still held, before either looper
        // can dispatch.
        test.install(fixture);
        fixture.looper->Run();
        fixture.other->Run();
        ASSERT_TRUE(fixture.looper->Lock());
        // The cast gives both branches a common type; a target other than 'a' means the looper.
        BHandler* target = test.target == 'a' ? (BHandler*)fixture.a : fixture.looper;
        ASSERT_EQ(fixture.looper->PostMessage('test', target), B_OK);
        fixture.looper->Unlock();
        EXPECT_EQ(fixture.ReceiverOf('test'), test.receiver);
    }
}

// The looper is never run, so this thread holds its construction lock throughout, and Quit()
// deletes it before returning.
TEST(FilterTest, LoopersAndHandlersOwnTheirFilters)
{
    std::atomic<int> deleted{0};
    auto keep = [](BMessage*, BHandler**) { return B_DISPATCH_MESSAGE; };
    LooperProbe probe;
    auto* looper = new RecordingLooper(&probe);
    auto* handler = new RecordingHandler("owner");
    looper->AddHandler(handler);

    auto* common = new TestFilter('a', keep, &deleted);
    auto* removed = new TestFilter('b', keep, &deleted);
    auto* own = new TestFilter('c', keep, &deleted);
    looper->AddCommonFilter(common);
    looper->AddCommonFilter(removed);
    handler->AddFilter(own);
    EXPECT_EQ(common->Looper(), looper);
    EXPECT_EQ(own->Looper(), looper);
    ASSERT_NE(looper->CommonFilterList(), nullptr);
    // The handler's own filter is not counted among the common ones.
    EXPECT_EQ(looper->CommonFilterList()->CountItems(), 2);

    // Removing hands the filter back to the caller and clears its looper; a second removal finds
    // nothing.
    EXPECT_TRUE(looper->RemoveCommonFilter(removed));
    EXPECT_FALSE(looper->RemoveCommonFilter(removed));
    EXPECT_EQ(removed->Looper(), nullptr);

    // The filter stays with its handler, but loses its looper together with it.
    looper->RemoveHandler(handler);
    EXPECT_EQ(own->Looper(), nullptr);
    delete handler;
    // The count goes 1 with the handler (own), 2 with the looper (common) and 3 with the delete
    // below, since the removed filter belongs to the test.
    EXPECT_EQ(deleted, 1);
    looper->Quit();
    EXPECT_EQ(deleted, 2);
    delete removed;
    EXPECT_EQ(deleted, 3);
}

} // namespace
