// Standard controls and window services under scripted input: text entry,
// buttons, menu bar shortcuts and menus, lists, drops, archives, closing.

#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include <BoundedWait.h>
#include <Button.h>
#include <ListView.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <Message.h>
#include <MessageFilter.h>
#include <OutlineListView.h>
#include <RunInApplication.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <Signal.h>
#include <TestInput.h>
#include <TextControl.h>
#include <TextView.h>
#include <Window.h>

namespace {

// Records every message that reaches its MessageReceived, and what its
// filter saw of the keys before dispatch.
class RecordingWindow : public BWindow
{
public:
    // The flags go straight to BWindow. The frame starts at (40, 40) on the screen, an offset the
    // drop test relies on when it checks a drop point.
    explicit RecordingWindow(uint32 flags = 0)
        : BWindow(BRect(40, 40, 339, 239), "controls", B_TITLED_WINDOW, flags)
    {
        // A common filter sees a key whichever view has the focus, so the count covers keys that
        // the focused control handles itself and that never reach MessageReceived.
        AddCommonFilter(new BMessageFilter(
            B_KEY_DOWN, [](BMessage* message, BHandler**, BMessageFilter* filter) {
                // The cast holds because the filter is added to this window alone, so its Looper()
                // can be nothing but a RecordingWindow.
                static_cast<RecordingWindow*>(filter->Looper())->keys_filtered++;
                (void)message;
                // Dispatching lets the key go on to the focused view. Skipping it here would count
                // the key but leave the controls without input.
                return B_DISPATCH_MESSAGE;
            }));
    }

    // Runs on the window's thread. The base class is not called, so whatever arrives here ends
    // here and is only recorded.
    void MessageReceived(BMessage* message) override
    {
        {
            // The scope ends before the signal is raised, so a waiter that wakes can take this
            // mutex at once.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_messages.push_back(*message);
        }
        // Raised only after the message is stored: a test that has waited for n messages finds at
        // least n in Messages().
        received.Raise();
    }

    // Reports that the question was put, then gives the answer the test has set. A true answer
    // lets the window go, and with it both signals, so asked can only be waited on when the answer
    // is a refusal.
    bool QuitRequested() override
    {
        asked.Raise();
        return allow_quit;
    }

    // Returns a copy taken under the mutex, so a test can walk the list while the window's thread
    // may still be adding to it.
    std::vector<BMessage> Messages()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_messages;
    }

    // Raised on the window's thread without the mutex; the test reads it only after WaitForWindow.
    int keys_filtered = 0;
    // Read on the window's thread in QuitRequested. Set it before Show() or with the window
    // locked.
    bool allow_quit = true;
    Signal received;
    Signal asked;

private:
    // Guards m_messages alone; the two signals have mutexes of their own.
    std::mutex m_mutex;
    std::vector<BMessage> m_messages;
};

// Quit() must be called with the window locked and destroys it, so there is no Unlock() to follow
// and the pointer is dead afterwards.
void finish(BWindow* window)
{
    window->Lock();
    window->Quit();
}

} // namespace

