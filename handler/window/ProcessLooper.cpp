#include "window/ProcessLooper.h"

#include <algorithm>

#include <Application.h>
#include <Bitmap.h>
#include <Cursor.h>
#include <Entry.h>
#include <FullSizeRender.h>
#include <Locker.h>
#include <Matter.h>
#include <Path.h>

#include "HandlerAlerts.h"
#include "TovoDocumentHandler.h"
#include "conversion/ImageConversion.h"
#include "document/TovoDocument.h"
#include "window/TovoEditorWindow.h"

namespace {

const bigtime_t kPulseInterval = 500000;
// How long one attempt at a lock waits before the looper looks whether it
// is being stopped.
const bigtime_t kLockStep = 10000;

void fill_pixels(uint32* pixels, size_t count, uint32 pixel)
{
    if (pixels != nullptr)
        std::fill(pixels, pixels + count, pixel);
}

void fill_bitmap(BBitmap* bitmap, uint32 pixel)
{
    if (bitmap != nullptr)
        fill_pixels(static_cast<uint32*>(bitmap->Bits()), size_t(bitmap->BitsLength() / 4), pixel);
}

} // namespace

ProcessLooper::ProcessLooper(TovoEditorWindow* window)
    : BLooper("processlooper", B_NORMAL_PRIORITY, 100), m_window_messenger(window), m_window(window)
{
    Run();
    m_pulse_sem = create_sem(0, "processlooper pulse");
    m_pulse_thread = spawn_thread(pulse_entry, "processlooper pulse", B_LOW_PRIORITY, this);
    if (m_pulse_thread >= 0)
        resume_thread(m_pulse_thread);
    PostMessage(TOVO_PULSE);
}

ProcessLooper::~ProcessLooper()
{
    stop_pulse();
}

void ProcessLooper::Stop()
{
    m_stopping = true;
    stop_pulse();
    // Waits for the message being handled, which gives up its waits now.
    if (Lock())
        Quit();
}

void ProcessLooper::stop_pulse()
{
    if (m_pulse_sem >= 0) {
        delete_sem(m_pulse_sem);
        m_pulse_sem = -1;
    }
    if (m_pulse_thread >= 0) {
        status_t ignored;
        wait_for_thread(m_pulse_thread, &ignored);
        m_pulse_thread = -1;
    }
}

status_t ProcessLooper::pulse_entry(void* data)
{
    ProcessLooper* looper = static_cast<ProcessLooper*>(data);
    sem_id sem = looper->m_pulse_sem;
    BMessenger target(looper);
    // Deleting the semaphore ends the wait with B_BAD_SEM_ID.
    while (acquire_sem_etc(sem, 1, B_RELATIVE_TIMEOUT, kPulseInterval) == B_TIMED_OUT)
        target.SendMessage(TOVO_PULSE);
    return B_OK;
}

bool ProcessLooper::lock(BLocker* locker)
{
    while (!m_stopping) {
        if (locker->LockWithTimeout(kLockStep) == B_OK)
            return true;
    }
    return false;
}

bool ProcessLooper::lock_window()
{
    while (!m_stopping) {
        status_t status = m_window->LockWithTimeout(kLockStep);
        if (status == B_OK)
            return true;
        if (status != B_TIMED_OUT)
            return false;
    }
    return false;
}

void ProcessLooper::MessageReceived(BMessage* message)
{
    if (m_stopping || !m_window_messenger.IsValid()) {
        BLooper::MessageReceived(message);
        return;
    }
    switch (message->what) {
    case TOVO_IMPORT_FILE:
        import_file(message);
        break;
    case TOVO_NEW_FROM_FILE:
        if (QxDocumentHandler* handler = m_window->GetTovoDocument()->DocumentHandler())
            handler->PostMessage(message);
        break;
    case TOVO_SET_BITMAP:
        set_shown_bitmap(message);
        break;
    case TOVO_SET_COLOR:
        fill_with_color(message);
        break;
    case TOVO_UNDO:
    case TOVO_REDO:
        step_history(message->what == TOVO_REDO);
        break;
    case TOVO_EXPORT_FULL_SIZE:
        export_full_size(message);
        break;
    case TOVO_RESIZE_BRUSH:
        resize_brush(message);
        break;
    case TOVO_FREEZE_ALL:
    case TOVO_THAW_ALL:
    case TOVO_INVERT_FREEZE:
        change_freeze_mask(message->what);
        break;
    case TOVO_PULSE:
        watch_editor();
        break;
    default:
        BLooper::MessageReceived(message);
        break;
    }
}

