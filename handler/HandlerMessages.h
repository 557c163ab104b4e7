#pragma once

#include <SupportDefs.h>

// Every message code of the document handler, by the one who receives it.
// The values are part of the handler's contract: archived windows (the
// editor window's menus, the background windows' buttons) store them, and
// tests and other modules send them. Never change a value; a new code must
// differ from every code here and from the framework's (QxApplication,
// QxDocumentWindow), unless it is meant to be the framework's, as the tool
// editor window's are (at the end).

// Commands the document handler serves besides the framework's.
enum
{
    // "width", "height", "color" (int32 each): a new document on an image of
    // one plain colour.
    TOVO_NEW_PLAIN_COLOR = 'NePC',
    // "refs": a new document on the image read from the first file.
    TOVO_NEW_FROM_FILE = 'NewF',
    // To itself at start: offer the documents of recovery files.
    TOVO_OFFER_RECOVERY = 'Rcvr',
    // Shows the Add-ons window of the tool add-ons (made once, then brought
    // to the front); Escape hides it again. "frame" (BRect, optional): the
    // asking editor window's, for the first placement.
    TOVO_SHOW_ADD_ONS = 'ShAO',
};

// Commands of the editor window besides the framework's document commands.
enum
{
    TOVO_FILE_MENU = 'File',
    TOVO_EDIT_MENU = 'Edit',
    // Undo and redo one step of the document's history (the Edit menu,
    // Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y); the window hands both to the
    // processing looper.
    TOVO_UNDO = 'TvUn',
    TOVO_REDO = 'TvRe',
    // Closes the window when its document is new and untouched (no file, no
    // step, clean): the empty start document beside recovered ones.
    TOVO_CLOSE_IF_UNTOUCHED = 'TvCU',
    TOVO_HELP = 'Help',
    // The Window and Help menu buttons.
    TOVO_WINDOW_MENU = 'Wndw',
    TOVO_HELP_MENU = 'HlpM',
    TOVO_OPEN_COLOR_WINDOW = 'OpCo',
    TOVO_PLAIN_COLOR = 'plaC',
    TOVO_DEFAULT_IMAGE = 'defI',
    TOVO_NEW_IMAGE = 'newI',
    TOVO_IMPORT = 'Impo',
    TOVO_EXPORT = 'Expo',
    // From the export panel: "directory", "name".
    TOVO_EXPORT_TO = 'TvSI',
    // The export panel's size choice: "working" (bool), the working image
    // instead of the picture's own size.
    TOVO_EXPORT_SIZE = '4siz',
    // A format chosen in the export panel's formats menu: "type".
    TOVO_EXPORT_FORMAT = '4mat',
    // To the processing looper: "refs", the image to put in the document.
    TOVO_IMPORT_FILE = 'TvOI',
    // From the colour window: "color", a colour word.
    TOVO_SET_COLOR = 'SeCo',
    // From the document after SetBitmap, and when an undo or redo brings
    // back another picture.
    TOVO_DOCUMENT_CHANGED = 'Dch!',
    // From the tool buttons: "index", "state", "clickpoint".
    TOVO_SELECT_TOOL = 'sel!',
    TOVO_SELECT_EDITOR = 'edi!',
    // From the processing looper: the tool editor has gone.
    TOVO_EDITOR_CLOSED = 'pro1',
    // The View menu: its button, and the view zoom around the canvas's
    // centre (the document is not touched).
    TOVO_VIEW_MENU = 'View',
    TOVO_ZOOM_IN = 'ZmIn',
    TOVO_ZOOM_OUT = 'ZmOu',
    TOVO_ZOOM_FIT = 'ZmFt',
    TOVO_ZOOM_ACTUAL = 'Zm11',
    // View menu switches of the canvas: the freeze mask's red, the mesh, and
    // the source picture in place of the result ("show", bool, for the
    // backslash key held and released; without it the switch flips).
    TOVO_SHOW_FREEZE = 'TvSF',
    TOVO_SHOW_MESH = 'TvSM',
    TOVO_SHOW_ORIGINAL = 'TvSO',
    // The Edit menu's "Use Pen Pressure": the tools follow a pen's pressure
    // or not (the handler's "PenPressure" setting).
    TOVO_PEN_PRESSURE = 'TvPP',
};

// To the editor window from its canvas after scaling: TOVO_SET_BITMAP with
// "bitmap" (a pointer to the new image, which the document is to take as its
// shown image), then TOVO_OPTIMAL_WINDOW_SIZE (fit the window to it). The
// window hands TOVO_SET_BITMAP to its processing looper.
enum : uint32
{
    TOVO_SET_BITMAP = 'SetB',
    TOVO_OPTIMAL_WINDOW_SIZE = 'OpWi',
};

// To the editor window from the tool button list: "index", the tool whose
// About box is wanted.
enum : uint32
{
    TOVO_TOOL_ABOUT = 'abot',
};

// Commands of the editor window's processing looper besides
// TOVO_IMPORT_FILE, TOVO_NEW_FROM_FILE (passed on to the document handler),
// TOVO_SET_BITMAP, TOVO_SET_COLOR, TOVO_UNDO and TOVO_REDO.
enum
{
    // Watch the tool editor; repeated about twice a second.
    TOVO_PULSE = 'puls',
    // Export at the picture's own size: "directory" (entry_ref), "name" (the
    // file's leaf name), "type" (the translator format).
    TOVO_EXPORT_FULL_SIZE = 'TvFx',
    // Shrink or grow the brush: "factor" (float), from the '[' and ']' keys.
    TOVO_RESIZE_BRUSH = 'TvBs',
    // The whole freeze mask: frozen, thawed, inverted (the Edit menu); each
    // a step of the history.
    TOVO_FREEZE_ALL = 'TvFA',
    TOVO_THAW_ALL = 'TvTA',
    TOVO_INVERT_FREEZE = 'TvFI',
};

// What a tool button hands to its target (the button list): a press on the
// label with the primary button, with another button, and on the editor knob.
enum : uint32
{
    TOVO_BUTTON_PRIMARY_CLICK = 'Tv1c',
    TOVO_BUTTON_SECONDARY_CLICK = 'Tv2c',
    TOVO_BUTTON_EDITOR_CLICK = 'TvE1',
};

// The brush editor's pop-up menus: a mode chosen ("kind"), and "New Brush"
// in the menu of stored brushes to save over.
enum : uint32
{
    TOVO_BRUSH_MODE = 'Mode',
    TOVO_NEW_BRUSH = 'NewG',
};

// The buttons of the auxiliary windows (New Image, colour background).
enum
{
    TOVO_AUXILIARY_OK = 'OK!!',
    TOVO_AUXILIARY_CANCEL = 'canc',
};

// The string editor's text field, and what Enter posts.
enum : uint32
{
    TOVO_STRING_MODIFIED = 'Modi',
};

// Commands a tool's editor view sends to the window that hosts it. The
// values are the framework's editor-window codes (QX_EDITOR_APPLY,
// QX_EDITOR_REVERT, QX_EDITOR_UPDATE), so that a view means the same to
// either window.
enum
{
    // Write the shown values into the tool, then close (close-after-apply).
    TOVO_EDITOR_APPLY = 'Appl',
    // Give the tool back the values it had when the window opened.
    TOVO_EDITOR_REVERT = 'Reve',
    // Show the tool's values again.
    TOVO_EDITOR_UPDATE = 'Up!d',
};