// Traces one edit through the control: "200" becomes "4096", the backspace leaves "409", the left
// arrow puts the caret before the 9, and "5" goes in there, giving "4059". Enter then invokes the
// control.
TEST(Controls, TextControlEditsFromKeysAndInvokes)
{
    run_in_application([] {
        RecordingWindow* window = new RecordingWindow;
        BTextControl* control = new BTextControl(BRect(10, 10, 250, 30), "width", "Width:", "200",
                                                 new BMessage('done'));
        // Sent for each change of the text, apart from the invocation message above, so the test
        // can count the two separately.
        control->SetModificationMessage(new BMessage('modi'));
        window->AddChild(control);
        window->Show();
        // The window's thread is running once Show() has been called, so the view may only be
        // touched under the lock.
        window->Lock();
        control->MakeFocus(true);
        window->Unlock();

        // The focus selects the text; typing replaces it.
        ASSERT_EQ(BTestInput::TypeText(window, "4096"), B_OK);
        // Special keys travel as one-character strings, hence the std::string built from the key
        // code.
        ASSERT_EQ(BTestInput::KeyDown(window, std::string(1, char(B_BACKSPACE)).c_str()), B_OK);
        ASSERT_EQ(BTestInput::KeyDown(window, std::string(1, char(B_LEFT_ARROW)).c_str()), B_OK);
        ASSERT_EQ(BTestInput::TypeText(window, "5"), B_OK);
        ASSERT_EQ(BTestInput::KeyDown(window, std::string(1, char(B_ENTER)).c_str()), B_OK);
        // The keys are handled on the window's thread; text, selection and counters are read only
        // once it has caught up.
        ASSERT_EQ(BTestInput::WaitForWindow(window), B_OK);

        window->Lock();
        EXPECT_STREQ(control->Text(), "4059");
        int32 start, end;
        // Enter leaves the whole text selected, as focusing did: from 0 to 4, the length of
        // "4059".
        control->TextView()->GetSelection(&start, &end);
        EXPECT_EQ(start, 0);
        EXPECT_EQ(end, 4);
        window->Unlock();
        // Four digits, the backspace, the arrow, the "5" and Enter make 8. The arrow and Enter
        // count too, although they change no text.
        EXPECT_EQ(window->keys_filtered, 8);

        std::vector<BMessage> messages = window->Messages();
        int modified = 0, done = 0;
        for (const BMessage& message : messages) {
            // The comparison yields 0 or 1, so adding it counts the matches.
            modified += message.what == 'modi';
            done += message.what == 'done';
        }
        // One per change: the "4" that replaces the selection (a deletion
        // and an insertion), "0", "9", "6", the backspace and the "5".
        EXPECT_EQ(modified, 7);
        // Enter alone invokes; none of the edits before it may send this message.
        EXPECT_EQ(done, 1);
        finish(window);
    });
}

// Three gestures give two messages: a full click on Cancel, a press dragged off Cancel, and Enter,
// which reaches OK through its role as default button although it was never given the focus.
TEST(Controls, ButtonClickAndEnterOnTheDefaultButton)
{
    run_in_application([] {
        RecordingWindow* window = new RecordingWindow;
        BButton* cancel =
            new BButton(BRect(10, 10, 80, 30), "cancel", "Cancel", new BMessage('canc'));
        BButton* ok = new BButton(BRect(100, 10, 170, 30), "ok", "OK", new BMessage('OK!!'));
        window->AddChild(cancel);
        window->AddChild(ok);
        window->SetDefaultButton(ok);
        window->Show();
        // (20, 20) lies inside Cancel, which spans 10 to 80 across and 10 to 30 down.
        ASSERT_EQ(BTestInput::MouseDown(window, BPoint(20, 20)), B_OK);
        ASSERT_EQ(BTestInput::MouseUp(window, BPoint(20, 20)), B_OK);
        // A press released outside the button sends nothing.
        ASSERT_EQ(BTestInput::MouseDown(window, BPoint(20, 20)), B_OK);
        // The button is still reported as held during the move, so this is a drag out of Cancel
        // and not a plain hover. (200, 100) lies outside both buttons.
        ASSERT_EQ(BTestInput::MouseMoved(window, BPoint(200, 100), B_PRIMARY_MOUSE_BUTTON), B_OK);
        ASSERT_EQ(BTestInput::MouseUp(window, BPoint(200, 100)), B_OK);
        ASSERT_EQ(BTestInput::KeyDown(window, std::string(1, char(B_ENTER)).c_str()), B_OK);
        ASSERT_EQ(BTestInput::WaitForWindow(window), B_OK);
        std::vector<BMessage> messages = window->Messages();
        // A third message would mean that the abandoned press had invoked Cancel after all.
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[0].what, uint32('canc'));
        EXPECT_EQ(messages[1].what, uint32('OK!!'));
        void* source = nullptr;
        // An invoked control adds itself to its message as "source", which lets a receiver tell
        // apart controls that send the same message.
        messages[1].FindPointer("source", &source);
        EXPECT_EQ(source, ok);
        finish(window);
    });
}

