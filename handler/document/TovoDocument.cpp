#include "document/TovoDocument.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <Application.h>
#include <Bitmap.h>
#include <Cursor.h>
#include <DecayFunction.h>
#include <Entry.h>
#include <List.h>
#include <Locker.h>
#include <Matter.h>
#include <MatterDrawer.h>
#include <QxAddOnHandler.h>
#include <QxAddOnInfo.h>
#include <QxDocumentHandler.h>
#include <QxDocumentWindow.h>
#include <Transformer.h>
#include <TransformerCanvas.h>

#include "HandlerMessages.h"
#include "TovoHandlerServices.h"
#include "document/DocumentHistory.h"
#include "document/RecoveryFile.h"
#include "document/RecoveryWriter.h"
#include "document/RubberCompression.h"
#include "document/StoredRubber.h"

namespace {

const int32 kProfileLength = 201;

void show_busy_cursor()
{
    if (be_app == nullptr)
        return;
    BCursor busy(B_CURSOR_ID_PROGRESS);
    be_app->SetCursor(&busy);
}

void show_hand_cursor()
{
    if (be_app != nullptr)
        be_app->SetCursor(B_HAND_CURSOR);
}

TovoHandlerServices* services_of(QxDocumentHandler* handler)
{
    return dynamic_cast<TovoHandlerServices*>(handler);
}

int32 pixel_width(const BBitmap* bitmap)
{
    return bitmap->Bounds().IntegerWidth() + 1;
}

int32 pixel_height(const BBitmap* bitmap)
{
    return bitmap->Bounds().IntegerHeight() + 1;
}

// What a picture step keeps: the images, the matter made for them, the
// scale and the image path of the document at one time.
struct PictureState : public HistoryPicture
{
    std::shared_ptr<BBitmap> source;
    BBitmap* input = nullptr;
    BBitmap* working = nullptr;
    Matter* matter = nullptr;
    float scale = 100;
    BPath path;

    ~PictureState() override
    {
        delete matter;
        delete input;
        delete working;
    }
    size_t Bytes() const override
    {
        size_t bytes = sizeof(*this);
        for (const BBitmap* bitmap : {input, working})
            bytes += bitmap != nullptr ? size_t(bitmap->BitsLength()) : 0;
        // The source only when no other state shares it.
        if (source != nullptr && source.use_count() == 1)
            bytes += size_t(source->BitsLength());
        if (matter != nullptr && matter->InitStatus() == 0) {
            // The rubber and its buffer, the clay with its two coefficient
            // fields, the intermediate image: most of what a matter holds.
            bytes += size_t(matter->RubberIntegerWidth()) * matter->RubberIntegerHeight() *
                     sizeof(rubber_t) * 2;
            bytes += size_t(matter->ClayIntegerWidth()) * matter->ClayIntegerHeight() *
                     sizeof(float) * 3;
            bytes += size_t(matter->ImageIntegerWidth()) * matter->ImageIntegerHeight() * 4;
        }
        return bytes;
    }
};

} // namespace

TovoDocument::TovoDocument(QxDocumentHandler* handler, entry_ref* ref)
    : QxDocument(handler, ref), m_profile(new DecayFunction(kProfileLength)),
      m_lock(new BLocker("document_lock")), m_tools(new BList()), m_history(new DocumentHistory())
{
    TovoHandlerServices* services = services_of(handler);
    QxAddOnHandler* tools = services != nullptr ? services->GetTransformerHandler() : nullptr;
    if (tools != nullptr) {
        for (int32 i = 0; i < tools->CountAddOns(); i++) {
            QxAddOnInfo* record = tools->AddOnAt(i);
            QxAddOn* instance =
                record != nullptr ? tools->NewInstance(record->Name(), nullptr) : nullptr;
            Transformer* tool = dynamic_cast<Transformer*>(instance);
            if (tool == nullptr) {
                delete instance;
                continue;
            }
            tool->SetDecayFunction(m_profile);
            tool->SetDocumentLock(m_lock);
            m_tools->AddItem(tool);
        }
    }
    apply_history_limit();
    if (ref != nullptr)
        Load(ref);
    SetDefaultPreferences();
}

