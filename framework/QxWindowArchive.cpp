/*
 * Fits the frames in a window archive to the current plain font before a window is built from it.
 * RescaleArchive chooses the factor, and rescale_frames applies it to the window's frame and to
 * the nested views. The resource constructor passes its archive through both before delegating to
 * the constructor that takes an archive.
 */
#include <memory>
#include <string>

#include <Application.h>
#include <Font.h>
#include <Message.h>

#include "QxApplication.h"
#include "QxResourceOwner.h"
#include "QxWindow.h"

// The height of the plain system font on the machine the archived layouts
// were drawn on, when an archive does not say.
static const float kDesignFontHeight = 11.9873046875f;

static void rescale_frames(BMessage* archive, float scale)
{
    BRect frame;
    if (archive->FindRect("_frame", &frame) == B_OK) {
        // The half cancels out in sizes: at scale 1.25, edges 10 and 50 become 13 and 63, so a
        // width of 40 becomes 50.
        frame.left = scale * frame.left + 0.5f;
        frame.top = scale * frame.top + 0.5f;
        frame.right = scale * frame.right + 0.5f;
        frame.bottom = scale * frame.bottom + 0.5f;
        archive->ReplaceRect("_frame", frame);
    }
    BMessage view;
    for (int32 index = 0; archive->FindMessage("_views", index, &view) == B_OK; index++) {
        rescale_frames(&view, scale);
        // FindMessage fills a copy, so the scaled view has to be written back.
        archive->ReplaceMessage("_views", index, &view);
    }
}

BMessage* QxWindow::RescaleArchive(BMessage* archive, float scale)
{
    if (!archive)
        return nullptr;
    if (scale < 0.001f) {
        font_height height;
        be_plain_font->GetHeight(&height);
        float designed = kDesignFontHeight;
        archive->FindFloat("designfsize", &designed);
        if (!(designed > 0))
            return archive;
        float ratio = (height.ascent + height.descent) / designed;
        if (ratio > 0.99f && ratio < 1.01f)
            return archive;
        // A font height of 15 against a design height of 12 gives ratio 1.25 and scale 1.2875.
        scale = ratio * 1.03f;
    }
    rescale_frames(archive, scale);
    return archive;
}

// The archive the resource constructor builds its window from.
static BMessage* archive_from_resource(QxResourceOwner* resources, const char* name)
{
    if (!resources)
        resources = dynamic_cast<QxApplication*>(be_app);
    BMessage* archive = resources ? resources->FindArchivedObject(name, 'ARCV') : new BMessage;
    QxWindow::RescaleArchive(archive, 0);
    if (!archive->HasString("_title"))
        archive->AddString("_title", name ? name : "");
    return archive;
}

// The temporary unique_ptr frees the archive once the delegated constructor has returned.
QxWindow::QxWindow(QxResourceOwner* resources, const char* resourceName, QxPreferenceOwner* owner,
                   const char* frameKey)
    : QxWindow(std::unique_ptr<BMessage>(archive_from_resource(resources, resourceName)).get(),
               owner, frameKey)
{
}