// Reaches the same menu by two routes, shortcut keys and a click on the bar, and checks that both
// deliver the item's own message to the window.
TEST(Controls, MenuBarShortcutsUseCtrlAndClicksOpenTheMenu)
{
    run_in_application([] {
        RecordingWindow* window = new RecordingWindow;
        BMenuBar* bar = new BMenuBar(BRect(0, 0, 299, 15), "menubar");
        BMenu* file = new BMenu("File");
        file->AddItem(new BMenuItem("Open…", new BMessage('AOpe'), 'O'));
        // The extra modifier belongs to the shortcut, so this item needs Shift together with Ctrl.
        file->AddItem(new BMenuItem("Save As…", new BMessage('ASvA'), 'S', B_SHIFT_KEY));
        bar->AddItem(file);
        window->AddChild(bar);
        window->Show();
        // Nothing sets the key menu bar explicitly; adding a bar to the window is enough to make
        // it the one that gets shortcuts.
        EXPECT_EQ(window->KeyMenuBar(), bar);

        // A lower case "o" has to match the item's 'O', so the comparison ignores case.
        ASSERT_EQ(BTestInput::KeyDown(window, "o", B_CONTROL_KEY), B_OK);
        ASSERT_EQ(BTestInput::KeyDown(window, "S", B_CONTROL_KEY | B_SHIFT_KEY), B_OK);
        // Without Ctrl the key is no shortcut.
        ASSERT_EQ(BTestInput::KeyDown(window, "o"), B_OK);
        // Stands in for the user's choice and must be set before the click that opens the menu. It
        // picks index 0 only if the menu shows the two expected items, the first being "Open…";
        // for anything else it returns -1 and the third message is missed.
        BTestInput::AnswerMenus([](const std::vector<std::string>& items) -> int32 {
            return items.size() == 2 && items[0] == "Open…" ? 0 : -1;
        });
        // (10, 5) is at the left end of the bar, on its only title, "File".
        ASSERT_EQ(BTestInput::MouseDown(window, BPoint(10, 5)), B_OK);
        ASSERT_EQ(BTestInput::MouseUp(window, BPoint(10, 5)), B_OK);
        // Two shortcuts and one menu choice. The wait is for the count, since the choice is
        // delivered in its own time after the click.
        ASSERT_TRUE(window->received.WaitFor(3));
        ASSERT_EQ(BTestInput::WaitForWindow(window), B_OK);
        // Takes the scripted answer away again so that it does not carry over into later tests.
        BTestInput::AnswerMenus(nullptr);
        std::vector<BMessage> messages = window->Messages();
        // Exactly three also proves that the plain "o" sent nothing; an extra 'AOpe' from it would
        // make four.
        ASSERT_EQ(messages.size(), 3u);
        EXPECT_EQ(messages[0].what, uint32('AOpe'));
        EXPECT_EQ(messages[1].what, uint32('ASvA'));
        EXPECT_EQ(messages[2].what, uint32('AOpe'));
        finish(window);
    });
}

