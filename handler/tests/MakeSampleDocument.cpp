// Not a test: writes a sample picture and a twirled document over it, for
// trying the batch options by hand, the package test and the benchmark.
// Usage: make-sample-document DOCUMENT.tovo PICTURE.png [WIDTH HEIGHT]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include <Bitmap.h>
#include <Entry.h>
#include <Matter.h>
#include <TranslatorFormats.h>

#include "Deformations.h"
#include "DocumentTestSupport.h"
#include "conversion/ImageConversion.h"
#include "document/TovoDocument.h"

// Returns 2 for wrong arguments and 1 when the picture or document can't be written. The picture
// is written first, so it stays on disk even if saving the document fails.
int main(int argc, char** argv)
{
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: %s DOCUMENT.tovo PICTURE.png [WIDTH HEIGHT]\n", argv[0]);
        return 2;
    }
    const int32 width = argc == 5 ? std::atoi(argv[3]) : 640;
    const int32 height = argc == 5 ? std::atoi(argv[4]) : 480;
    // atoi gives 0 for text that is not a number, so such a size is refused here too.
    if (width < 300 || height < 200) {
        std::fprintf(stderr, "the picture must be at least 300 x 200\n");
        return 2;
    }
    use_temporary_settings();
    std::unique_ptr<BBitmap> picture(make_picture(width, height));
    std::string error;
    if (write_image_file(picture.get(), argv[2], B_PNG_FORMAT, -1, &error) != 0) {
        std::fprintf(stderr, "%s: %s\n", argv[2], error.c_str());
        return 1;
    }
    StandInHandler* handler = new StandInHandler(TOVO_APP_FOLDER, false);
    int status = 0;
    {
        // The inner block destroys the document before quit_handler ends the handler it was built
        // with.
        TovoDocument document(handler, nullptr);
        document.SetImagePath(argv[2]);
        // The unique_ptr keeps its own bitmap, so the document is handed two separate copies.
        BBitmap* source = new BBitmap(picture.get());
        document.SetBitmap(source, new BBitmap(source));
        document.GetMatter()->EnableLayer(MATTER_LAYER_RUBBER);
        twirl_strokes(document.GetMatter());
        // Creates the file, or empties an existing one, before Save gets its ref.
        std::ofstream(argv[1]).close();
        entry_ref ref;
        if (get_ref_for_path(argv[1], &ref) != B_OK || document.Save(&ref) != 0)
            status = 1;
    }
    quit_handler(handler);
    return status;
}
