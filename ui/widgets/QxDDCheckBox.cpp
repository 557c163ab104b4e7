#include "widgets/QxDDCheckBox.h"

#include <algorithm>
#include <cmath>

#include <Bitmap.h>
#include <Font.h>

#include "host/QxBitmapView.h"

namespace {

// The box's bevel turns in: darker above and left, lighter below and right.
constexpr float kEdgeFactor = 1.8f;
const QxColor kInside = {255, 255, 255, 255};
const QxColor kMark = {0, 0, 0, 255};

int32 box_size(const BFont* font)
{
    font_height height;
    (font != nullptr ? font : be_plain_font)->GetHeight(&height);
    return std::max<int32>(7, (int32)ceilf(height.ascent + height.descent));
}

} // namespace

BBitmap* QxDDCheckBox::MakeBox(int32 look, int32 size, QxColor face)
{
    BBitmap* box = new BBitmap(BRect(0, 0, size - 1, size - 1), B_RGB32);
    float last = size - 1;
    QxColor dark = BevelColor(face, 1 / kEdgeFactor, 1);
    QxColor light = BevelColor(face, kEdgeFactor, 1);
    QxBitmapView::FillRectangle(box, box->Bounds(), kInside, B_OP_COPY);
    QxBitmapView::FillRectangle(box, BRect(0, 0, last, 0), dark, B_OP_COPY);
    QxBitmapView::FillRectangle(box, BRect(0, 0, 0, last), dark, B_OP_COPY);
    QxBitmapView::FillRectangle(box, BRect(0, last, last, last), light, B_OP_COPY);
    QxBitmapView::FillRectangle(box, BRect(last, 1, last, last), light, B_OP_COPY);
    if (look == 1) {
        // A tick of two strokes, doubled for weight.
        float s = size;
        for (float shift = 0; shift <= 1; shift++) {
            QxBitmapView::StrokeLine(box, s * 0.22f, s * 0.5f + shift, s * 0.42f, s * 0.72f + shift,
                                     kMark);
            QxBitmapView::StrokeLine(box, s * 0.42f, s * 0.72f + shift, s * 0.78f,
                                     s * 0.25f + shift, kMark);
        }
    } else if (look == 2) {
        float inset = floorf(size / 3.5f);
        QxBitmapView::FillRectangle(box, BRect(inset, inset, last - inset, last - inset),
                                    QxColor{110, 110, 110, 255}, B_OP_COPY);
    }
    return box;
}

QxDDCheckBox::QxDDCheckBox(BRect frame, const char* name, const char* label, bool value,
                           BMessage* message, QxColor color, const BFont* font)
    : QxDDButton(frame, name)
{
    int32 size = box_size(font);
    float frameHeight = floorf(frame.Height());
    BPoint boxPosition(2, floorf((frameHeight + 1 - size) / 2));
    BBitmap* measure = QxBitmapView::RenderString(label, nullptr, font, kMark);
    float labelHeight = measure != nullptr ? measure->Bounds().Height() : 0;
    delete measure;
    BPoint labelPosition(2 + size + 4, floorf((frameHeight - labelHeight) / 2));

    for (int32 look = 0; look < 3; look++) {
        BMessage stateMessage;
        if (message != nullptr) {
            stateMessage = *message;
            stateMessage.RemoveName("state");
            stateMessage.AddInt32("state", look);
        }
        AddState(label, kMark, font, labelPosition, message != nullptr ? &stateMessage : nullptr,
                 color, 0, kEdgeFactor, 1 / kEdgeFactor, MakeBox(look, size, color), boxPosition,
                 true);
    }
    SetBehaviour(QX_BUTTON_MULTI_STATE);
    SetState(value ? 1 : 0);
}
