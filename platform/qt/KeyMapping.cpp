/*
 * Translates keyboard and mouse values between Qt and the layer, as plain functions that share no
 * state. Modifiers have to be translated first for a key event, because key_bytes tests the
 * layer's bits and not Qt's. A key then gets two independent values: the bytes it types, which may
 * be none, and a key code that tells apart keys whose bytes are equal.
 */
#include "NativeWindow.h"

#include <InterfaceDefs.h>

namespace BPrivate {

// The Qt flags don't say which side a modifier key is on, so the left-hand bit is set along with
// the general one. The way back reads just the general bits.
uint32 qt_modifiers_to_layer(Qt::KeyboardModifiers modifiers)
{
    uint32 result = 0;
    if (modifiers & Qt::ShiftModifier)
        result |= B_SHIFT_KEY | B_LEFT_SHIFT_KEY;
    if (modifiers & Qt::ControlModifier)
        result |= B_CONTROL_KEY | B_LEFT_CONTROL_KEY;
    if (modifiers & Qt::AltModifier)
        result |= B_OPTION_KEY | B_LEFT_OPTION_KEY;
    if (modifiers & Qt::MetaModifier)
        result |= B_COMMAND_KEY | B_LEFT_COMMAND_KEY;
    return result;
}

Qt::KeyboardModifiers layer_modifiers_to_qt(uint32 modifiers)
{
    Qt::KeyboardModifiers result;
    if (modifiers & B_SHIFT_KEY)
        result |= Qt::ShiftModifier;
    if (modifiers & B_CONTROL_KEY)
        result |= Qt::ControlModifier;
    if (modifiers & B_OPTION_KEY)
        result |= Qt::AltModifier;
    if (modifiers & B_COMMAND_KEY)
        result |= Qt::MetaModifier;
    return result;
}

uint32 qt_buttons_to_layer(Qt::MouseButtons buttons)
{
    uint32 result = 0;
    if (buttons & Qt::LeftButton)
        result |= B_PRIMARY_MOUSE_BUTTON;
    if (buttons & Qt::RightButton)
        result |= B_SECONDARY_MOUSE_BUTTON;
    if (buttons & Qt::MiddleButton)
        result |= B_TERTIARY_MOUSE_BUTTON;
    return result;
}

// Gives a single button even when several bits are set: primary wins over secondary, and secondary
// over tertiary.
Qt::MouseButton layer_button_to_qt(uint32 button)
{
    if (button & B_PRIMARY_MOUSE_BUTTON)
        return Qt::LeftButton;
    if (button & B_SECONDARY_MOUSE_BUTTON)
        return Qt::RightButton;
    if (button & B_TERTIARY_MOUSE_BUTTON)
        return Qt::MiddleButton;
    return Qt::NoButton;
}

Qt::MouseButtons layer_buttons_to_qt(uint32 buttons)
{
    Qt::MouseButtons result;
    if (buttons & B_PRIMARY_MOUSE_BUTTON)
        result |= Qt::LeftButton;
    if (buttons & B_SECONDARY_MOUSE_BUTTON)
        result |= Qt::RightButton;
    if (buttons & B_TERTIARY_MOUSE_BUTTON)
        result |= Qt::MiddleButton;
    return result;
}

std::string key_bytes(int qtKey, const QString& text, uint32 modifiers)
{
    switch (qtKey) {
    case Qt::Key_Backspace:
        return std::string(1, char(B_BACKSPACE));
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return std::string(1, char(B_ENTER));
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return std::string(1, char(B_TAB));
    case Qt::Key_Escape:
        return std::string(1, char(B_ESCAPE));
    case Qt::Key_Left:
        return std::string(1, char(B_LEFT_ARROW));
    case Qt::Key_Right:
        return std::string(1, char(B_RIGHT_ARROW));
    case Qt::Key_Up:
        return std::string(1, char(B_UP_ARROW));
    case Qt::Key_Down:
        return std::string(1, char(B_DOWN_ARROW));
    case Qt::Key_Insert:
        return std::string(1, char(B_INSERT));
    case Qt::Key_Delete:
        return std::string(1, char(B_DELETE));
    case Qt::Key_Home:
        return std::string(1, char(B_HOME));
    case Qt::Key_End:
        return std::string(1, char(B_END));
    case Qt::Key_PageUp:
        return std::string(1, char(B_PAGE_UP));
    case Qt::Key_PageDown:
        return std::string(1, char(B_PAGE_DOWN));
    default:
        break;
    }
    // F1 to F12 give the same byte; a receiver tells them apart by the code from key_code.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return std::string(1, char(B_FUNCTION_KEY));
    // With Ctrl held Qt gives control characters; the layer's shortcuts and
    // text views want the key's own character.
    if ((modifiers & B_CONTROL_KEY) && qtKey >= Qt::Key_Space && qtKey <= Qt::Key_AsciiTilde) {
        // Qt's key values in this range equal the ASCII codes, with letters as capitals. Ctrl+A
        // therefore arrives as 'A' and becomes 'a' + 0 = 'a', while Ctrl+Shift+A stays 'A'. Digits
        // and punctuation pass through unchanged.
        char c = char(qtKey);
        if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
            c = (modifiers & B_SHIFT_KEY) ? char(qtKey) : char('a' + (qtKey - Qt::Key_A));
        return std::string(1, c);
    }
    // Text that starts with a control character counts as no text. The empty result makes
    // DeliverKey send no message.
    if (!text.isEmpty() && text[0].isPrint())
        return text.toUtf8().toStdString();
    return std::string();
}

int32 key_code(int qtKey, quint32 nativeScanCode)
{
    // Relies on both sets of constants being consecutive: F3 gives B_F1_KEY + 2.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return B_F1_KEY + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Escape:
        return 0x01;
    case Qt::Key_Backspace:
        return 0x1e;
    case Qt::Key_Insert:
        return 0x1f;
    case Qt::Key_Home:
        return 0x20;
    case Qt::Key_PageUp:
        return 0x21;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 0x26;
    case Qt::Key_Delete:
        return 0x34;
    case Qt::Key_End:
        return 0x35;
    case Qt::Key_PageDown:
        return 0x36;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 0x47;
    case Qt::Key_Up:
        return 0x57;
    case Qt::Key_Space:
        return 0x5e;
    case Qt::Key_Left:
        return 0x61;
    case Qt::Key_Down:
        return 0x62;
    case Qt::Key_Right:
        return 0x63;
    // Keys without a fixed code here keep the scan code the platform reported, so their values
    // depend on the platform.
    default:
        return int32(nativeScanCode);
    }
}

} // namespace BPrivate
