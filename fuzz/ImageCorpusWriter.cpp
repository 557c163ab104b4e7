// Writes the seed corpus of ImageTranslationFuzzer into the folder given:
// a small picture in every format the roster writes, each also cut short,
// a TGA with alpha made by hand (a format only read), and the picture in the
// bitmap interchange format, whole and with its rows cut short. The folder's
// other files stay: the GIFs are made by hand.

#include <cstdio>
#include <string>
#include <vector>

#include <Bitmap.h>
#include <BitmapStream.h>
#include <GeneratedFiles.h>
#include <MallocIO.h>
#include <TranslatorRoster.h>

namespace {

// Whole and cut to two thirds.
bool write_both(const std::string& folder, const std::string& name, const void* data, size_t size)
{
    return write_generated_file(folder + "/" + name, data, size) &&
           write_generated_file(folder + "/" + name + "-cut", data, size * 2 / 3);
}

BBitmap* picture(color_space space)
{
    BBitmap* bitmap = new BBitmap(BRect(0, 0, 12, 6), space);
    uint32* pixel = static_cast<uint32*>(bitmap->Bits());
    for (int32 i = 0; i < 13 * 7; i++)
        pixel[i] = (space == B_RGBA32 ? uint32(i * 37 % 256) << 24 : 0xff000000u) |
                   uint32(i * 2654435761u >> 8 & 0xffffff);
    return bitmap;
}

// A 2 x 1 TGA of 32-bit pixels (blue, green, red, alpha), top row first.
std::vector<uint8> tga_with_alpha()
{
    std::vector<uint8> bytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 32, 0x28};
    const uint8 pixels[] = {0x10, 0x20, 0x30, 0x80, 0xff, 0x00, 0x40, 0xff};
    bytes.insert(bytes.end(), pixels, pixels + sizeof(pixels));
    bytes.insert(bytes.end(), 8, 0);
    const char signature[] = "TRUEVISION-XFILE.";
    bytes.insert(bytes.end(), signature, signature + sizeof(signature));
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    std::string folder = argv[1];
    BTranslatorRoster* roster = BTranslatorRoster::Default();
    translator_id* translators = nullptr;
    int32 count = 0;
    if (roster->GetAllTranslators(&translators, &count) != B_OK)
        return 1;
    bool ok = true;
    for (int32 i = 0; i < count; i++) {
        const translation_format* outputs = nullptr;
        int32 outputCount = 0;
        if (roster->GetOutputFormats(translators[i], &outputs, &outputCount) != B_OK)
            continue;
        for (int32 j = 0; j < outputCount; j++) {
            if (outputs[j].type == B_TRANSLATOR_BITMAP)
                continue;
            std::vector<uint8> opaque;
            for (color_space space : {B_RGB32, B_RGBA32}) {
                BBitmapStream stream(picture(space));
                BMallocIO file;
                if (roster->Translate(&stream, nullptr, nullptr, &file, outputs[j].type) != B_OK)
                    continue; // icons of this size, say
                const uint8* bytes = static_cast<const uint8*>(file.Buffer());
                std::vector<uint8> written(bytes, bytes + file.BufferLength());
                if (space == B_RGBA32 && written == opaque)
                    continue; // the format keeps no alpha
                opaque = written;
                std::string name =
                    std::string(outputs[j].MIME).substr(6) + (space == B_RGBA32 ? "-alpha" : "");
                ok = ok && write_both(folder, name, written.data(), written.size());
            }
        }
    }
    delete[] translators;

    std::vector<uint8> tga = tga_with_alpha();
    ok = ok && write_both(folder, "tga-alpha", tga.data(), tga.size());

    BBitmapStream stream(picture(B_RGB32));
    std::vector<uint8> bits(size_t(stream.Size()));
    ok = ok && stream.ReadAt(0, bits.data(), bits.size()) == ssize_t(bits.size()) &&
         write_both(folder, "bits", bits.data(), bits.size());
    return ok ? 0 : 1;
}
