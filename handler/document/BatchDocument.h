#pragma once

#include <string>

#include <SupportDefs.h>

class BBitmap;
class Matter;
class TovoDocument;
class BatchHandler;

// A saved deformation document opened for batch work, without a window: the
// document's own code reads it (everything it stores comes along), and its
// matter is built as the editor window builds it, at the size the document
// was deformed at. The full-size renders are re-sampled from that matter.
//
// Threads: Open and the Prepare calls on one thread; once prepared,
// RenderFullSize may run on many threads at once (it only reads the
// document's matter).
class BatchDocument
{
public:
    // applicationFolder: where the document relocates image paths into.
    explicit BatchDocument(const char* applicationFolder);
    ~BatchDocument();

    // Reads the document file. 0, or -1 with *error a short phrase
    // ("not a Tovo document, or damaged").
    int32 Open(const char* path, std::string* error);

    // Gives the document its own picture, as the editor window does when it
    // reopens it. 0; -1 with *error naming the picture and why it cannot be
    // read; -2 with *error when a part of the document does not fit it.
    int32 PrepareWithOwnPicture(std::string* error);
    // Gives the document a plain picture of the size it was deformed at,
    // for applying its deformation to other pictures. 0, or -1 with *error
    // when a part of the document does not fit.
    int32 PrepareWithoutPicture(std::string* error);

    // The document's picture at its full size (after PrepareWithOwnPicture).
    BBitmap* SourcePicture() const;
    // The file the document's picture is read from; empty when it names
    // none.
    std::string PicturePath() const;
    // picture (any 32-bit bitmap) deformed by the document's rubber and
    // clay, re-sampled to its size and rendered in full quality: a new
    // B_RGB32 bitmap of picture's size, or null when memory ran out.
    BBitmap* RenderFullSize(const BBitmap* picture) const;

private:
    BatchDocument(const BatchDocument&) = delete;
    int32 check_fields(std::string* error);
    BatchDocument& operator=(const BatchDocument&) = delete;

    BatchHandler* m_handler;
    TovoDocument* m_document = nullptr;
};