// Records the message and index of each selection and invocation, in order, for a click, an arrow
// key and a double click on the same row.
TEST(Controls, ListViewSelectsWithClicksAndKeysAndInvokesOnDoubleClick)
{
    run_in_application([] {
        RecordingWindow* window = new RecordingWindow;
        BListView* list = new BListView(BRect(10, 10, 150, 100), "list");
        list->SetSelectionMessage(new BMessage('sele'));
        list->SetInvocationMessage(new BMessage('Abou'));
        // The scroll view takes the list in as its child, so only the scroll view is added to the
        // window.
        BScrollView* scroll = new BScrollView("scroll", list, B_FOLLOW_ALL, 0, false, true);
        window->AddChild(scroll);
        // The list does not own its items; these pointers are kept to delete them at the end.
        std::vector<BStringItem*> items;
        for (const char* name : {"Scalene", "Ellipsoid", "UnTovo"}) {
            items.push_back(new BStringItem(name));
            list->AddItem(items.back());
        }
        window->Show();
        ASSERT_EQ(BTestInput::WaitForWindow(window), B_OK);
        window->Lock();
        // The list sits inside the scroll view, so its coordinates are not the window's. Going
        // through the screen and back gives the window position whatever the border and offsets
        // are; (5, 2) moves it off the corner into the row.
        BRect second = list->ConvertToScreen(list->ItemFrame(1));
        BPoint where = window->ConvertFromScreen(second.LeftTop() + BPoint(5, 2));
        window->Unlock();
        ASSERT_EQ(BTestInput::MouseDown(window, where), B_OK);
        ASSERT_EQ(BTestInput::MouseUp(window, where), B_OK);
        // Moves the selection from item 1 to item 2, so the next click on item 1 is a change again
        // and sends a selection message.
        ASSERT_EQ(BTestInput::KeyDown(window, std::string(1, char(B_DOWN_ARROW)).c_str()), B_OK);
        // The first press of the double click selects item 1; the second finds it already selected
        // and invokes it instead.
        ASSERT_EQ(BTestInput::MouseDown(window, where), B_OK);
        ASSERT_EQ(BTestInput::MouseUp(window, where), B_OK);
        ASSERT_EQ(BTestInput::MouseDown(window, where), B_OK);
        ASSERT_EQ(BTestInput::MouseUp(window, where), B_OK);
        ASSERT_EQ(BTestInput::WaitForWindow(window), B_OK);

        std::vector<BMessage> messages = window->Messages();
        std::vector<std::pair<uint32, int32>> seen;
        for (const BMessage& message : messages)
            seen.emplace_back(message.what, message.GetInt32("index", -1));
        // Click, arrow, first press, second press. The index comes from the message itself, and -1
        // would show that it was missing.
        const std::vector<std::pair<uint32, int32>> expected = {
            {'sele', 1}, {'sele', 2}, {'sele', 1}, {'Abou', 1}};
        EXPECT_EQ(seen, expected);
        window->Lock();
        EXPECT_EQ(list->CurrentSelection(), 1);
        // The list must know the very bar its scroll view made, not one of its own.
        EXPECT_EQ(list->ScrollBar(B_VERTICAL), scroll->ScrollBar(B_VERTICAL));
        // Empties the list under the lock, before the items are deleted, so the window's thread
        // cannot draw or look up an item that is gone.
        list->MakeEmpty();
        window->Unlock();
        for (BStringItem* item : items)
            delete item;
        finish(window);
    });
}

// The dropped paths come back as entry_refs under "refs", in the order given. Only the leaf names
// are compared; no file is opened.
TEST(Controls, FilesDroppedOnAWindowArriveAsRefs)
{
    run_in_application([] {
        RecordingWindow* window = new RecordingWindow;
        // The view fills the window, so the drop lands on a child, yet the message still has to
        // end up in the window's MessageReceived.
        window->AddChild(new BView(window->Bounds(), "background", B_FOLLOW_ALL, B_WILL_DRAW));
        window->Show();
        ASSERT_EQ(BTestInput::DropFiles(window, BPoint(50, 50), {"/etc/hostname", "/etc/passwd"}),
                  B_OK);
        // One message stands for the whole drop, however many files it carries.
        ASSERT_TRUE(window->received.WaitFor(1));
        BMessage drop = window->Messages()[0];
        EXPECT_EQ(drop.what, uint32(B_SIMPLE_DATA));
        entry_ref ref;
        ASSERT_EQ(drop.FindRef("refs", 0, &ref), B_OK);
        EXPECT_STREQ(ref.name, "hostname");
        ASSERT_EQ(drop.FindRef("refs", 1, &ref), B_OK);
        EXPECT_STREQ(ref.name, "passwd");
        EXPECT_TRUE(drop.WasDropped());
        // The drop point is in screen coordinates: the window's corner (40, 40) plus the drop at
        // (50, 50) gives (90, 90).
        EXPECT_EQ(drop.DropPoint(), BPoint(90, 90));
        finish(window);
    });
}

