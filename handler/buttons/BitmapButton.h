#pragma once

#include <Control.h>

class BBitmap;

// A two-state button made of a picture: value 1 shows it in a green bevel,
// value 0 in a blue one. A click flips the value and invokes the message.
// The view colour is transparent, so only the picture is drawn.
//
// Ownership: the button keeps its own two images; the caller keeps the
// bitmap it gave (32-bit; any other kind shows as blank images).
class BitmapButton : public BControl
{
public:
    BitmapButton(BRect frame, const char* name, uint32 resizingMode, uint32 flags,
                 const BBitmap* bitmap, BMessage* message);
    ~BitmapButton() override;

    void Draw(BRect update) override;
    void MouseDown(BPoint where) override;
    void SetValue(int32 value) override;

    // The image shown for value 1 and for value 0.
    const BBitmap* OnImage() const { return m_on; }
    const BBitmap* OffImage() const { return m_off; }

private:
    BBitmap* m_on;
    BBitmap* m_off;
};
