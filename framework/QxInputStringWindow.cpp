/*
 * Puts up a small modal window and waits for it by polling, so that the call can return the typed
 * text. The window, in its own thread, writes through a pointer to a local variable of
 * GetStringFromUser, and does so before it quits; the caller reads that variable only once the
 * messenger says the window is gone.
 */
#include "QxInputStringWindow.h"

#include <cstdlib>
#include <cstring>

#include <Button.h>
#include <Message.h>
#include <OS.h>
#include <TextControl.h>
#include <View.h>

QxInputStringWindow::QxInputStringWindow(BPoint where, const char* label, const char* initial,
                                         char** result)
    : BWindow(BRect(where.x, where.y, where.x + 260, where.y + 74), label ? label : "",
              B_MODAL_WINDOW, B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE),
      m_result(result)
{
    BView* root = new BView(Bounds(), "rootview", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
    root->SetViewColor(220, 220, 220);
    AddChild(root);
    m_text = new BTextControl(BRect(15, 10, 250, 32), "text", label, initial ? initial : "",
                              new BMessage(QX_INPUT_APPLY));
    m_text->SetDivider(be_plain_font->StringWidth(label ? label : "") + 8);
    root->AddChild(m_text);
    root->AddChild(
        new BButton(BRect(15, 44, 75, 64), "cancel", "Cancel", new BMessage(QX_INPUT_CANCEL)));
    BButton* apply =
        new BButton(BRect(190, 44, 250, 64), "apply", "Apply", new BMessage(QX_INPUT_APPLY));
    root->AddChild(apply);
    SetDefaultButton(apply);
    m_text->MakeFocus(true);
}

void QxInputStringWindow::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case QX_INPUT_APPLY:
        // *m_result starts as a copy of initial, so the old string is freed first.
        free(*m_result);
        *m_result = strdup(m_text->Text() ? m_text->Text() : "");
        m_answered = true;
        Quit();
        break;
    case QX_INPUT_CANCEL:
        free(*m_result);
        *m_result = nullptr;
        m_answered = true;
        Quit();
        break;
    default:
        BWindow::MessageReceived(message);
        break;
    }
}

bool QxInputStringWindow::QuitRequested()
{
    // Apply and Cancel call Quit() directly, which skips this hook; it serves closing requested by
    // other means.
    if (!m_answered) {
        free(*m_result);
        *m_result = nullptr;
    }
    return true;
}

char* GetStringFromUser(BPoint where, const char* label, const char* initial, BWindow* parent)
{
    char* result = strdup(initial ? initial : "");
    QxInputStringWindow* window = new QxInputStringWindow(where, label, initial, &result);
    // Taken before Show(), since the window deletes itself when answered and its pointer is then
    // unusable.
    BMessenger messenger(window);
    window->Show();
    bool parentThread = parent && parent->Thread() == find_thread(nullptr);
    while (messenger.IsValid()) {
        if (parentThread)
            parent->UpdateIfNeeded();
        snooze(10000);
    }
    return result;
}