// The same close request is made twice, first refused and then granted, with the flag changed in
// between.
TEST(Controls, CloseAsksQuitRequestedAndARefusalKeepsTheWindow)
{
    run_in_application([] {
        RecordingWindow* window = new RecordingWindow;
        // Needs no lock because the window's thread does not run before Show().
        window->allow_quit = false;
        window->Show();
        ASSERT_EQ(BTestInput::CloseWindow(window), B_OK);
        ASSERT_TRUE(window->asked.WaitFor(1));
        // The signal is raised before QuitRequested returns, so this second wait gives the refusal
        // time to take effect before visibility is checked.
        ASSERT_EQ(BTestInput::WaitForWindow(window), B_OK);
        EXPECT_TRUE(BTestInput::NativeIsVisible(window));
        window->Lock();
        // The window's thread reads the flag when asked, so by now it is changed under the lock.
        window->allow_quit = true;
        window->Unlock();
        // Made while the window still exists. After the second request the pointer may dangle at
        // any moment, while a messenger can still be asked whether its target is valid. For the
        // same reason finish() is not called.
        BMessenger messenger(window);
        ASSERT_EQ(BTestInput::CloseWindow(window), B_OK);
        // Asked again, the window agrees and goes (its signal with it, so it
        // cannot be waited on): its messenger turns invalid.
        EXPECT_TRUE(wait_until_gone(messenger));
    });
}

// Builds a window archive by hand, field by field, with a nested view archive made by Archive(),
// then checks that instantiation restores frame, flags, limits and the view tree.
TEST(Controls, WindowFromAnArchiveWithFrameAndViews)
{
    run_in_application([] {
        BMessage background;
        // The prototype only serves to produce the archive and stays on the stack; the menu bar it
        // is given is on the heap because a view deletes its children.
        BView prototype(BRect(-1, 0, 299, 248), "background", B_FOLLOW_ALL, B_WILL_DRAW);
        prototype.SetViewColor(220, 220, 220);
        prototype.AddChild(new BMenuBar(BRect(0, 0, 301, 15), "menubar"));
        // The true asks for a deep archive. Without it the menu bar would be left out and the
        // lookup by name below would fail.
        ASSERT_EQ(prototype.Archive(&background, true), B_OK);
        BMessage archive;
        // The class name tells instantiate_object which class to create.
        archive.AddString("class", "BWindow");
        archive.AddString("_name", "TovoDocumentWindow");
        archive.AddRect("_frame", BRect(200, 100, 498, 348));
        archive.AddInt32("_wlook", B_TITLED_WINDOW_LOOK);
        archive.AddInt32("_wfeel", B_NORMAL_WINDOW_FEEL);
        archive.AddInt32("_flags", B_WILL_ACCEPT_FIRST_CLICK);
        // Four values under one name, read in the order minimum width, maximum width, minimum
        // height, maximum height. The checks below look at the first and the last of them.
        for (float limit : {32.0f, 10000.0f, 32.0f, 10000.0f})
            archive.AddFloat("_sizel", limit);
        archive.AddMessage("_views", &background);

        BWindow* window = dynamic_cast<BWindow*>(instantiate_object(&archive));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->Frame(), BRect(200, 100, 498, 348));
        EXPECT_EQ(window->Flags(), uint32(B_WILL_ACCEPT_FIRST_CLICK));
        float minWidth, maxWidth, minHeight, maxHeight;
        window->GetSizeLimits(&minWidth, &maxWidth, &minHeight, &maxHeight);
        EXPECT_EQ(minWidth, 32);
        EXPECT_EQ(maxHeight, 10000);
        BView* view = window->FindView("background");
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->Frame(), BRect(-1, 0, 299, 248));
        // The bar is a child of the background view, not of the window, so FindView has to search
        // the tree below the top level.
        BMenuBar* bar = dynamic_cast<BMenuBar*>(window->FindView("menubar"));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->Frame(), BRect(0, 0, 301, 15));
        window->Quit();
    });
}

