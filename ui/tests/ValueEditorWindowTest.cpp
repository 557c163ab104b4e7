#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <InterfaceDefs.h>
#include <Message.h>
#include <OS.h>
#include <RunInApplication.h>
#include <TestInput.h>
#include <TextControl.h>

#include "widgets/QxValueEditorWindow.h"
#include "widgets/QxValueEditorWindowFilter.h"

namespace {

// Shows an editor on buffer and gives its thread; the window is gone once
// the thread has ended.
thread_id open_editor(char* buffer, int32 length, QxValueEditorWindow** window)
{
    QxValueEditorWindow* editor = new QxValueEditorWindow(BRect(50, 60, 90, 70), buffer, length);
    // With the lock held the window can't handle a message that closes it between Show and Thread,
    // so the pointer is still valid when the thread is read.
    editor->Lock();
    editor->Show();
    thread_id thread = editor->Thread();
    editor->Unlock();
    *window = editor;
    return thread;
}

TEST(ValueEditorWindowTest, WindowShape)
{
    run_in_application([] {
        char buffer[128] = "12";
        QxValueEditorWindow* editor = nullptr;
        thread_id thread = open_editor(buffer, sizeof(buffer), &editor);
        editor->Lock();
        EXPECT_STREQ(editor->Title(), "Value Editor");
        EXPECT_EQ(editor->Look(), window_look(20));
        EXPECT_EQ(editor->Feel(), window_feel(4));
        EXPECT_EQ(editor->Flags(), 0x4063u);
        // The rectangle asked for was 40 wide and 10 high: the width is kept, the height is
        // replaced by the editor's own.
        EXPECT_FLOAT_EQ(editor->Frame().Height(), 25);
        EXPECT_FLOAT_EQ(editor->Frame().Width(), 40);
        EXPECT_STREQ(editor->TextControl()->Text(), "12");
        EXPECT_EQ(editor->TextControl()->Label(), nullptr);
        editor->Unlock();
        editor->PostMessage(B_QUIT_REQUESTED);
        wait_for_thread(thread, nullptr);
        EXPECT_STREQ(buffer, "12");
    });
}

// Tab, Return and Escape each close the editor and write the text back.
TEST(ValueEditorWindowTest, ClosingKeysWriteTheText)
{
    const char closing[] = {B_ENTER, B_ESCAPE, B_TAB};
    run_in_application([&] {
        for (char key : closing) {
            char buffer[128] = "12";
            QxValueEditorWindow* editor = nullptr;
            thread_id thread = open_editor(buffer, sizeof(buffer), &editor);
            // The text is selected: typing replaces it.
            ASSERT_EQ(BTestInput::TypeText(editor, "300"), B_OK);
            // The one-character string gives KeyDown a terminated text made from the key code.
            ASSERT_EQ(BTestInput::KeyDown(editor, std::string(1, key).c_str()), B_OK);
            // From here on the editor pointer is dead; only the buffer may be read.
            wait_for_thread(thread, nullptr);
            EXPECT_STREQ(buffer, "300") << "key " << (int)key;
        }
    });
}

TEST(ValueEditorWindowTest, LosingActivationCloses)
{
    run_in_application([] {
        char buffer[128] = "7";
        QxValueEditorWindow* editor = nullptr;
        thread_id thread = open_editor(buffer, sizeof(buffer), &editor);
        ASSERT_EQ(BTestInput::TypeText(editor, "9"), B_OK);
        BMessage activated(B_WINDOW_ACTIVATED);
        activated.AddBool("active", true);
        BMessage deactivated(B_WINDOW_ACTIVATED);
        deactivated.AddBool("active", false);
        // Both messages go through the window's queue, so it sees the activation first and the
        // loss of it second.
        editor->PostMessage(&activated);
        editor->PostMessage(&deactivated);
        wait_for_thread(thread, nullptr);
        EXPECT_STREQ(buffer, "9");
    });
}

// A text longer than the buffer is cut, and the buffer stays a string.
TEST(ValueEditorWindowTest, LongTextIsCutToTheBuffer)
{
    run_in_application([] {
        char buffer[8] = "1";
        // Bytes 0 and 1 hold "1" and its terminator, the rest become markers. The editor is told
        // of 4 bytes only: "123" and a terminator fill bytes 0 to 3, and byte 4 must still be 'x'
        // afterwards.
        memset(buffer + 2, 'x', sizeof(buffer) - 2);
        QxValueEditorWindow* editor = nullptr;
        thread_id thread = open_editor(buffer, 4, &editor);
        ASSERT_EQ(BTestInput::TypeText(editor, "123456"), B_OK);
        ASSERT_EQ(BTestInput::KeyDown(editor, std::string(1, char(B_ENTER)).c_str()), B_OK);
        wait_for_thread(thread, nullptr);
        EXPECT_STREQ(buffer, "123");
        EXPECT_EQ(buffer[4], 'x');
    });
}

TEST(ValueEditorWindowTest, FilterPassesOtherMessages)
{
    QxValueEditorWindowFilter filter;
    BMessage letter(B_KEY_DOWN);
    letter.AddInt32("raw_char", 'a');
    EXPECT_EQ(filter.Filter(&letter, nullptr), B_DISPATCH_MESSAGE);
    // A key message that carries no raw_char has to pass as well.
    BMessage noRaw(B_KEY_DOWN);
    EXPECT_EQ(filter.Filter(&noRaw, nullptr), B_DISPATCH_MESSAGE);
    // The field alone doesn't decide: with another message code, even the Return character passes.
    BMessage other('abcd');
    other.AddInt32("raw_char", B_ENTER);
    EXPECT_EQ(filter.Filter(&other, nullptr), B_DISPATCH_MESSAGE);
    BMessage enter(B_KEY_DOWN);
    enter.AddInt32("raw_char", B_ENTER);
    // Without a looper nothing is posted, but the key is still taken.
    EXPECT_EQ(filter.Filter(&enter, nullptr), B_SKIP_MESSAGE);
}

} // namespace
