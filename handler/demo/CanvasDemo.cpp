// The editor window over a document of the built tool add-ons showing the
// default picture, served by the stand-in handler instead of a running
// application, for trying the canvas and the tool buttons by hand and for
// screenshots. With "--twirl" the picture starts twirled. Not a test: run it
// under a display.

#include <cstdio>
#include <cstring>

#include <Application.h>
#include <Entry.h>
#include <Locker.h>
#include <Matter.h>
#include <QxResourceOwner.h>

#include "Deformations.h"
#include "DocumentTestSupport.h"
#include "HandlerResources.h"
#include "TovoHandlerGlobals.h"
#include "document/TovoDocument.h"
#include "window/TovoEditorWindow.h"

namespace {

// The demo ends with its window.
class DemoWindow : public TovoEditorWindow
{
public:
    using TovoEditorWindow::TovoEditorWindow;

    bool QuitRequested() override
    {
        if (!TovoEditorWindow::QuitRequested())
            return false;
        be_app->PostMessage(B_QUIT_REQUESTED);
        return true;
    }
};

// Twirls the shown picture, as strokes of the Twirl tool would, and shows
// the result. Lock order: the document's, then the window's.
void twirl(TovoDocument* document, TovoEditorWindow* window)
{
    BAutolock lock(document->DocumentLock());
    Matter* matter = document->GetMatter();
    if (matter == nullptr)
        return;
    twirl_strokes(matter);
    matter->RenderRubber(matter->ImageBounds());
    if (window->Lock()) {
        window->InvalidateCanvas();
        window->Unlock();
    }
}

} // namespace

int main(int argc, char** argv)
{
    BApplication application("application/x-vnd.tovo-canvas-demo");
    use_temporary_settings();
    // The window is built from the handler's archive and icons.
    entry_ref handlerFile;
    if (get_ref_for_path(TOVO_HANDLER_FILE, &handlerFile) != B_OK) {
        std::fprintf(stderr, "cannot find %s\n", TOVO_HANDLER_FILE);
        return 1;
    }
    QxResourceOwner resources(&handlerFile);
    if (!load_handler_resources(&resources)) {
        std::fprintf(stderr, "cannot read the resources of %s\n", TOVO_HANDLER_FILE);
        return 1;
    }
    StandInHandler* handler = new StandInHandler(TOVO_APP_FOLDER, true);
    // No picture given: the window shows the application folder's default
    // picture. The window owns the document.
    TovoDocument* document = new TovoDocument(handler, nullptr);
    DemoWindow* window = new DemoWindow(texteditorwindowarchive, document, nullptr);
    if (argc > 1 && std::strcmp(argv[1], "--twirl") == 0)
        twirl(document, window);
    application.Run();
    quit_handler(handler);
    return 0;
}
