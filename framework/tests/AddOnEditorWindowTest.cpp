// The add-on editor window around a small add-on whose editor shows one
// number: layout and title, Apply, Revert, the update command, where the
// window opens, and add-ons without an editor.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <Application.h>
#include <BoundedWait.h>
#include <Button.h>
#include <OS.h>
#include <RunInApplication.h>
#include <Screen.h>
#include <TestInput.h>

#include "QxAddOn.h"
#include "QxAddOnEditorView.h"
#include "QxAddOnEditorWindow.h"

namespace {

// The editor holds a pointer to the add-on and the add-on makes the editor, so the editor's
// methods are defined only after both classes are complete.
class NumberAddOn;

// Shows the add-on's number; Apply writes the shown one back.
class NumberEditor : public QxAddOnEditorView
{
public:
    NumberEditor(BRect frame, NumberAddOn* addOn);
    void ApplyChanges() override;
    void Initialize() override;

    float shown = 0;
    int initialized = 0;
    int applied = 0;
    // Borrowed: the add-on must outlive the editor.
    NumberAddOn* number;
};

// "number" in its archive; the editor it makes is as wide as asked.
class NumberAddOn : public QxAddOn
{
public:
    NumberAddOn() : QxAddOn(nullptr) { GetInfo()->AddString("Name", "Number"); }

    // Must write the same field that UnArchive reads, or the number is lost on the way through an
    // archive.
    status_t Archive(BMessage* archive, bool deep) const override
    {
        QxAddOn::Archive(archive, deep);
        archive->AddFloat("number", value);
        return B_OK;
    }
    int32 UnArchive(BMessage* archive) override
    {
        QxAddOn::UnArchive(archive);
        archive->FindFloat("number", &value);
        return 0;
    }
    QxAddOnEditorView* GetEditor() override
    {
        // A negative width stands for an add-on without an editor: -1 answers the pointer value
        // -1, any other negative number answers null. Neither result may be dereferenced.
        if (editorWidth < 0)
            return reinterpret_cast<QxAddOnEditorView*>(editorWidth == -1 ? -1 : 0);
        return new NumberEditor(BRect(0, 0, editorWidth, 100), this);
    }

    float value = 3;
    // Above the 222 minimum, so the default editor is not widened.
    float editorWidth = 244;
};

NumberEditor::NumberEditor(BRect frame, NumberAddOn* addOn)
    : QxAddOnEditorView(frame, "numbereditor", addOn), number(addOn)
{
    // Needs number, which the initializer list has set by now. The virtual call reaches this
    // class's own version, as the base is already built.
    Initialize();
}

void NumberEditor::ApplyChanges()
{
    applied++;
    number->value = shown;
}

void NumberEditor::Initialize()
{
    initialized++;
    shown = number->value;
}

// The cast is unchecked: it holds because the windows it is used on were made for a NumberAddOn.
// Called with the window locked, since the window's thread uses the editor too.
NumberEditor* editor_of(QxAddOnEditorWindow* window)
{
    return static_cast<NumberEditor*>(window->EditorView());
}

} // namespace

TEST(AddOnEditorWindowTest, LayoutAndTitle)
{
    run_in_application([] {
        // On the stack while the window works on it, so the window has to be gone before this
        // function ends.
        NumberAddOn addOn;
        auto* window = new QxAddOnEditorWindow(&addOn, false);
        ASSERT_TRUE(wait_until_locked(window, [&] { return !window->IsHidden(); }));
        window->Lock();
        EXPECT_STREQ(window->Title(), "Number");
        // The editor's height of 100 plus 40 for the row of buttons.
        EXPECT_EQ(window->Bounds(), BRect(0, 0, 244, 140));
        EXPECT_EQ(addOn.EditorView(), window->EditorView());
        struct Button
        {
            const char* name;
            const char* label;
            BRect frame;
        };
        // The buttons start 10 below the editor. Revert keeps 5 from the left edge, Apply 5 from
        // the right (244 - 5 = 239), and Done ends 10 before Apply.
        const Button buttons[] = {
            {"revert", "Revert", BRect(5, 110, 69, 125)},
            {"cancel", "Done", BRect(101, 110, 165, 125)},
            {"apply", "Apply", BRect(175, 110, 239, 125)},
        };
        for (const Button& b : buttons) {
            auto* button = dynamic_cast<BButton*>(window->FindView(b.name));
            ASSERT_NE(button, nullptr) << b.name;
            EXPECT_STREQ(button->Label(), b.label);
            EXPECT_EQ(button->Frame(), b.frame) << b.name;
        }
        EXPECT_NE(window->FindView("background"), nullptr);
        // A named add-on shows both names.
        addOn.SetName("Mine");
        // Posted while the window is locked, so it is handled only after Unlock(). Applying also
        // refreshes the title, which is what the wait looks for.
        window->PostMessage(QX_EDITOR_APPLY);
        window->Unlock();
        EXPECT_TRUE(wait_until_locked(
            window, [&] { return std::string(window->Title()) == "Mine (Number)"; }));
        window->Lock();
        // Quit() needs the lock and deletes the window, so the pointer is reused only for a new
        // one.
        window->Quit();

        // A narrow editor is widened to 222 pixels.
        addOn.editorWidth = 150;
        window = new QxAddOnEditorWindow(&addOn, false);
        ASSERT_TRUE(wait_until_locked(window, [&] { return !window->IsHidden(); }));
        window->Lock();
        EXPECT_EQ(window->EditorView()->Bounds().Width(), 222);
        EXPECT_EQ(window->Bounds(), BRect(0, 0, 222, 140));
        window->Quit();
    });
}

