/*
 * Builds a table of translators from the image formats the codec layer reports, and moves pictures
 * between image files and the 'bits' interchange format. The constructor fills the table once, and
 * the lookups by id, codec or type work on it from then on. Identify and translate both read the
 * source whole into memory and branch on whether it starts with the 'bits' magic: such data
 * becomes a bitmap that can be encoded, other data goes to the image decoder. Output begins only
 * after that decoding or encoding has succeeded.
 */
#include "TranslatorRoster.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <Bitmap.h>
#include <DataIO.h>
#include <Message.h>

#include "private/BitmapHeader.h"
#include "private/ImageCodecs.h"

namespace BPrivate {

// One image format with the strings and format lists handed to callers. The getters return
// pointers into them, so an entry must not change once the constructor has filled it.
struct RosterTranslator
{
    translator_id id = 0;
    ImageFormat format;
    std::string name;
    std::string info;
    // A readable format stands first in its own list, which Identify relies on when it takes
    // front(); 'bits' follows when the format is writable.
    std::vector<translation_format> inputs;
    std::vector<translation_format> outputs;
};

} // namespace BPrivate

using BPrivate::RosterTranslator;

namespace {

constexpr int32 kTranslatorVersion = 0x100; // 1.0.0
// Bigger inputs are refused rather than read into memory.
constexpr size_t kMaxSourceBytes = size_t(1) << 31;

// snprintf cuts a longer MIME type or name to 250 bytes plus the terminating zero, so both arrays
// hold valid strings.
translation_format make_format(uint32 type, const char* name, const char* mime, float quality,
                               float capability)
{
    translation_format format{};
    format.type = type;
    format.group = B_TRANSLATOR_BITMAP;
    format.quality = quality;
    format.capability = capability;
    snprintf(format.MIME, sizeof(format.MIME), "%s", mime);
    snprintf(format.name, sizeof(format.name), "%s", name);
    return format;
}

translation_format bits_format()
{
    return make_format(B_TRANSLATOR_BITMAP, "Bitmap interchange format", "image/x-be-bitmap", 0.4f,
                       0.6f);
}

// Reads everything from the source's position on.
status_t read_all(BPositionIO* source, std::vector<uint8>* data)
{
    data->clear();
    char chunk[65536];
    for (;;) {
        ssize_t bytes = source->Read(chunk, sizeof(chunk));
        if (bytes < 0)
            return status_t(bytes);
        // A short read is not the end; the loop goes on until Read returns 0.
        if (bytes == 0)
            return B_OK;
        // Checked before the chunk is added, so data does not grow past the limit; exactly 2 GiB
        // still passes.
        if (data->size() + size_t(bytes) > kMaxSourceBytes)
            return B_NO_MEMORY;
        data->insert(data->end(), chunk, chunk + bytes);
    }
}

// Comparing bytes works whatever the machine's byte order, because the stream is big-endian. Data
// shorter than the magic is left to the image decoder.
bool is_bitmap_stream(const std::vector<uint8>& data)
{
    return data.size() >= 4 && memcmp(data.data(), "bits", 4) == 0;
}

// A bitmap from interchange data; B_ILLEGAL_DATA when the header is not
// sound or the rows are short.
status_t bitmap_from_stream(const std::vector<uint8>& data, BBitmap** bitmap)
{
    *bitmap = nullptr;
    // Has to come first: read_bitmap_header needs all 32 bytes, and the subtraction below would
    // wrap on shorter data.
    if (data.size() < B_TRANSLATOR_BITMAP_HEADER_SIZE)
        return B_ILLEGAL_DATA;
    TranslatorBitmap header;
    if (BPrivate::read_bitmap_header(data.data(), &header) != B_OK)
        return B_ILLEGAL_DATA;
    // With a dataSize of 64, a stream of 91 bytes has only 59 left after the header and is
    // refused, while 96 are enough. Bytes after the rows are ignored.
    if (size_t(header.dataSize) > data.size() - B_TRANSLATOR_BITMAP_HEADER_SIZE)
        return B_ILLEGAL_DATA;
    status_t status;
    BBitmap* result = BPrivate::bitmap_for_header(header, &status);
    // Lack of memory is passed on as it is; every other reason counts as damaged data.
    if (result == nullptr)
        return status == B_NO_MEMORY ? B_NO_MEMORY : B_ILLEGAL_DATA;
    memcpy(result->Bits(), data.data() + B_TRANSLATOR_BITMAP_HEADER_SIZE, header.dataSize);
    *bitmap = result;
    return B_OK;
}

status_t write_bitmap(const BBitmap& bitmap, BPositionIO* destination)
{
    uint8 header[B_TRANSLATOR_BITMAP_HEADER_SIZE];
    BPrivate::write_bitmap_header(bitmap, header);
    status_t status = destination->WriteExactly(header, sizeof(header));
    if (status == B_OK)
        status = destination->WriteExactly(bitmap.Bits(), size_t(bitmap.BitsLength()));
    return status;
}

// format is passed apart from translator because for a 'bits' source it is the interchange format
// while the id is the writer's. A null info is allowed, and the caller then learns only the
// status.
void fill_info(translator_info* info, const RosterTranslator& translator,
               const translation_format& format)
{
    if (info == nullptr)
        return;
    *info = translator_info{};
    info->type = format.type;
    info->translator = translator.id;
    info->group = format.group;
    info->quality = format.quality;
    info->capability = format.capability;
    snprintf(info->name, sizeof(info->name), "%s", format.name);
    snprintf(info->MIME, sizeof(info->MIME), "%s", format.MIME);
}

} // namespace

