// Writes the seed corpus of the document fuzzer: small document files with
// and without an image path and a rubber, a rubber of another size and one
// that does not decode. Usage: DocumentCorpusWriter <folder>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <Bitmap.h>
#include <Matter.h>
#include <Message.h>

#include "FuzzDocumentHandler.h"
#include "TovoDocument.h"

// Flattens the message into a buffer of exactly its flattened size and writes that as one file,
// replacing an older one of that name. The folder must exist already.
static bool write_message(const std::string& folder, const char* name, const BMessage& message)
{
    std::vector<char> bytes(static_cast<size_t>(message.FlattenedSize()));
    if (message.Flatten(bytes.data(), ssize_t(bytes.size())) != B_OK)
        return false;
    std::string path = folder + "/" + name;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first so that the file is closed even after a short write. Its result counts
    // too, because buffered bytes may fail only then.
    return std::fclose(file) == 0 && written;
}

static bool write_document(const std::string& folder, const char* name, TovoDocument& document)
{
    BMessage message('Doc!');
    document.Archive(&message, true);
    return write_message(folder, name, message);
}

// A BRect includes its right and bottom edges, so a width of 16 needs 0 to 15. The document gets
// two bitmaps, the second copied from the first.
static void set_picture(TovoDocument& document, int32 width, int32 height)
{
    BBitmap* source = new BBitmap(BRect(0, 0, width - 1, height - 1), B_RGB32);
    document.SetBitmap(source, new BBitmap(source));
}

// A swirl around the image's centre, fading out at its edges.
static void swirl(Matter* matter)
{
    // The size comes from the matter, so the document must have its picture before this is called.
    int32 width = matter->ImageIntegerWidth(), height = matter->ImageIntegerHeight();
    float cx = width / 2.0f, cy = height / 2.0f;
    rubber_t* cell = nullptr;
    int32 step = 0;
    matter->GetRubberPointerAndStep(matter->ImageBounds(), &cell, &step);
    // The inner loop moves the cell across one row; step then skips whatever lies between the
    // row's end and the next row.
    for (int32 y = 0; y < height; y++, cell += step) {
        for (int32 x = 0; x < width; x++, cell++) {
            float dx = x - cx, dy = y - cy;
            // The weight is 1 at the centre and 0 at the corner (0, 0). For 24 x 18 the centre is
            // (12, 9); at (12, 0) the weight is 1 - 81/225 = 0.64, so the cell becomes (15.456,
            // 0).
            float weight = 1 - (dx * dx + dy * dy) / (cx * cx + cy * cy);
            cell->x = cx + dx - 0.6f * weight * dy;
            cell->y = cy + dy + 0.6f * weight * dx;
        }
    }
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    std::string folder = argv[1];
    FuzzDocumentHandler* handler = FuzzDocumentHandler::Make();
    // Once this is false, the && below skips the remaining writes and the exit code becomes 1.
    bool ok = handler != nullptr;

    TovoDocument empty(handler, nullptr);
    ok = ok && write_document(folder, "empty", empty);

    TovoDocument withPath(handler, nullptr);
    withPath.SetImagePath("/old/place/Tovo/Transformations/Default Image");
    ok = ok && write_document(folder, "image-path", withPath);

    TovoDocument identity(handler, nullptr);
    set_picture(identity, 16, 12);
    ok = ok && write_document(folder, "identity", identity);

    TovoDocument swirled(handler, nullptr);
    set_picture(swirled, 24, 18);
    swirl(swirled.GetMatter());
    swirled.SetImagePath("/tmp/picture.png");
    ok = ok && write_document(folder, "swirled", swirled);

    TovoDocument other(handler, nullptr);
    set_picture(other, 9, 5);
    swirl(other.GetMatter());
    ok = ok && write_document(folder, "other-size", other);

    // A rubber whose records end after the first.
    BMessage broken('Doc!');
    // Starts from the document without a picture, then adds the rubber data and image path by
    // hand.
    empty.Archive(&broken, true);
    const uint8 header[] = {0x02, 0xBC, 0x02, 0x58, 0x01, 0x2C, 0x00, 0xC8, 0x00};
    broken.AddData("matter", B_RAW_TYPE, header, sizeof(header), true, 1);
    broken.AddString("imagefile", "/tmp/picture.png");
    ok = ok && write_message(folder, "undecodable", broken);

    if (handler != nullptr && handler->Lock())
        handler->Quit();
    const char* settings = std::getenv("XDG_CONFIG_HOME");
    // The folder is removed only if its path starts with this prefix, so a user's own settings
    // folder is left alone.
    if (handler != nullptr && settings != nullptr &&
        std::string(settings).find("/tmp/tovo-fuzz-settings-") == 0)
        std::filesystem::remove_all(settings);
    return ok ? 0 : 1;
}
