#pragma once

#include <QxAddOnEditorView.h>

class QxAddOn;
class QxBitmapView;
class QxDDString;
class QxDDTriangle;
class QxDDValueSlider;
class QxDirectShader;

// The panel the shape tools' editors share: one host view "qxbitmapview"
// over the editor holding a background, the tool's title on a shadowed
// plate, the form preview at (6, 32, 134, 160), the writing-mode preview at
// (154, 32, 218, 80), the slider "stamp spacing" (the spacing of a drag's
// stamps, in percent of the shape's size) under it, the settings triangle
// "menu" that opens the tool's parameter-set menu, and the "reporter" line
// that shows the value a drag changes.
//
// The editor owns the host view (a child view), which owns the drawers. Used
// with its window locked; the previews' drags run on the host's press
// threads and lock the window themselves.
class ShapeEditorView : public QxAddOnEditorView
{
public:
    // The previews are given to the host view; title is the tool's name.
    ShapeEditorView(BRect frame, const char* name, QxAddOn* tool, const char* title,
                    QxDirectShader* form, QxDirectShader* writingMode);
    ~ShapeEditorView() override;

    // 'Conf' opens the parameter-set menu at the triangle's top-left corner;
    // the spacing slider's message sets the tool's stamp spacing.
    void MessageReceived(BMessage* message) override;
    // Makes the editor the triangle's and the slider's target.
    void AttachedToWindow() override;
    // The previews commit their edits as they happen: nothing waits here.
    void ApplyChanges() override;

    QxBitmapView* HostView() const { return m_view; }
    QxDDTriangle* SettingsTriangle() const { return m_menu; }
    QxDDString* Reporter() const { return m_reporter; }

protected:
    // Invalidates the editor and the two previews, and shows the tool's
    // spacing on the slider.
    void InvalidateAll();

private:
    QxBitmapView* m_view;
    QxDirectShader* m_form;
    QxDirectShader* m_writing_mode;
    QxDDValueSlider* m_spacing;
    QxDDTriangle* m_menu;
    QxDDString* m_reporter;
};
