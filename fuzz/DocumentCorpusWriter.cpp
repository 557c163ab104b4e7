// Writes the seed corpus of the document fuzzer: small document files with
// and without an image path and a rubber, a rubber of another size and one
// that does not decode, written as documents were before they held more
// than the rubber; then documents with the clay, the lighting, the tool, the
// brush and the picture inside, whole and with each of those damaged.
// Usage: DocumentCorpusWriter <folder>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <Bitmap.h>
#include <DecayFunction.h>
#include <Matter.h>
#include <Message.h>

#include "CorpusFile.h"
#include "FuzzDocumentHandler.h"
#include "document/TovoDocument.h"

// The fields a document holds beside the image path and the rubber.
static const char* const kAddedFields[] = {"clay", "lighting", "tool", "brush", "picture"};

// As a document was written before it held the added fields.
static bool write_document(const std::string& folder, const char* name, TovoDocument& document)
{
    BMessage message('Doc!');
    document.Archive(&message, true);
    for (const char* field : kAddedFields)
        message.RemoveName(field);
    return write_corpus_message(folder, name, message);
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

// The raw field name of message, changed by damage.
static void damage_bytes(BMessage* message, const char* name,
                         void (*damage)(std::vector<uint8>& bytes))
{
    const void* data = nullptr;
    ssize_t size = 0;
    message->FindData(name, B_RAW_TYPE, &data, &size);
    std::vector<uint8> bytes((const uint8*)data, (const uint8*)data + size);
    damage(bytes);
    message->RemoveName(name);
    message->AddData(name, B_RAW_TYPE, bytes.data(), (ssize_t)bytes.size(), true, 1);
}

// Everything a document holds now, and the same with one field damaged.
static bool write_full_documents(const std::string& folder, FuzzDocumentHandler* handler)
{
    TovoDocument full(handler, nullptr);
    set_picture(full, 16, 12);
    uint32* pixel = (uint32*)full.GetOriginalBitmap()->Bits();
    for (int32 i = 0; i < 16 * 12; i++)
        pixel[i] = 0xFF000000u | (uint32)(i * 2654435761u >> 8);
    Matter* matter = full.GetMatter();
    swirl(matter);
    float* clay = matter->GetClay();
    for (int32 j = 0; j < matter->ClayIntegerHeight(); j++)
        for (int32 i = 0; i < matter->ClayIntegerWidth(); i++)
            clay[j * matter->ClayIntegerWidth() + i] = (float)((i - 8) * (j - 6)) / 8.0f;
    illumination_t light = {0.3f, 0.5f, -0.8f, 1.2f, 1.0f, 0.8f, 0.4f, 0.4f, 0.5f, 0.7f, 0.3f};
    material_t material = {0.9f, 1.0f, 0.4f, 20};
    matter->SetIllumination(&light, &material, false);
    matter->SetLayerState(MATTER_LAYER_RUBBER | MATTER_LAYER_SURFACE);
    full.GetDecayFunction()->SetToSine();
    BMessage message('Doc!');
    full.Archive(&message, true);
    // The fuzz handler has no tools; a saved document names its tool.
    message.AddString("tool", "Scalene");
    bool ok = write_corpus_message(folder, "everything", message);

    BMessage clayDamaged(message);
    damage_bytes(&clayDamaged, "clay",
                 [](std::vector<uint8>& bytes) { bytes.resize(bytes.size() - 5); });
    ok = ok && write_corpus_message(folder, "clay-cut-short", clayDamaged);

    BMessage lightingDamaged(message);
    BMessage lighting;
    lightingDamaged.FindMessage("lighting", &lighting);
    lighting.RemoveName("hardness");
    lightingDamaged.ReplaceMessage("lighting", &lighting);
    ok = ok && write_corpus_message(folder, "lighting-without-a-key", lightingDamaged);

    BMessage pictureDamaged(message);
    damage_bytes(&pictureDamaged, "picture",
                 [](std::vector<uint8>& bytes) { bytes[bytes.size() / 2] ^= 0x5A; });
    ok = ok && write_corpus_message(folder, "picture-damaged", pictureDamaged);

    BMessage brushDamaged(message);
    BMessage brush;
    brushDamaged.FindMessage("brush", &brush);
    brush.ReplaceInt32("length", 7);
    brushDamaged.ReplaceMessage("brush", &brush);
    ok = ok && write_corpus_message(folder, "brush-of-another-length", brushDamaged);
    return ok;
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    std::string folder = argv[1];
    FuzzDocumentHandler* handler = FuzzDocumentHandler::Make();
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
    empty.Archive(&broken, true);
    for (const char* field : kAddedFields)
        broken.RemoveName(field);
    const uint8 header[] = {0x02, 0xBC, 0x02, 0x58, 0x01, 0x2C, 0x00, 0xC8, 0x00};
    broken.AddData("matter", B_RAW_TYPE, header, sizeof(header), true, 1);
    broken.AddString("imagefile", "/tmp/picture.png");
    ok = ok && write_corpus_message(folder, "undecodable", broken);

    ok = ok && write_full_documents(folder, handler);

    if (handler != nullptr && handler->Lock())
        handler->Quit();
    const char* settings = std::getenv("XDG_CONFIG_HOME");
    if (handler != nullptr && settings != nullptr &&
        std::string(settings).find("/tmp/tovo-fuzz-settings-") == 0)
        std::filesystem::remove_all(settings);
    return ok ? 0 : 1;
}