// Needs no window: it works on the list alone, comparing the full list, which includes hidden
// items, with the visible one.
TEST(OutlineListView, CollapsingHidesSubitemsAndSortingKeepsThem)
{
    run_in_application([] {
        BOutlineListView list(BRect(0, 0, 99, 99), "outline");
        // The items live on the stack and are declared after the list, so they are destroyed
        // before it; the list must let go of them first.
        BStringItem clay("Clay"), rubber("Rubber"), ellipsoid("Ellipsoid"), scalene("Scalene"),
            untovo("UnTovo"), loose("Loose");
        list.AddItem(&rubber);
        list.AddUnder(&untovo, &rubber);
        list.AddItem(&clay);
        list.AddUnder(&scalene, &clay);
        list.AddUnder(&ellipsoid, &clay);
        list.AddItem(&loose);
        EXPECT_EQ(list.FullListCountItems(), 6);
        EXPECT_EQ(list.CountItems(), 6);
        EXPECT_EQ(list.Superitem(&ellipsoid), &clay);
        // With true only the direct level is counted: Scalene and Ellipsoid.
        EXPECT_EQ(list.CountItemsUnder(&clay, true), 2);

        // Hides the two items under Clay, so 6 visible items become 4: Rubber, UnTovo, Clay,
        // Loose. That puts Loose at index 3.
        list.Collapse(&clay);
        EXPECT_EQ(list.CountItems(), 4);
        EXPECT_EQ(list.ItemAt(3), &loose);
        list.Expand(&clay);
        EXPECT_EQ(list.CountItems(), 6);

        // Sorting compares items of one level under the same superitem, and a superitem takes its
        // subitems along.
        list.FullListSortItems([](const BListItem* a, const BListItem* b) {
            return strcmp(static_cast<const BStringItem*>(a)->Text(),
                          static_cast<const BStringItem*>(b)->Text());
        });
        // A flat alphabetical sort would put Scalene after Rubber; here it stays under Clay, ahead
        // of Loose.
        const BListItem* expected[] = {&clay, &ellipsoid, &scalene, &loose, &rubber, &untovo};
        for (int32 i = 0; i < 6; i++)
            EXPECT_EQ(list.FullListItemAt(i), expected[i]) << i;
        // Drops the pointers to the stack items before they go out of scope.
        list.MakeEmpty();
    });
}

namespace {

// Notes how a drag passes over it and keeps the last message dropped on it. The hooks run on the
// window's thread; the fields are public so that the test can compare them directly.
class DropView : public BView
{
public:
    explicit DropView(BRect frame) : BView(frame, "drop", B_FOLLOW_NONE, 0) {}
    void MouseMoved(BPoint, uint32 transit, const BMessage* dragged) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        transits.push_back(transit);
        // A 0 stands for a move without a dragged message, which keeps both vectors the same
        // length, one entry for each move.
        dragged_whats.push_back(dragged ? dragged->what : 0);
    }
    void MessageReceived(BMessage* message) override
    {
        // A dropped message is kept and goes no further; everything else takes the usual way
        // through BView.
        if (message->WasDropped()) {
            std::lock_guard<std::mutex> lock(mutex);
            dropped = *message;
            return;
        }
        BView::MessageReceived(message);
    }
    std::mutex mutex;
    std::vector<uint32> transits;
    std::vector<uint32> dragged_whats;
    // Stays a default message, whose what is 0, until something is dropped; the test uses that to
    // show that a view got nothing.
    BMessage dropped;
};

} // namespace

