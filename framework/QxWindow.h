#pragma once

#include <vector>

#include <Messenger.h>
#include <Window.h>

class QxPreferenceOwner;
class QxResourceOwner;

// Kinds of framework window (QxFlags()).
#define QX_ADD_ONS_WINDOW_KIND 'Qxpw'
#define QX_PREFERENCES_WINDOW_KIND 'Qxow'

// The base of the framework's windows. It remembers its frame in a
// preference owner's to-save copy under a frame key (so the next window of
// that kind opens where this one was), registers with the running
// QxApplication, and quits its dependant windows when it quits.
//
// Every constructor starts the window's looper (the window stays hidden
// until Show()), so derived constructors lock the window while they build
// their views, and nothing should be sent to a window before its
// constructor has returned. The preference owner is borrowed and outlives
// the window.
class QxWindow : public BWindow
{
public:
    QxWindow(BRect frame, const char* title, window_type type, uint32 flags,
             QxPreferenceOwner* owner, const char* frameKey);
    QxWindow(BMessage* archive, QxPreferenceOwner* owner, const char* frameKey);
    // Built from the archived window of that name among the owner's 'ARCV'
    // resources (null: the application's), rescaled to the system font. A
    // missing resource gives a plain titled window named after it.
    QxWindow(QxResourceOwner* resources, const char* resourceName, QxPreferenceOwner* owner,
             const char* frameKey);
    ~QxWindow() override;

    // Quits the dependant windows first, stores the frame once more and
    // leaves the application's registry.
    void Quit() override;
    // Showing and hiding take the window's lock, so they never race with
    // the window's own thread drawing.
    void Show() override;
    void Hide() override;
    void FrameMoved(BPoint position) override;
    void FrameResized(float width, float height) override;

    // A window that quits with this one; called with this window locked. A
    // window that depends on this one in turn (a cycle) is quit once.
    void AddDependantWindow(BWindow* window);
    uint32 QxFlags() const { return m_kind; }
    QxPreferenceOwner* PreferenceOwner() const { return m_preference_owner; }
    const char* FrameKey() const { return m_frame_key; }

    // Scales every "_frame" of the archived window and its views, in place
    // (each coordinate becomes scale * value + 0.5). A scale below 0.001
    // picks the ratio of the plain system font's height to the one the
    // layout was designed with ("designfsize", by default 11.9873046875),
    // times 1.03, and leaves the archive alone when that ratio is within 1 %.
    static BMessage* RescaleArchive(BMessage* archive, float scale);

protected:
    void SetQxFlags(uint32 kind) { m_kind = kind; }

private:
    void init_qx_window(QxPreferenceOwner* owner, const char* frameKey);
    void store_frame();

    std::vector<BMessenger> m_dependants;
    uint32 m_kind = 0;
    QxPreferenceOwner* m_preference_owner = nullptr;
    char* m_frame_key = nullptr;
    // Set once Quit() has begun, so a cycle of dependants ends.
    bool m_quitting = false;
};