// Makes one entry for each format, in the order of image_formats, which the searches then prefer.
// A format both read and written ends up with itself, then 'bits', in both lists; a read-only one
// has itself as input and 'bits' as output.
BTranslatorRoster::BTranslatorRoster() : m_translators(nullptr), m_count(0)
{
    std::vector<BPrivate::ImageFormat> formats = BPrivate::image_formats();
    m_translators = new RosterTranslator[formats.size()];
    for (const BPrivate::ImageFormat& format : formats) {
        // m_count is the index of the entry being filled and rises only at the end of the pass, so
        // the first entry gets id 1.
        RosterTranslator& translator = m_translators[m_count];
        translator.id = translator_id(m_count + 1);
        translator.format = format;
        translator.name = std::string(format.name) + "s";
        translator.info = std::string(format.readable && format.writable ? "Reads and writes "
                                      : format.readable                  ? "Reads "
                                                                         : "Writes ") +
                          format.name + "s through Qt's image plugins.";
        translation_format own =
            make_format(format.type, format.name, format.mime, format.quality, format.capability);
        if (format.readable) {
            translator.inputs.push_back(own);
            translator.outputs.push_back(bits_format());
        }
        if (format.writable) {
            translator.inputs.push_back(bits_format());
            translator.outputs.insert(translator.outputs.begin(), own);
        }
        m_count++;
    }
}

BTranslatorRoster::~BTranslatorRoster()
{
    delete[] m_translators;
}

BTranslatorRoster* BTranslatorRoster::Default()
{
    static BTranslatorRoster* s_default = new BTranslatorRoster();
    return s_default;
}

// Undoes the numbering of the constructor: with three translators, id 3 is index 2, while 0 and 4
// give null.
const RosterTranslator* BTranslatorRoster::find(translator_id translator) const
{
    if (translator < 1 || translator > translator_id(m_count))
        return nullptr;
    return &m_translators[translator - 1];
}

// At least one element is allocated, so an empty roster also gives an array to delete, with a
// count of 0.
status_t BTranslatorRoster::GetAllTranslators(translator_id** list, int32* count)
{
    if (list == nullptr || count == nullptr)
        return B_BAD_VALUE;
    *list = new translator_id[size_t(std::max(m_count, int32(1)))];
    for (int32 i = 0; i < m_count; i++)
        (*list)[i] = m_translators[i].id;
    *count = m_count;
    return B_OK;
}

