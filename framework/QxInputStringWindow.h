#pragma once

#include <Point.h>
#include <Window.h>

class BTextControl;

// Commands of the input window.
enum
{
    QX_INPUT_APPLY = 'Appl',
    QX_INPUT_CANCEL = 'Canc',
};

// Asks the user for one line of text in a small modal window at where
// (screen coordinates), titled and labelled with label, starting with
// initial. Returns a new string the caller frees, or null when cancelled.
// Blocks the calling thread until the window is gone, updating parent (when
// given, and when the caller is parent's thread) meanwhile. Not to be called
// on the application's thread, which shows the window.
char* GetStringFromUser(BPoint where, const char* label, const char* initial, BWindow* parent);

// The window of GetStringFromUser: writes the text (or null) to *result when
// the user applies (or cancels), then closes.
class QxInputStringWindow : public BWindow
{
public:
    QxInputStringWindow(BPoint where, const char* label, const char* initial, char** result);

    void MessageReceived(BMessage* message) override;
    // Closing the window without an answer cancels.
    bool QuitRequested() override;

private:
    BTextControl* m_text;
    char** m_result;
    bool m_answered = false;
};