// Opens at 3 and applies 7, then 11. Revert has to give 3, not the 7 that preceded the last Apply.
TEST(AddOnEditorWindowTest, RevertRestoresTheParametersOfTheOpeningEvenAfterApplies)
{
    run_in_application([] {
        NumberAddOn addOn;
        auto* window = new QxAddOnEditorWindow(&addOn, false);
        ASSERT_TRUE(wait_until_locked(window, [&] { return !window->IsHidden(); }));
        for (float shown : {7.0f, 11.0f}) {
            window->Lock();
            editor_of(window)->shown = shown;
            window->Unlock();
            window->PostMessage(QX_EDITOR_APPLY);
            // Each Apply is awaited before the next number is set; otherwise 11 could replace 7 in
            // the editor before the first message is handled.
            ASSERT_TRUE(wait_until_locked(window, [&] { return addOn.value == shown; }));
        }
        window->PostMessage(QX_EDITOR_REVERT);
        ASSERT_TRUE(wait_until_locked(window, [&] { return addOn.value == 3; }));
        window->Lock();
        EXPECT_EQ(editor_of(window)->shown, 3);
        // Earlier steps have already called both methods, so the update is measured from these
        // counts.
        int initialized = editor_of(window)->initialized;
        int applied = editor_of(window)->applied;
        window->Unlock();
        // The update command shows and applies the add-on's values.
        addOn.value = 5;
        window->PostMessage(QX_EDITOR_UPDATE);
        ASSERT_TRUE(wait_until_locked(window, [&] {
            // A shown value of 5 also proves the order: applying before initializing would write
            // the old 3 back over the add-on's 5.
            return editor_of(window)->initialized == initialized + 1 &&
                   editor_of(window)->applied == applied + 1 && editor_of(window)->shown == 5;
        }));
        window->Lock();
        window->Quit();
    });
}

// The second constructor argument decides whether Apply closes the window: true here, false for
// the windows that stay open.
TEST(AddOnEditorWindowTest, ApplyClosesWhenAskedToAndWindowsReopenWhereTheyWereClosed)
{
    run_in_application([] {
        NumberAddOn addOn;
        auto* window = new QxAddOnEditorWindow(&addOn, true);
        ASSERT_TRUE(wait_until_locked(window, [&] { return !window->IsHidden(); }));
        window->Lock();
        window->MoveTo(BPoint(230, 170));
        BRect frame = window->Frame();
        window->Unlock();
        // Made while the window exists. After Apply the window deletes itself, and only the
        // messenger can still be asked about it.
        BMessenger messenger(window);
        window->PostMessage(QX_EDITOR_APPLY);
        ASSERT_TRUE(wait_until_gone(messenger));
        // Closing hands the frame to the add-on, from which the next window takes its position.
        EXPECT_EQ(addOn.WindowFrame(), frame);
        EXPECT_FALSE(addOn.EditorViewMessenger()->IsValid());

        window = new QxAddOnEditorWindow(&addOn, false);
        ASSERT_TRUE(wait_until_locked(window, [&] { return !window->IsHidden(); }));
        window->Lock();
        EXPECT_EQ(window->Frame().LeftTop(), BPoint(230, 170));
        window->Unlock();
        // Done closes it too.
        messenger = BMessenger(window);
        window->PostMessage(B_QUIT_REQUESTED);
        ASSERT_TRUE(wait_until_gone(messenger));

        // A frame off the screen is brought back onto it.
        BRect screen = BScreen().Frame();
        // With a right screen edge at 1023 this frame would start at 1523, wholly out of sight.
        addOn.SetWindowFrame(BRect(screen.right + 500, screen.bottom + 500, screen.right + 700,
                                   screen.bottom + 600));
        window = new QxAddOnEditorWindow(&addOn, false);
        ASSERT_TRUE(wait_until_locked(window, [&] { return !window->IsHidden(); }));
        window->Lock();
        BRect shown = window->Frame();
        EXPECT_LE(shown.right, screen.right);
        EXPECT_LE(shown.bottom, screen.bottom);
        window->Quit();
    });
}

TEST(AddOnEditorWindowTest, AnAddOnWithoutAnEditorClosesTheWindow)
{
    run_in_application([] {
        // -2 makes GetEditor() answer null and -1 the pointer value -1; the window must treat both
        // as no editor.
        for (float answer : {-2.0f, -1.0f}) {
            NumberAddOn addOn;
            addOn.editorWidth = answer;
            // Taken before the window is made, so a return to this count means it has gone.
            int32 before = be_app->CountWindows();
            // Gone at once: the pointer is not kept.
            new QxAddOnEditorWindow(&addOn, false);
            EXPECT_TRUE(wait_until([&] { return be_app->CountWindows() == before; })) << answer;
            // A default frame is invalid; it stays so because no position is stored for a window
            // without an editor.
            EXPECT_EQ(addOn.WindowFrame().IsValid(), false);
        }
    });
}