TovoDocument::~TovoDocument()
{
    // The writer reads the document until it has stopped.
    delete m_recovery;
    for (int32 i = 0; i < m_tools->CountItems(); i++) {
        // A change an editor window asked for may still wait for the lock.
        Transformer* tool = (Transformer*)m_tools->ItemAt(i);
        tool->SetDocumentLock(nullptr);
        delete tool;
    }
    delete m_tools;
    delete m_history;
    std::free(m_action_name);
    delete m_profile;
    delete m_matter;
    m_source_owner.reset();
    delete m_input_copy;
    delete m_working;
    delete[] m_stored_rubber;
    drop_stored_fields();
    delete m_lock;
}

BArchivable* TovoDocument::Instantiate(BMessage* archive)
{
    TovoDocument* document = new TovoDocument(nullptr, nullptr);
    document->UnArchive(archive);
    return document;
}

void TovoDocument::SetDefaultPreferences()
{
    // The frame of the editor window; the window reads the values in use.
    const BRect defaultFrame(20, 50, 500, 500);
    LockPreferences();
    BRect frame;
    if (PreferencesToSave()->FindRect("DocumentWindow", &frame) != B_OK)
        PreferencesToSave()->AddRect("DocumentWindow", defaultFrame);
    if (PreferencesToUse()->FindRect("DocumentWindow", &frame) != B_OK)
        PreferencesToUse()->AddRect("DocumentWindow", defaultFrame);
    UnlockPreferences();
}

QxPreferenceView* TovoDocument::GetPreferenceEditor(int32 /*index*/)
{
    return nullptr;
}

void TovoDocument::PreferenceChanged(const char* /*name*/) {}

int32 TovoDocument::UnArchive(BMessage* archive)
{
    BAutolock lock(m_lock);
    QxDocument::UnArchive(archive);
    if (archive == nullptr)
        return 0;
    const char* imageFile = nullptr;
    if (archive->FindString("imagefile", &imageFile) == B_OK) {
        m_image_path.SetTo(imageFile);
        relocate_image_path();
    } else {
        m_image_path.Unset();
    }
    unarchive_fields(archive);

    drop_stored_rubber();
    const void* data = nullptr;
    ssize_t size = 0;
    if (archive->FindData("matter", B_RAW_TYPE, &data, &size) != B_OK || size <= 0)
        return 0;
    rubber_t* rubber = nullptr;
    if (UnflattenRubber(data, (uint32)size, &rubber, nullptr, &m_stored_rubber_width,
                        &m_stored_rubber_height, &m_stored_image_width,
                        &m_stored_image_height) != 0) {
        std::printf("The stored rubber cannot be decoded; the document starts from the "
                    "identity.\n");
        m_load_problems.push_back("the deformation");
        return 0;
    }
    m_stored_rubber = rubber;
    m_stored_bytes.assign((const uint8*)data, (const uint8*)data + size);
    return 0;
}

// An image file that is gone but lay inside an installation folder "Tovo"
// is looked for at the same place inside this installation.
void TovoDocument::relocate_image_path()
{
    const char* path = m_image_path.Path();
    if (path == nullptr)
        return;
    BEntry entry(path);
    if (entry.Exists() && entry.IsFile())
        return;
    const char* inside = std::strstr(path, "/Tovo/");
    QxDocumentHandler* handler = DocumentHandler();
    if (inside == nullptr || handler == nullptr)
        return;
    BPath folder(handler->ApplicationFolder());
    if (folder.InitCheck() != B_OK || folder.Append(inside + std::strlen("/Tovo/")) != B_OK)
        return;
    m_image_path = folder;
}

int32 TovoDocument::Save(entry_ref* ref)
{
    BAutolock lock(m_lock);
    int32 result = QxDocument::Save(ref);
    if (result == 0) {
        m_history->MarkSaved();
        // Clean now: the recovery file goes.
        if (m_recovery != nullptr)
            m_recovery->Wake();
    }
    return result;
}

