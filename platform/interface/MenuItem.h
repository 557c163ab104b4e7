#pragma once

#include <Archivable.h>
#include <Invoker.h>
#include <Rect.h>

class BMenu;
class BMessage;

namespace BPrivate {
class MenuAccess;
}

// One entry of a menu: a label with a message, a shortcut (fired with Ctrl,
// see BWindow::AddShortcut), a mark, or a submenu it owns. Invoke() adds
// "when" (int64), "source" (pointer to the item) and "index" (int32, its
// place in its menu). An item without a target sends to the target of the
// item that holds its menu, or to the window of its menu bar.
//
// Items drawn by a subclass (DrawContent and GetContentSize overridden)
// draw into their menu as a view; the layer shows that picture in the native
// menu. Archives: "_label", "_msg", "_shortcut", "_mods", "_marked",
// "_disable", "_submenu".
class BMenuItem : public BArchivable, public BInvoker
{
public:
    BMenuItem(const char* label, BMessage* message, char shortcut = 0, uint32 modifiers = 0);
    explicit BMenuItem(BMenu* submenu, BMessage* message = nullptr);
    explicit BMenuItem(BMessage* archive);
    virtual ~BMenuItem();

    static BArchivable* Instantiate(BMessage* archive);
    virtual status_t Archive(BMessage* archive, bool deep = true) const;

    virtual void SetLabel(const char* label);
    const char* Label() const { return m_label; }
    virtual void SetEnabled(bool enabled);
    bool IsEnabled() const;
    virtual void SetMarked(bool marked);
    bool IsMarked() const { return m_marked; }
    virtual void SetTrigger(char trigger) { m_trigger = trigger; }
    char Trigger() const { return m_trigger; }
    virtual void SetShortcut(char shortcut, uint32 modifiers);
    char Shortcut(uint32* modifiers = nullptr) const;

    BMenu* Submenu() const { return m_submenu; }
    BMenu* Menu() const { return m_menu; }
    BRect Frame() const { return m_frame; }
    bool IsSelected() const { return m_selected; }

    virtual status_t Invoke(BMessage* message = nullptr);

    // Private to the layer: the item's place in its menu, for drawing.
    void SetFrameForDrawing(BRect frame) { m_frame = frame; }
    void SetSelectedForDrawing(bool selected) { m_selected = selected; }
    void DrawForMenu() { Draw(); }
    void DrawContentForMenu() { DrawContent(); }
    void ContentSize(float* width, float* height) { GetContentSize(width, height); }

protected:
    virtual void GetContentSize(float* width, float* height);
    virtual void TruncateLabel(float maxWidth, char* newLabel);
    virtual void DrawContent();
    virtual void Draw();
    virtual void Highlight(bool on);
    BPoint ContentLocation() const;

private:
    friend class BMenu;
    friend class BPrivate::MenuAccess;

    char* m_label = nullptr;
    BMenu* m_submenu = nullptr;
    BMenu* m_menu = nullptr;
    BRect m_frame;
    char m_shortcut = 0;
    uint32 m_modifiers = 0;
    char m_trigger = 0;
    bool m_marked = false;
    bool m_enabled = true;
    bool m_selected = false;
};

// A line between groups of items.
class BSeparatorItem : public BMenuItem
{
public:
    BSeparatorItem();
    explicit BSeparatorItem(BMessage* archive);
    virtual ~BSeparatorItem();

    static BArchivable* Instantiate(BMessage* archive);
    virtual status_t Archive(BMessage* archive, bool deep = true) const;
    virtual void SetEnabled(bool enabled);

protected:
    virtual void GetContentSize(float* width, float* height);
    virtual void Draw();
};
