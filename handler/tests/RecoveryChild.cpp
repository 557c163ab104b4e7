// Not a test by itself: the process the recovery test kills. It makes 20
// strokes on a document with a recovery writer (the 20th sets off a
// background write), says "written" once the write is done, makes five
// more strokes that no write will hold, says "unsaved" and waits to be
// killed. Its state folder is the first argument.
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

#include <Bitmap.h>

#include "DocumentTestSupport.h"
#include "RecoveryTestSupport.h"
#include "document/RecoveryWriter.h"
#include "document/TovoDocument.h"

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    use_temporary_settings();
    setenv("XDG_STATE_HOME", argv[1], 1);
    StandInHandler* handler = new StandInHandler(TOVO_APP_FOLDER, false);
    TovoDocument* document = new TovoDocument(handler, nullptr);
    BBitmap* picture = make_picture(300, 200);
    document->SetBitmap(picture, new BBitmap(picture));
    document->StartRecovery(nullptr);
    RecoveryWriter* writer = document->Recovery();
    if (writer == nullptr)
        return 3;
    // Only the strokes set off a write here, never the clock.
    writer->SetInterval(3600 * 1000000LL);
    for (int32 i = 0; i < 20; i++)
        numbered_stroke(document, i);
    if (!writer->WaitForWrites(1, 60 * 1000000LL))
        return 4;
    std::printf("written\n");
    std::fflush(stdout);
    for (int32 i = 20; i < 25; i++)
        numbered_stroke(document, i);
    std::printf("unsaved\n");
    std::fflush(stdout);
    for (;;)
        pause();
}