void TovoDocument::StartRecovery(std::unique_ptr<RecoveryFile> file)
{
    if (m_recovery != nullptr)
        return;
    if (file == nullptr)
        file = RecoveryFile::Create(RecoveryFile::Folder());
    if (file == nullptr) {
        std::printf("No recovery file can be kept for %s (%s).\n", Name(), std::strerror(errno));
        return;
    }
    m_recovery = new RecoveryWriter(this, std::move(file));
}

void TovoDocument::NoteChange()
{
    if (m_recovery != nullptr)
        m_recovery->Changed();
}

void TovoDocument::UndoAction(const char* name)
{
    BAutolock lock(m_lock);
    std::free(m_action_name);
    m_action_name = strdup(name != nullptr ? name : "");
}

bool TovoDocument::EndUndoAction()
{
    BAutolock lock(m_lock);
    forget_saved_when_dirty();
    apply_history_limit();
    bool recorded =
        m_history->Commit(m_matter, m_action_name != nullptr ? m_action_name : "Change");
    std::free(m_action_name);
    m_action_name = nullptr;
    update_dirty();
    if (recorded && m_recovery != nullptr)
        m_recovery->StepRecorded();
    return recorded;
}

void TovoDocument::Undo()
{
    UndoStep();
}

bool TovoDocument::UndoStep()
{
    return step_history(false);
}

bool TovoDocument::RedoStep()
{
    return step_history(true);
}

bool TovoDocument::step_history(bool redo)
{
    BAutolock lock(m_lock);
    forget_saved_when_dirty();
    auto swap = [this](HistoryPicture* picture) { return swap_picture(picture); };
    if (!(redo ? m_history->Redo(m_matter, swap) : m_history->Undo(m_matter, swap)))
        return false;
    render_after_history();
    update_dirty();
    NoteChange();
    return true;
}

Matter* TovoDocument::swap_picture(HistoryPicture* picture)
{
    PictureState* state = static_cast<PictureState*>(picture);
    if (m_matter != nullptr)
        m_matter->WaitForRenderingCompletes();
    std::swap(m_source_owner, state->source);
    m_source = m_source_owner.get();
    std::swap(m_input_copy, state->input);
    std::swap(m_working, state->working);
    std::swap(m_matter, state->matter);
    std::swap(m_scale_percent, state->scale);
    std::swap(m_image_path, state->path);
    for (int32 i = 0; i < m_tools->CountItems(); i++)
        ((Transformer*)m_tools->ItemAt(i))->SetMatter(m_matter);
    if (DocumentWindow() != nullptr)
        DocumentWindow()->PostMessage(TOVO_DOCUMENT_CHANGED);
    return m_matter;
}

static char* operation_label(const char* verb, const std::string& name)
{
    char* text = new char[128];
    std::snprintf(text, 128, "%s %s", verb, name.c_str());
    return text;
}

char* TovoDocument::LastUndoOperation()
{
    return m_history->CanUndo() ? operation_label("Undo", m_history->UndoName()) : nullptr;
}

char* TovoDocument::LastRedoOperation()
{
    return m_history->CanRedo() ? operation_label("Redo", m_history->RedoName()) : nullptr;
}

// The bound of the undo history is a setting of the handler, which its
// preferences page may change at any time.
void TovoDocument::apply_history_limit()
{
    QxDocumentHandler* handler = DocumentHandler();
    if (handler == nullptr)
        return;
    handler->LockPreferences();
    int32 megabytes = handler->PreferencesToUse()->GetInt32(
        TOVO_HISTORY_MEMORY_KEY, int32(TOVO_DEFAULT_HISTORY_BYTES >> 20));
    handler->UnlockPreferences();
    if (megabytes == m_limit_setting)
        return;
    m_limit_setting = megabytes;
    m_history->SetLimit(size_t(std::max(megabytes, int32(0))) << 20);
}

void TovoDocument::forget_saved_when_dirty()
{
    if (IsDirty() && m_history->AtSaved())
        m_history->ForgetSaved();
}

void TovoDocument::update_dirty()
{
    MakeDirty(!m_history->AtSaved());
    // Back at the saved state: the recovery file goes.
    if (!IsDirty() && m_recovery != nullptr)
        m_recovery->Wake();
}