// Drags from one view to its neighbour and drops there, which checks both the transit codes and
// that only the view under the pointer receives the message.
TEST(Controls, DraggedMessagesPassOverViewsAndDropOnTheOneBelow)
{
    run_in_application([] {
        RecordingWindow* window = new RecordingWindow;
        // The views lie side by side: x from 0 to 99 is the left one, 100 to 199 the right one.
        DropView* left = new DropView(BRect(0, 0, 99, 199));
        DropView* right = new DropView(BRect(100, 0, 199, 199));
        window->AddChild(left);
        window->AddChild(right);
        window->Show();
        BMessage element('Elmn');
        element.AddInt32("index", 3);
        ASSERT_EQ(BTestInput::DragOver(window, BPoint(50, 50), element), B_OK);
        // One move causes two calls, an exit for the left view and an entry for the right one.
        ASSERT_EQ(BTestInput::DragOver(window, BPoint(150, 50), element), B_OK);
        ASSERT_EQ(BTestInput::DropMessage(window, BPoint(150, 60), element), B_OK);
        ASSERT_EQ(BTestInput::WaitForWindow(window), B_OK);
        window->Lock();
        // The left view sees the drag enter and leave, the right one enter,
        // each time with the message.
        EXPECT_EQ(left->transits, (std::vector<uint32>{B_ENTERED_VIEW, B_EXITED_VIEW}));
        EXPECT_EQ(left->dragged_whats, (std::vector<uint32>{'Elmn', 'Elmn'}));
        // Exactly one entry: the drop itself must not be reported as a further move over the view.
        EXPECT_EQ(right->transits, (std::vector<uint32>{B_ENTERED_VIEW}));
        EXPECT_EQ(right->dragged_whats, (std::vector<uint32>{'Elmn'}));
        EXPECT_EQ(right->dropped.what, uint32('Elmn'));
        // The data travels with the message, not just its code.
        EXPECT_EQ(right->dropped.GetInt32("index", -1), 3);
        // Drop points are in screen coordinates, so the window position has to be converted before
        // comparing.
        EXPECT_EQ(right->dropped.DropPoint(), window->ConvertToScreen(BPoint(150, 60)));
        EXPECT_EQ(left->dropped.what, 0u);
        window->Unlock();
        finish(window);
    });
}

// The wheel over a view moves its scroll bar, which scrolls the view; a view
// that scrolls by itself takes its bar along.
TEST(Controls, WheelMovesTheScrollBarAndTheBarFollowsItsView)
{
    run_in_application([] {
        RecordingWindow* window = new RecordingWindow;
        BView* target = new BView(BRect(0, 0, 199, 99), "target", B_FOLLOW_NONE, B_WILL_DRAW);
        // The bar is tied to target and runs from 0 to 500, so both positions used below, 60 and
        // 120, are within its range.
        BScrollBar* bar =
            new BScrollBar(BRect(200, 0, 215, 99), "bar", target, 0, 500, B_VERTICAL);
        // The small step is 10 and the large one 50; the wheel distance below is made of small
        // steps.
        bar->SetSteps(10, 50);
        // A view's bars are its siblings.
        BView* frame = new BView(BRect(0, 0, 299, 199), "frame", B_FOLLOW_NONE, 0);
        frame->AddChild(target);
        frame->AddChild(bar);
        window->AddChild(frame);
        window->Show();
        ASSERT_EQ(BTestInput::Wheel(window, BPoint(50, 50), 0, 2), B_OK);
        ASSERT_EQ(BTestInput::WaitForWindow(window), B_OK);
        ASSERT_TRUE(window->Lock());
        // A wheel movement of 2 gives 60, that is three small steps of 10 for each unit.
        EXPECT_EQ(bar->Value(), 60);
        EXPECT_EQ(target->Bounds().top, 60);
        // The other direction: the view scrolls itself and the bar's value has to follow.
        target->ScrollTo(BPoint(0, 120));
        EXPECT_EQ(bar->Value(), 120);
        window->Unlock();
        // Without bars the wheel goes on to the window.
        window->Lock();
        // Takes the bar out of the view tree, which hands ownership to the test; that is why it is
        // deleted by hand at the end.
        bar->RemoveSelf();
        window->Unlock();
        ASSERT_EQ(BTestInput::Wheel(window, BPoint(50, 50), 0, 2), B_OK);
        ASSERT_EQ(BTestInput::WaitForWindow(window), B_OK);
        std::vector<BMessage> messages = window->Messages();
        // Only the second wheel movement arrives here. The first was used up by the bar and must
        // not show as well.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].what, uint32(B_MOUSE_WHEEL_CHANGED));
        // Still where ScrollTo left it: without a bar the wheel does not move the view.
        EXPECT_EQ(target->Bounds().top, 120);
        delete bar;
        finish(window);
    });
}
