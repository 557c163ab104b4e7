/*
 * Makes repeatable undoable strokes on a document and checks that one message contains another's
 * fields.
 */
#include "RecoveryTestSupport.h"

#include <string>

#include <Message.h>
#include <MessageFieldCopy.h>

#include "Deformations.h"
#include "document/TovoDocument.h"

void numbered_stroke(TovoDocument* document, int32 index)
{
    // Index 8 gives x = 20 + 296 % 260 = 56 and y = 20 + 424 % 160 = 124.
    const float x = float(20 + (index * 37) % 260);
    const float y = float(20 + (index * 53) % 160);
    document->UndoAction(("stroke " + std::to_string(index)).c_str());
    rubber_stroke(document->GetMatter(), RubberStroke::twirl, x, y, x + 30, y + 15,
                  index % 2 == 0 ? 0.4f : -0.3f);
    document->EndUndoAction();
}

bool holds_every_field_of(const BMessage& actual, const BMessage& expected)
{
    return fields_are_contained(expected, actual);
}