// The output from the layers in use after a step was taken back or brought
// back: everything after a light or picture step, else what it changed.
void TovoDocument::render_after_history()
{
    if (m_matter == nullptr || m_matter->InitStatus() != 0)
        return;
    BRect rubber, clay;
    if (!m_history->LastChange(&rubber, &clay)) {
        m_matter->RenderAll();
        return;
    }
    // Only the rubber cells and the clay points the step put back changed:
    // their pixels (and, for the rubber, the neighbours the full-quality
    // renderer reads them for; for the clay, the band its shadow reaches)
    // are rendered again, in full quality.
    const bool fast = m_matter->SpeedFlag();
    m_matter->SetSpeedFlag(false);
    if (rubber.IsValid())
        m_matter->RenderRubber(rubber.InsetByCopy(-1, -1));
    if (clay.IsValid())
        m_matter->RenderClay(clay);
    m_matter->SetSpeedFlag(fast);
}

status_t TovoDocument::Archive(BMessage* archive, bool deep) const
{
    BAutolock lock(m_lock);
    status_t status = QxDocument::Archive(archive, deep);
    if (status != B_OK)
        return status;
    if (m_image_path.Path() != nullptr)
        archive->AddString("imagefile", m_image_path.Path());
    archive_fields(archive);
    if (m_matter != nullptr) {
        void* data = nullptr;
        uint32 size = 0;
        if (FlattenRubber(m_matter, &data, &size) == 0) {
            archive->AddData("matter", B_RAW_TYPE, data, size, true, 1);
            std::free(data);
        }
    } else if (!m_stored_bytes.empty()) {
        archive->AddData("matter", B_RAW_TYPE, m_stored_bytes.data(),
                         (ssize_t)m_stored_bytes.size(), true, 1);
    }
    return B_OK;
}

void TovoDocument::SetBitmap(BBitmap* source, BBitmap* working)
{
    BAutolock lock(m_lock);
    // The old matter may still be rendering into the old images.
    if (m_matter != nullptr)
        m_matter->WaitForRenderingCompletes();
    // A named change of the picture (UndoAction), or a new working scale (no
    // new source), is a step of the history that keeps the picture it
    // replaces, images and matter together.
    std::unique_ptr<PictureState> before;
    const bool scaling = m_action_name == nullptr && source == nullptr;
    if ((m_action_name != nullptr || scaling) && m_matter != nullptr &&
        m_matter->InitStatus() == 0 && m_working != nullptr && working != m_working &&
        working != nullptr) {
        before = std::make_unique<PictureState>();
        before->source = m_source_owner;
        before->input = m_input_copy;
        before->working = m_working;
        before->matter = m_matter;
        before->scale = m_scale_percent;
        before->path = m_image_path;
        m_input_copy = nullptr;
    }
    if (working != m_working && before == nullptr)
        delete m_working;
    m_working = working;
    delete m_input_copy;
    m_input_copy = nullptr;
    if (source != nullptr && source != m_source) {
        source_replaced(source);
        m_source_owner.reset(source);
        m_source = source;
    }
    if (m_working == nullptr) {
        delete m_matter;
        m_matter = nullptr;
    } else {
        m_input_copy = new BBitmap(m_working->Bounds(), m_working->ColorSpace());
        std::memcpy(m_input_copy->Bits(), m_working->Bits(),
                    (size_t)std::min(m_input_copy->BitsLength(), m_working->BitsLength()));

        float sourceWidth = m_source != nullptr ? m_source->Bounds().Width() : 0;
        m_scale_percent = sourceWidth > 0 ? 100 * m_working->Bounds().Width() / sourceWidth : 100;

        const int32 width = pixel_width(m_input_copy);
        const int32 height = pixel_height(m_input_copy);
        uint32* input = (uint32*)m_input_copy->Bits();
        uint32* output = (uint32*)m_working->Bits();
        if (m_matter != nullptr && m_matter->InitStatus() == 0) {
            Matter* matter = new Matter(m_matter, input, output, width, height);
            if (before == nullptr)
                delete m_matter;
            m_matter = matter;
        } else {
            TovoHandlerServices* services = services_of(DocumentHandler());
            delete m_matter;
            m_matter = new Matter(input, output, width, height, TOVO_RUBBER_BORDER,
                                  services != nullptr ? services->GetDistanceTable() : nullptr);
            // The picture always shows the rubber and the clay together.
            m_matter->SetLayerState(MATTER_LAYER_RUBBER | MATTER_LAYER_SHADOW |
                                    MATTER_LAYER_SURFACE);
            // A picture nobody embossed is shown, saved and exported as
            // it is.
            m_matter->SetFlatClayShaded(false);
        }
        m_matter->SetOutputDrawer(m_output_drawer);
        apply_stored_rubber_to_matter();
        apply_stored_fields();
        show_busy_cursor();
        m_matter->RenderAll();
        show_hand_cursor();
    }
    if (before != nullptr) {
        forget_saved_when_dirty();
        // A scale changes nothing the user would save: the document stays
        // as clean as it was.
        m_history->CommitPicture(std::move(before), m_matter, scaling ? "Scale" : m_action_name,
                                 scaling);
        std::free(m_action_name);
        m_action_name = nullptr;
        update_dirty();
    } else {
        m_history->Reset(m_matter, !IsDirty());
    }
    NoteChange();

    for (int32 i = 0; i < m_tools->CountItems(); i++)
        ((Transformer*)m_tools->ItemAt(i))->SetMatter(m_matter);
    if (DocumentWindow() != nullptr)
        DocumentWindow()->PostMessage(TOVO_DOCUMENT_CHANGED);
}

