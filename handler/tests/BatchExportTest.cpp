// tovo --export of a document saved by the application writes the pixels
// the application's own Export (at the picture's full size) writes for it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <Bitmap.h>
#include <Entry.h>
#include <Locker.h>
#include <Matter.h>
#include <Message.h>
#include <QxApplication.h>
#include <clay/Illumination.h>

#include "Deformations.h"
#include "EditorTestSupport.h"
#include "PictureFiles.h"
#include "TovoDocumentHandler.h"
#include "document/TovoDocument.h"
#include "window/TovoEditorWindow.h"

namespace fs = std::filesystem;

namespace {

using BatchExportTest = EditorApplicationTest;

TEST_F(BatchExportTest, ExportOfASavedDocumentIsTheApplicationsFullSizeExport)
{
    fs::create_directories(At("out"));
    const std::string saved = At("out/twirl.tovo");
    RunApplication([&](QxApplication* application) {
        TovoEditorWindow* window = WaitForEditorWindow("Untitled-1");
        ASSERT_NE(window, nullptr);
        TovoDocument* document = window->GetTovoDocument();
        // Worked on at half the picture's size, so that both re-sample.
        ASSERT_NE(WorkAtHalfSize(window), nullptr);
        {
            BAutolock lock(document->DocumentLock());
            // The window's light probe reads the layers under the window's
            // lock (document lock first, then the window's).
            ASSERT_TRUE(window->Lock());
            document->GetMatter()->EnableLayer(MATTER_LAYER_RUBBER);
            window->Unlock();
            twirl_strokes(document->GetMatter());
        }
        // And clay, with a light of its own.
        Stamp(document, 90, 70);
        Stamp(document, 200, 150);
        {
            BAutolock lock(document->DocumentLock());
            illumination_t light;
            material_t material;
            document->GetMatter()->Illumination(&light, &material);
            light.light_x = -0.6f;
            light.light_y = 0.3f;
            light.light_z = 0.74f;
            document->GetMatter()->SetIllumination(&light, &material, false);
        }
        std::ofstream(saved).close();
        entry_ref ref;
        ASSERT_EQ(get_ref_for_path(saved.c_str(), &ref), B_OK);
        ASSERT_EQ(document->Save(&ref), 0);
        {
            std::ifstream file(saved, std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(file)),
                              std::istreambuf_iterator<char>());
            BMessage message;
            ASSERT_EQ(message.Unflatten(bytes.data(), (ssize_t)bytes.size()), B_OK);
            EXPECT_TRUE(message.HasData("matter", B_RAW_TYPE));
            EXPECT_TRUE(message.HasData("clay", B_RAW_TYPE)) << "the stamps are in the file";
        }

        // The saved document reopened and exported by the application (a
        // copy, since the file itself is the open document's).
        fs::copy_file(saved, At("out/reopened.tovo"));
        entry_ref copy;
        ASSERT_EQ(get_ref_for_path(At("out/reopened.tovo").c_str(), &copy), B_OK);
        int32 opened = -1;
        RunInLooper([&] { opened = Handler(application)->Open(&copy); });
        ASSERT_EQ(opened, 0);
        TovoEditorWindow* reopened = WaitForEditorWindow("reopened.tovo");
        ASSERT_NE(reopened, nullptr);
        SyncProcessing(reopened);
        AnswerNextPanel({At("out/application")});
        reopened->PostMessage(TOVO_EXPORT);
        ASSERT_TRUE(wait_until([&] { return fs::exists(At("out/application.png")); }));
    });

    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" +
                                std::string(TOVO_EXECUTABLE) + "' --export '" + saved + "' '" +
                                At("out/batch.png") + "' >/dev/null";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    std::unique_ptr<BBitmap> application = read_picture(At("out/application.png"));
    std::unique_ptr<BBitmap> batch = read_picture(At("out/batch.png"));
    ASSERT_NE(application, nullptr);
    ASSERT_NE(batch, nullptr);
    ASSERT_EQ(batch->Bounds(), application->Bounds());
    EXPECT_EQ(batch->Bounds(), BRect(0, 0, 639, 479));
    int32 differing = differing_pixels(batch.get(), application.get());
    EXPECT_EQ(differing, 0);
}

} // namespace