status_t BTranslatorRoster::GetTranslatorInfo(translator_id translator, const char** name,
                                              const char** info, int32* version)
{
    const RosterTranslator* found = find(translator);
    if (found == nullptr)
        return B_NO_TRANSLATOR;
    if (name != nullptr)
        *name = found->name.c_str();
    if (info != nullptr)
        *info = found->info.c_str();
    if (version != nullptr)
        *version = kTranslatorVersion;
    return B_OK;
}

// An unknown id is reported before null pointers are. The list is not empty, since a readable
// format adds itself and a writable one adds 'bits'.
status_t BTranslatorRoster::GetInputFormats(translator_id translator,
                                            const translation_format** formats, int32* count)
{
    const RosterTranslator* found = find(translator);
    if (found == nullptr)
        return B_NO_TRANSLATOR;
    if (formats == nullptr || count == nullptr)
        return B_BAD_VALUE;
    *formats = found->inputs.data();
    *count = int32(found->inputs.size());
    return B_OK;
}

status_t BTranslatorRoster::GetOutputFormats(translator_id translator,
                                             const translation_format** formats, int32* count)
{
    const RosterTranslator* found = find(translator);
    if (found == nullptr)
        return B_NO_TRANSLATOR;
    if (formats == nullptr || count == nullptr)
        return B_BAD_VALUE;
    *formats = found->outputs.data();
    *count = int32(found->outputs.size());
    return B_OK;
}

// Maps the codec name decode_image reports back to its translator. Formats that can only be
// written are passed over.
const RosterTranslator* BTranslatorRoster::find_reader(const char* codec) const
{
    for (int32 i = 0; i < m_count; i++)
        if (m_translators[i].format.readable && m_translators[i].format.codec == codec)
            return &m_translators[i];
    return nullptr;
}

const RosterTranslator* BTranslatorRoster::find_writer(uint32 type) const
{
    bool any = type == 0 || type == B_TRANSLATOR_BITMAP;
    for (int32 i = 0; i < m_count; i++)
        if (m_translators[i].format.writable && (any || m_translators[i].format.type == type))
            return &m_translators[i];
    return nullptr;
}

status_t BTranslatorRoster::Identify(BPositionIO* source, BMessage*, translator_info* info, uint32,
                                     const char*, uint32 wantType)
{
    if (source == nullptr)
        return B_BAD_VALUE;
    off_t start = source->Position();
    std::vector<uint8> data;
    status_t status = read_all(source, &data);
    // Done before the status is looked at, so that a failed read also puts the position back.
    source->Seek(start, SEEK_SET);
    if (status != B_OK)
        return status;

    if (is_bitmap_stream(data)) {
        BBitmap* bitmap = nullptr;
        // The bitmap is built in full only to check the data, so short rows are found here and not
        // first in Translate.
        status = bitmap_from_stream(data, &bitmap);
        delete bitmap;
        if (status != B_OK)
            return status;
        const RosterTranslator* writer = find_writer(wantType);
        if (writer == nullptr)
            return B_NO_TRANSLATOR;
        fill_info(info, *writer, bits_format());
        return B_OK;
    }

    // An image file can only become 'bits', so asking for PNG from a JPEG file fails before any
    // decoding.
    if (wantType != 0 && wantType != B_TRANSLATOR_BITMAP)
        return B_NO_TRANSLATOR;
    BBitmap* bitmap = nullptr;
    std::string codec;
    status = BPrivate::decode_image(data.data(), data.size(), std::string(), &bitmap, &codec);
    delete bitmap;
    if (status != B_OK)
        return status;
    const RosterTranslator* reader = find_reader(codec.c_str());
    if (reader == nullptr)
        return B_NO_TRANSLATOR;
    fill_info(info, *reader, reader->inputs.front());
    return B_OK;
}