void ProcessLooper::change_freeze_mask(uint32 what)
{
    TovoDocument* document = m_window->GetTovoDocument();
    if (!lock(document->DocumentLock()))
        return;
    Matter* matter = document->GetMatter();
    if (matter == nullptr || matter->InitStatus() != 0) {
        document->DocumentLock()->Unlock();
        return;
    }
    const char* name = what == TOVO_FREEZE_ALL ? "Freeze all"
                       : what == TOVO_THAW_ALL ? "Thaw all"
                                               : "Invert";
    document->UndoAction(name);
    if (what == TOVO_FREEZE_ALL)
        matter->FreezeAll();
    else if (what == TOVO_THAW_ALL)
        matter->ThawAll();
    else
        matter->InvertFreeze();
    document->EndUndoAction();
    if (lock_window()) {
        m_window->InvalidateCanvas();
        m_window->Unlock();
    }
    document->DocumentLock()->Unlock();
}

void ProcessLooper::resize_brush(BMessage* message)
{
    TovoDocument* document = m_window->GetTovoDocument();
    if (!lock(document->DocumentLock()))
        return;
    bool changed = m_window->ResizeBrush(message->GetFloat("factor", 1));
    document->DocumentLock()->Unlock();
    if (changed && lock_window()) {
        m_window->RefreshBrushOutline();
        m_window->Unlock();
    }
}

void ProcessLooper::import_file(BMessage* message)
{
    entry_ref ref;
    if (message->FindRef("refs", &ref) != B_OK)
        return;
    BBitmap* image = nullptr;
    if (ConvertFileToBBitmap(&ref, &image) != 0 || image == nullptr) {
        tovo_alert("", "Cannot convert the file to bitmap!", "OK", B_INFO_ALERT);
        return;
    }
    BBitmap* copy = new BBitmap(image);
    TovoDocument* document = m_window->GetTovoDocument();
    BLocker* documentLock = document->DocumentLock();
    // The document's lock first: no stroke may draw into the old image while
    // the canvas already shows the new one.
    if (!lock(documentLock)) {
        delete image;
        delete copy;
        return;
    }
    if (!lock_window()) {
        documentLock->Unlock();
        delete image;
        delete copy;
        return;
    }
    m_window->SetCanvasBitmap(image);
    m_window->InvalidateCanvas();
    m_window->SetOptimalWindowSize();
    m_window->FitLargePicture();
    m_window->Unlock();
    // A step of the history, which also makes the document dirty.
    document->UndoAction("Picture");
    document->SetBitmap(copy, image);
    BPath path(&ref);
    if (path.InitCheck() == B_OK)
        document->SetImagePath(path.Path());
    documentLock->Unlock();
    render_again();
}

void ProcessLooper::set_shown_bitmap(BMessage* message)
{
    BBitmap* bitmap = nullptr;
    if (message->FindPointer("bitmap", reinterpret_cast<void**>(&bitmap)) != B_OK ||
        bitmap == nullptr)
        return;
    TovoDocument* document = m_window->GetTovoDocument();
    if (!lock(document->DocumentLock())) {
        // The canvas still shows it; the window's end deletes it with the
        // canvas's other images.
        return;
    }
    // A step "Scale" of the history.
    document->SetBitmap(nullptr, bitmap);
    document->DocumentLock()->Unlock();
    render_again();
}

