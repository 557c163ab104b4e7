// The tool add-ons' editors in add-on editor windows and the add-ons window
// over the application folder's AddOns, for looking at them (under Xvfb for
// screenshots). Argument: another add-ons folder to list (optional).

#include <Application.h>
#include <Entry.h>
#include <QxAddOnEditorWindow.h>
#include <QxAddOnHandler.h>
#include <QxAddOnsWindow.h>

#include "ToolTestSupport.h"

int main(int argc, char** argv)
{
    BApplication application("application/x-vnd.tovo-shape-editors-demo");
    LoadedTool ellipsoidFile("Ellipsoid");
    LoadedTool scaleneFile("Scalene");
    std::unique_ptr<Transformer> ellipsoid = ellipsoidFile.Make();
    std::unique_ptr<Transformer> scalene = scaleneFile.Make();
    if (!ellipsoid || !scalene)
        return 1;
    ellipsoid->SetWindowFrame(BRect(20, 20, 264, 232));
    scalene->SetWindowFrame(BRect(300, 20, 544, 232));
    new QxAddOnEditorWindow(ellipsoid.get(), false);
    new QxAddOnEditorWindow(scalene.get(), false);

    entry_ref folder;
    get_ref_for_path(argc > 1 ? argv[1] : TOVO_ADDONS_DIR, &folder);
    QxAddOnHandler handler(&folder, nullptr, 0, nullptr);
    new QxAddOnsWindow(&handler, BRect(600, 40, 839, 339), nullptr, "Add-Ons", nullptr);
    application.Run();
    return 0;
}
