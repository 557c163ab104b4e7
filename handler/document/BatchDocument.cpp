#include "document/BatchDocument.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include <Bitmap.h>
#include <Entry.h>
#include <FullSizeRender.h>
#include <IMP_Distances.h>
#include <Message.h>
#include <QxDocument.h>
#include <QxDocumentHandler.h>

#include "TovoHandlerServices.h"
#include "conversion/ImageConversion.h"
#include "conversion/ScaleBitmap.h"
#include "document/TovoDocument.h"

// What a document needs of its handler, without tools or a settings file
// (no signature), so that batch runs leave the user's settings alone.
class BatchHandler : public QxDocumentHandler, public TovoHandlerServices
{
public:
    explicit BatchHandler(entry_ref* applicationFolder)
        : QxDocumentHandler(nullptr, nullptr, applicationFolder), m_distances(201)
    {
    }

    QxAddOnHandler* GetTransformerHandler() override { return nullptr; }
    IMP_Distances* GetDistanceTable() override { return &m_distances; }

private:
    IMP_Distances m_distances;
};

namespace {

// Documents are small; anything larger is not one.
const std::streamoff kMaxDocumentBytes = std::streamoff(1) << 31;

} // namespace

BatchDocument::BatchDocument(const char* applicationFolder)
{
    entry_ref folder;
    get_ref_for_path(applicationFolder != nullptr ? applicationFolder : "/", &folder);
    m_handler = new BatchHandler(&folder);
}

BatchDocument::~BatchDocument()
{
    delete m_document;
    if (m_handler->Lock())
        m_handler->Quit();
}

int32 BatchDocument::Open(const char* path, std::string* error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        *error = errno == ENOENT ? "no such file" : std::strerror(errno);
        return -1;
    }
    file.seekg(0, std::ios::end);
    std::streamoff size = file.tellg();
    file.seekg(0, std::ios::beg);
    if (size <= 0 || size > kMaxDocumentBytes) {
        *error = "not a Tovo document";
        return -1;
    }
    std::vector<char> bytes((size_t)size);
    if (!file.read(bytes.data(), size)) {
        *error = "cannot be read";
        return -1;
    }
    BMessage message;
    if (message.Unflatten(bytes.data(), (ssize_t)bytes.size()) != B_OK ||
        message.what != QX_DOCUMENT_WHAT) {
        *error = "not a Tovo document, or damaged";
        return -1;
    }
    m_document = new TovoDocument(m_handler, nullptr);
    m_document->UnArchive(&message);
    return check_fields(error);
}

// The window opens a document with a part it cannot read without that part,
// after an alert; a batch run must not pass such a picture off as the
// document's result.
int32 BatchDocument::check_fields(std::string* error)
{
    std::string problems = m_document->TakeLoadProblems();
    if (problems.empty())
        return 0;
    *error = "damaged: " + problems + " cannot be read";
    return -1;
}

int32 BatchDocument::PrepareWithOwnPicture(std::string* error)
{
    // The picture carried inside the document is the one it was worked on,
    // as in the window; else its picture file.
    BBitmap* source = m_document->TakeStoredPicture();
    if (source == nullptr) {
        const BPath& imagePath = m_document->ImagePath();
        if (imagePath.InitCheck() != B_OK || imagePath.Path()[0] == '\0') {
            *error = "it names no picture";
            return -1;
        }
        std::string reason;
        if (read_image_file(imagePath.Path(), &source, &reason) != 0) {
            *error = std::string("its picture ") + imagePath.Path() + ": " + reason;
            return -1;
        }
    }
    source = as_rgb32(source);
    // The rubber was stored at the size the picture was worked on then; the
    // editor window scales even at the same size, and so does this.
    BBitmap* working = nullptr;
    if (m_document->HasStoredRubber())
        working = as_rgb32(ScaleBitmap(source, float(m_document->StoredImageWidth() - 1),
                                       float(m_document->StoredImageHeight() - 1), 1));
    if (working == nullptr)
        working = new BBitmap(source);
    m_document->SetBitmap(source, working);
    return check_fields(error) == 0 ? 0 : -2;
}

int32 BatchDocument::PrepareWithoutPicture(std::string* error)
{
    // The size the deformation was made at: the rubber's, else the clay's.
    int32 width = 64, height = 64;
    if (m_document->HasStoredRubber()) {
        width = m_document->StoredImageWidth();
        height = m_document->StoredImageHeight();
    } else if (m_document->StoredClayImageWidth() > 0) {
        width = m_document->StoredClayImageWidth();
        height = m_document->StoredClayImageHeight();
    }
    delete m_document->TakeStoredPicture();
    BBitmap* plain = new BBitmap(BRect(0, 0, width - 1, height - 1), B_RGB32);
    std::memset(plain->Bits(), 0xFF, (size_t)plain->BitsLength());
    m_document->SetBitmap(new BBitmap(plain), plain);
    return check_fields(error);
}

std::string BatchDocument::PicturePath() const
{
    const BPath& path = m_document->ImagePath();
    return path.InitCheck() == B_OK && path.Path() != nullptr ? path.Path() : std::string();
}

BBitmap* BatchDocument::SourcePicture() const
{
    return m_document != nullptr ? m_document->GetOriginalBitmap() : nullptr;
}

BBitmap* BatchDocument::RenderFullSize(const BBitmap* picture) const
{
    return ::RenderFullSize(m_document->GetMatter(), picture);
}
