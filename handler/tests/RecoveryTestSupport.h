#pragma once

#include <SupportDefs.h>

class BMessage;
class TovoDocument;

// The index-th of a fixed series of twirl strokes on a document of at least
// 300 x 200, made as the canvas makes a press: one step of the history.
// The same index gives the same stroke in every process.
void numbered_stroke(TovoDocument* document, int32 index);

// Whether every field of expected is in actual with the same type and
// values (actual may hold more).
bool holds_every_field_of(const BMessage& actual, const BMessage& expected);