status_t BTranslatorRoster::GetTranslators(BPositionIO* source, BMessage* ioExtension,
                                           translator_info** info, int32* count, uint32 hintType,
                                           const char* hintMIME, uint32 wantType)
{
    if (info == nullptr || count == nullptr)
        return B_BAD_VALUE;
    *info = nullptr;
    *count = 0;
    // Filled first, so that on failure nothing is allocated and the caller keeps the null and 0
    // set above.
    translator_info found;
    status_t status = Identify(source, ioExtension, &found, hintType, hintMIME, wantType);
    if (status != B_OK)
        return status;
    *info = new translator_info[1];
    (*info)[0] = found;
    *count = 1;
    return B_OK;
}

// Only the id in info is used, and as a suggestion: translate may pick another translator. The
// hints are ignored.
status_t BTranslatorRoster::Translate(BPositionIO* source, const translator_info* info,
                                      BMessage* ioExtension, BPositionIO* destination,
                                      uint32 wantOutType, uint32, const char*)
{
    return translate(source, info != nullptr ? info->translator : 0, false, destination,
                     wantOutType, ioExtension);
}

status_t BTranslatorRoster::Translate(translator_id translator, BPositionIO* source,
                                      BMessage* ioExtension, BPositionIO* destination,
                                      uint32 wantOutType)
{
    if (find(translator) == nullptr)
        return B_NO_TRANSLATOR;
    return translate(source, translator, true, destination, wantOutType, ioExtension);
}

// Does the work of both Translate overloads. onlyThat says whether translator must do the job or
// is merely tried first. The source is read to its end and, unlike in Identify, its position is
// not put back.
status_t BTranslatorRoster::translate(BPositionIO* source, translator_id translator, bool onlyThat,
                                      BPositionIO* destination, uint32 wantOutType,
                                      const BMessage* ioExtension)
{
    if (source == nullptr || destination == nullptr)
        return B_BAD_VALUE;
    const RosterTranslator* chosen = find(translator);
    std::vector<uint8> data;
    status_t status = read_all(source, &data);
    if (status != B_OK)
        return status;

    if (is_bitmap_stream(data)) {
        BBitmap* bitmap = nullptr;
        status = bitmap_from_stream(data, &bitmap);
        std::unique_ptr<BBitmap> owner(bitmap);
        if (status != B_OK)
            return status;
        if (wantOutType == 0 || wantOutType == B_TRANSLATOR_BITMAP)
            return write_bitmap(*bitmap, destination);
        // A translator given by Identify for another output type does not
        // bind; one given by id does.
        const RosterTranslator* writer = nullptr;
        // Identify without a wanted type names the first writer for 'bits'. If that is the PNG
        // translator and the output is to be JPEG, the search below finds the JPEG writer instead.
        if (chosen != nullptr && chosen->format.writable && chosen->format.type == wantOutType)
            writer = chosen;
        else if (!onlyThat)
            writer = find_writer(wantOutType);
        if (writer == nullptr)
            return B_NO_TRANSLATOR;
        // The file is encoded in memory first, so a failing encoder leaves destination untouched.
        std::vector<uint8> encoded;
        int32 quality = -1;
        // Set back to -1 so that nothing depends on what a failed FindInt32 leaves in quality.
        if (ioExtension != nullptr && ioExtension->FindInt32("quality", &quality) != B_OK)
            quality = -1;
        status = BPrivate::encode_image(*bitmap, writer->format.codec, &encoded, quality);
        if (status != B_OK)
            return status;
        return destination->WriteExactly(encoded.data(), encoded.size());
    }

    if (wantOutType != 0 && wantOutType != B_TRANSLATOR_BITMAP)
        return B_NO_TRANSLATOR;
    std::string preferred = chosen != nullptr ? chosen->format.codec : std::string();
    BBitmap* bitmap = nullptr;
    std::string codec;
    status = BPrivate::decode_image(data.data(), data.size(), preferred, &bitmap, &codec);
    std::unique_ptr<BBitmap> owner(bitmap);
    if (status != B_OK)
        return status;
    // The content decides the format, so another codec than the preferred one may have decoded it:
    // a JPEG file given to the PNG translator by id decodes, but is refused here.
    if (onlyThat && codec != preferred)
        return B_NO_TRANSLATOR;
    return write_bitmap(*bitmap, destination);
}
