#pragma once

#include <functional>
#include <string>
#include <vector>

#include <GraphicsDefs.h>
#include <InterfaceDefs.h>
#include <Point.h>
#include <Rect.h>

class BMessage;
class BWindow;

// Drives the interface from tests: sets the pointer state that GetMouse and
// modifiers() read, and sends input to a window through its native window's
// input path on the Qt thread, exactly as Qt's own events would. Every call
// returns once the Qt side has posted the resulting messages; WaitForWindow
// then waits until the window has dispatched them.
//
// The answer hooks stand in for the user: while one is set, each alert, pop-up
// menu or file panel still opens on the Qt thread, and the hook, called
// there, picks the answer. Pass nullptr to give the questions back to the
// user. Any thread may call these functions while the application runs.
class BTestInput
{
public:
    // Where the pointer is (screen coordinates), which buttons and modifier
    // keys are down.
    // pressure is a pen's (0..1); a mouse's is 1.
    static void SetPointer(BPoint screenWhere, uint32 buttons, uint32 modifiers = 0,
                           float pressure = 1);

    // where is in the window's coordinates; the pointer state follows.
    static status_t MouseDown(BWindow* window, BPoint where,
                              uint32 buttons = B_PRIMARY_MOUSE_BUTTON, uint32 modifiers = 0);
    static status_t MouseMoved(BWindow* window, BPoint where, uint32 buttons, uint32 modifiers = 0);
    static status_t MouseUp(BWindow* window, BPoint where, uint32 buttons = 0,
                            uint32 modifiers = 0);
    static status_t Wheel(BWindow* window, BPoint where, float deltaX, float deltaY,
                          uint32 modifiers = 0);
    // One key: a character ("a") or a key byte (B_ENTER, B_LEFT_ARROW...).
    static status_t KeyDown(BWindow* window, const char* bytes, uint32 modifiers = 0);
    // Presses and releases a key for each character of text.
    static status_t TypeText(BWindow* window, const char* text);
    // Files dropped from the desktop at where.
    static status_t DropFiles(BWindow* window, BPoint where, const std::vector<std::string>& paths);
    // A message dragged within the application: DragOver moves it over the
    // window (views get MouseMoved with it), DropMessage drops it there (the
    // view under where gets it, WasDropped() true).
    static status_t DragOver(BWindow* window, BPoint where, const BMessage& message);
    static status_t DropMessage(BWindow* window, BPoint where, const BMessage& message);
    // The window's close button.
    static status_t CloseWindow(BWindow* window);

    // Waits until the window has dispatched everything sent to it before,
    // and the messages it posted itself meanwhile, and its drawing has
    // reached the native window.
    static status_t WaitForWindow(BWindow* window);
    // The colour the native window shows at where (window coordinates).
    static status_t NativeColorAt(BWindow* window, BPoint where, rgb_color* color);
    // Whether the native window is shown.
    static bool NativeIsVisible(BWindow* window);

    // Pop-up menus driven as a user would, while one is open (no answer
    // hook set): WaitForMenu waits up to 30 s for a menu to open and gives
    // the labels of the innermost open menu's items ("" for separators);
    // false when none opened. MenuItemFrame gives an item's screen
    // rectangle in that menu. MenuMouse presses (B_MOUSE_DOWN), moves
    // (B_MOUSE_MOVED) or releases (B_MOUSE_UP) the pointer at a screen point
    // with buttons held after the event: the menu, or the item under the
    // point, gets it as from a real pointer, so a press outside the menu
    // closes it. MenuKey presses one key (B_DOWN_ARROW, B_ENTER, B_ESCAPE...)
    // in the menu. WaitForMenuClosed waits up to 30 s until no menu is open.
    static bool WaitForMenu(std::vector<std::string>* labels = nullptr);
    static bool IsMenuOpen();
    static bool WaitForMenuClosed();
    static status_t MenuItemFrame(const std::string& label, BRect* screenFrame);
    static status_t MenuMouse(uint32 what, BPoint screenWhere, uint32 buttons);
    static status_t MenuKey(const char* bytes);

    // Alerts: gets the alert's title, text and button labels; answers the
    // index of the button to press (-1: the escape button).
    using AlertAnswerer = std::function<int32(const std::string& title, const std::string& text,
                                              const std::vector<std::string>& buttons)>;
    static void AnswerAlerts(AlertAnswerer answerer);

    // Pop-up menus: gets the labels of every item that can be picked, in
    // menu order, submenu items as "Submenu/Item"; answers an index into
    // that list, or -1 to close the menu without a choice.
    using MenuAnswerer = std::function<int32(const std::vector<std::string>& items)>;
    static void AnswerMenus(MenuAnswerer answerer);

    // File panels: gets what the panel asks; fills paths with the chosen
    // files (open) or with one path, folder and name (save); answers false
    // to cancel.
    struct FilePanelQuestion
    {
        bool save;
        std::string title;
        std::string directory;
        std::string saveText;
        bool allowMultiple;
        uint32 nodeFlavors;
    };
    using FilePanelAnswerer =
        std::function<bool(const FilePanelQuestion& question, std::vector<std::string>* paths)>;
    static void AnswerFilePanels(FilePanelAnswerer answerer);
    // Forgets the folder of the last choice made in a file panel, so that a
    // test's new panels start as in a fresh process.
    static void ForgetFilePanelChoices();
};
