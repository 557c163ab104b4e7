/*
 * Supplies what the document tests share: temporary settings folders, a handler with optional
 * tools, a gridded test picture and a lookup of a document's tools by name. The handler takes its
 * refs from a store kept per thread, owns the tool add-ons it creates and is ended through its
 * looper's Quit, not by delete.
 */
#include "DocumentTestSupport.h"

#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <string>

#include <Bitmap.h>
#include <Entry.h>
#include <QxAddOnHandler.h>
#include <QxAddOnInfo.h>
#include <TemporaryFolder.h>
#include <Transformer.h>

#include "document/TovoDocument.h"

void use_temporary_settings()
{
    // One for the whole process, removed when it exits.
    static TemporaryFolder folder("tovo-document-settings");
    setenv("XDG_CONFIG_HOME", folder.Path().c_str(), 1);
    // Recovery files too stay out of the user's folders.
    setenv("XDG_STATE_HOME", folder.Path().c_str(), 1);
}

// A reference that outlives the handler's construction (which copies it).
static entry_ref* ref_of(const char* path)
{
    // A deque leaves its elements in place as it grows at the end, so the pointers handed out for
    // one constructor call stay valid together.
    static thread_local std::deque<entry_ref> refs;
    refs.emplace_back();
    get_ref_for_path(path, &refs.back());
    return &refs.back();
}

StandInHandler::StandInHandler(const char* applicationFolder, bool withTools)
    : QxDocumentHandler("application/x-vnd.tovo-document-test", ref_of(TOVO_HANDLER_FILE),
                        ref_of(applicationFolder)),
      m_distances(201)
{
    if (withTools) {
        m_tools = new QxAddOnHandler(ref_of(TOVO_ADDONS_FOLDER), nullptr, 0, nullptr);
    }
}

StandInHandler::~StandInHandler()
{
    delete m_tools;
}

void quit_handler(StandInHandler* handler)
{
    // Quit needs the looper locked and deletes the object, so the pointer is dead afterwards.
    if (handler->Lock())
        handler->Quit();
}

BBitmap* make_picture(int32 width, int32 height)
{
    BBitmap* bitmap = new BBitmap(BRect(0, 0, width - 1, height - 1), B_RGB32);
    for (int32 y = 0; y < height; y++) {
        uint32* row = (uint32*)((uint8*)bitmap->Bits() + (size_t)y * bitmap->BytesPerRow());
        for (int32 x = 0; x < width; x++) {
            // In a 64 x 64 picture, x = y = 17 is off the grid: 17 * 255 / 64 = 67 (0x43) for red
            // and green, so 0xFF434380.
            bool line = x % 16 == 0 || y % 16 == 0;
            row[x] = line ? 0xFF000000u
                          : 0xFF000000u | (uint32)(x * 255 / width) << 16 |
                                (uint32)(y * 255 / height) << 8 | 0x80u;
        }
    }
    return bitmap;
}

Transformer* tool_named(TovoDocument* document, const char* name)
{
    for (int32 i = 0; i < document->CountTransformers(); i++) {
        Transformer* tool = document->TransformerAt(i);
        if (std::strcmp(tool->GetInfo()->GetString("Name", ""), name) == 0)
            return tool;
    }
    return nullptr;
}