// The editor window makes the working image the stored image's size, so the
// shapes normally agree; when they do not (the image file changed), the
// stored field is re-sampled to the matter rather than dropped.
void TovoDocument::apply_stored_rubber_to_matter()
{
    if (m_stored_rubber == nullptr)
        return;
    int32 applied =
        apply_stored_rubber(m_matter, m_stored_rubber, m_stored_rubber_width,
                            m_stored_rubber_height, m_stored_image_width, m_stored_image_height);
    if (applied == 1) {
        std::printf("The stored rubber of a %" B_PRId32 " x %" B_PRId32
                    " image is re-sampled to %" B_PRId32 " x %" B_PRId32 ".\n",
                    m_stored_image_width, m_stored_image_height, m_matter->ImageIntegerWidth(),
                    m_matter->ImageIntegerHeight());
    } else if (applied < 0) {
        std::printf("The stored rubber cannot be applied to an unusable matter; it is "
                    "dropped.\n");
    }
    drop_stored_rubber();
}

void TovoDocument::DropStoredRubber()
{
    BAutolock lock(m_lock);
    drop_stored_rubber();
    // The clay was made for the same picture as the rubber.
    delete[] m_stored_clay;
    m_stored_clay = nullptr;
    m_stored_clay_bytes.clear();
}

void TovoDocument::drop_stored_rubber()
{
    delete[] m_stored_rubber;
    m_stored_rubber = nullptr;
    m_stored_rubber_width = m_stored_rubber_height = 0;
    m_stored_image_width = m_stored_image_height = 0;
    m_stored_bytes.clear();
}

void TovoDocument::SetActiveTransformer(Transformer* tool)
{
    m_active_tool = tool;
}

int32 TovoDocument::CountTransformers() const
{
    return m_tools->CountItems();
}

Transformer* TovoDocument::TransformerAt(int32 index) const
{
    return (Transformer*)m_tools->ItemAt(index);
}

void TovoDocument::SetOutputDrawer(MatterDrawer* drawer)
{
    BAutolock lock(m_lock);
    m_output_drawer = drawer;
    if (m_matter != nullptr)
        m_matter->SetOutputDrawer(drawer);
}

void TovoDocument::SetView(TransformerCanvas* view)
{
    m_view = view;
    for (int32 i = 0; i < m_tools->CountItems(); i++)
        ((Transformer*)m_tools->ItemAt(i))->SetView(view);
    // A view that shows the output (the canvas) draws it under its drawing
    // lock, which the renders then take too.
    SetOutputDrawer(dynamic_cast<MatterDrawer*>(view));
}

void TovoDocument::SetImagePath(const char* path)
{
    BAutolock lock(m_lock);
    if (path == nullptr)
        m_image_path.Unset();
    else
        m_image_path.SetTo(path);
}
