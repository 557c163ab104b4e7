// Opens arbitrary bytes as a deformation document file: the framework reads
// the flattened message, the document takes its image path and decodes its
// rubber, clay, lighting, tool, brush and carried picture. The document is
// then given a small picture (the one it carries when it carries one; a
// stored rubber is re-sampled when its size differs), saved and opened
// again: the saved file must open with nothing left out, with the rubber it
// was saved with and exactly its clay.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <Bitmap.h>
#include <Entry.h>
#include <Matter.h>

#include "FuzzDocumentHandler.h"
#include "document/TovoDocument.h"

namespace {

FuzzDocumentHandler* s_handler = nullptr;
std::string s_path;
// The settings folder FuzzDocumentHandler made.
std::string s_settings;
entry_ref s_ref;

bool write_bytes(const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(s_path.c_str(), "wb");
    if (file == nullptr)
        return false;
    bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

BBitmap* picture(int32 width, int32 height)
{
    BBitmap* bitmap = new BBitmap(BRect(0, 0, width - 1, height - 1), B_RGB32);
    uint32* pixel = (uint32*)bitmap->Bits();
    for (int32 i = 0; i < width * height; i++)
        pixel[i] = 0xFF000000u | (uint32)(i * 2654435761u >> 8);
    return bitmap;
}

// Once per process; the replay driver has no LLVMFuzzerInitialize.
void set_up()
{
    if (s_handler != nullptr)
        return;
    s_handler = FuzzDocumentHandler::Make();
    const char* shared = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    s_path = std::string(shared) + "/tovo-document-fuzz-" + std::to_string(getpid()) + ".tovo";
    s_settings = std::getenv("XDG_CONFIG_HOME") != nullptr ? std::getenv("XDG_CONFIG_HOME") : "";
    std::atexit([] {
        std::filesystem::remove(s_path);
        if (s_settings.find("/tmp/tovo-fuzz-settings-") == 0)
            std::filesystem::remove_all(s_settings);
    });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The framework's alerts and the compression statistics go to standard
    // output.
    if (std::freopen("/dev/null", "w", stdout) == nullptr)
        return 0;
    set_up();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    set_up();
    if (s_handler == nullptr || !write_bytes(data, size) ||
        get_ref_for_path(s_path.c_str(), &s_ref) != B_OK)
        abort();

    TovoDocument document(s_handler, &s_ref);
    if (!document.IsRefValid()) {
        if (document.HasStoredRubber())
            abort();
        return 0;
    }
    // Odd inputs get a picture of another size than the stored rubber's.
    int32 width = 16, height = 12;
    if (size % 2 == 0 && document.HasStoredRubber() && document.StoredImageWidth() <= 40 &&
        document.StoredImageHeight() <= 40) {
        width = document.StoredImageWidth();
        height = document.StoredImageHeight();
    }
    BBitmap* source = picture(width, height);
    BBitmap* carried = document.TakeStoredPicture();
    if (carried != nullptr) {
        // Only a picture of the stored rubber's size is worked on as it is.
        if (carried->Bounds() == source->Bounds()) {
            delete source;
            source = carried;
        } else {
            delete carried;
        }
    }
    document.SetBitmap(source, new BBitmap(source));
    Matter* matter = document.GetMatter();
    if (matter == nullptr || matter->InitStatus() != 0 || document.HasStoredRubber())
        abort();

    if (document.Save(nullptr) != 0)
        abort();
    TovoDocument again(s_handler, &s_ref);
    if (!again.IsRefValid() || !again.HasStoredRubber() || again.StoredImageWidth() != width ||
        again.StoredImageHeight() != height ||
        again.StoredRubberWidth() != matter->RubberIntegerWidth() ||
        !again.TakeLoadProblems().empty())
        abort();
    // What the document saved of its own it reads back whole.
    BBitmap* reread = picture(width, height);
    again.SetBitmap(reread, new BBitmap(reread));
    Matter* matterAgain = again.GetMatter();
    size_t points = (size_t)matter->ClayIntegerWidth() * matter->ClayIntegerHeight();
    if (matterAgain == nullptr || matterAgain->InitStatus() != 0 ||
        std::memcmp(matterAgain->GetClay(), matter->GetClay(), points * sizeof(float)) != 0 ||
        matterAgain->LayerState() != matter->LayerState() || !again.TakeLoadProblems().empty())
        abort();
    const char* path = document.ImagePath().Path();
    const char* reopened = again.ImagePath().Path();
    if ((path == nullptr) != (reopened == nullptr))
        abort();
    return 0;
}