void ProcessLooper::fill_with_color(BMessage* message)
{
    int32 color = 0;
    if (message->FindInt32("color", &color) != B_OK)
        return;
    uint32 pixel = tovo_pixel_from_color_word(color);
    TovoDocument* document = m_window->GetTovoDocument();
    if (!lock(document->DocumentLock()))
        return;
    if (document->GetOriginalBitmap() == nullptr || document->GetWorkingBitmap() == nullptr) {
        document->DocumentLock()->Unlock();
        return;
    }
    // New images, so that the fill is a step of the history that keeps the
    // old ones.
    BBitmap* source = new BBitmap(document->GetOriginalBitmap());
    BBitmap* working = new BBitmap(document->GetWorkingBitmap());
    fill_bitmap(source, pixel);
    fill_bitmap(working, pixel);
    if (!lock_window()) {
        document->DocumentLock()->Unlock();
        delete source;
        delete working;
        return;
    }
    m_window->SetCanvasBitmap(working);
    m_window->Unlock();
    document->UndoAction("Fill");
    document->SetBitmap(source, working);
    // The picture is no longer its file's: the document carries it.
    document->PictureChangedInPlace();
    document->DocumentLock()->Unlock();
    render_again();
}

void ProcessLooper::export_full_size(BMessage* message)
{
    entry_ref directory;
    const char* name = nullptr;
    if (message->FindRef("directory", &directory) != B_OK ||
        message->FindString("name", &name) != B_OK)
        return;
    TovoDocument* document = m_window->GetTovoDocument();
    BCursor busy(B_CURSOR_ID_PROGRESS);
    be_app->SetCursor(&busy);
    // The document's lock is held only while the matter and the picture are
    // read; strokes may go on while the large picture renders. Only this
    // looper replaces the matter and the picture, so the pointers read here
    // stay good until RenderFullSize has the lock.
    BBitmap* picture = RenderFullSize(document->GetMatter(), document->GetOriginalBitmap(),
                                      document->DocumentLock());
    be_app->SetCursor(B_HAND_CURSOR);
    if (picture == nullptr) {
        tovo_alert("", "The picture could not be rendered at its full size.", "OK", B_INFO_ALERT);
        return;
    }
    if (ConvertBBitmapToFile(picture, &directory, name, uint32(message->GetInt32("type", 0))) != 0)
        tovo_alert("", "Error during translating the bitmap to image file!", "OK", B_INFO_ALERT);
    delete picture;
}

bool ProcessLooper::render_again()
{
    TovoDocument* document = m_window->GetTovoDocument();
    if (!lock(document->DocumentLock()))
        return false;
    if (!lock_window()) {
        document->DocumentLock()->Unlock();
        return false;
    }
    Matter* matter = document->GetMatter();
    if (matter != nullptr && matter->InitStatus() == 0) {
        BCursor busy(B_CURSOR_ID_PROGRESS);
        be_app->SetCursor(&busy);
        if (matter->LayerState() & MATTER_LAYER_RUBBER)
            matter->RenderRubber(matter->ImageBounds());
        else
            matter->RenderClay(matter->ImageBounds());
        be_app->SetCursor(B_HAND_CURSOR);
    }
    m_window->InvalidateCanvas();
    m_window->Unlock();
    document->DocumentLock()->Unlock();
    return true;
}

void ProcessLooper::step_history(bool redo)
{
    TovoDocument* document = m_window->GetTovoDocument();
    if (!lock(document->DocumentLock()))
        return;
    // The document renders the matter again, with the window locked as for
    // any re-render here, so that the window never draws a half-rendered
    // image; the canvas then shows it (a picture step brings back other
    // images).
    if (!lock_window()) {
        document->DocumentLock()->Unlock();
        return;
    }
    bool changed = redo ? document->RedoStep() : document->UndoStep();
    if (changed) {
        if (m_window->CanvasBitmap() != document->GetWorkingBitmap()) {
            m_window->SetCanvasBitmap(document->GetWorkingBitmap());
            m_window->SetOptimalWindowSize();
        }
        m_window->InvalidateCanvas();
    }
    m_window->Unlock();
    document->DocumentLock()->Unlock();
    // The light may have changed: the illumination editor shows the matter's.
    if (changed)
        m_window_messenger.SendMessage(TOVO_DOCUMENT_CHANGED);
}

void ProcessLooper::watch_editor()
{
    bool open = m_window->IsToolEditorOpen();
    if (!m_editor_seen_open) {
        m_editor_seen_open = open;
    } else if (!open) {
        m_editor_seen_open = false;
        m_window_messenger.SendMessage(TOVO_EDITOR_CLOSED);
    }
}
