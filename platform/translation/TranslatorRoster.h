#pragma once

#include <TranslationDefs.h>
#include <TranslatorFormats.h>

class BMessage;
class BPositionIO;

namespace BPrivate {
struct RosterTranslator;
}

// The translators of image files: one for each image format of the Qt
// plugins installed, each reading its format into the bitmap interchange
// format ('bits', see BBitmapStream) and, when Qt can write the format,
// writing 'bits' into it. Their input and output formats carry the format's
// name, type code, MIME type, quality and capability.
//
// Reading decides the format from the content alone: hints and file names
// are not used. Damaged, truncated or unknown data is an error, never a
// partial image. Images come as B_RGB32 (fourth byte 255), or as B_RGBA32
// when they have an alpha channel.
//
// The roster never changes once made; any number of threads may use it at
// once, each with its own streams.
class BTranslatorRoster
{
public:
    BTranslatorRoster();
    virtual ~BTranslatorRoster();

    // The process's roster, made on first use and never deleted.
    static BTranslatorRoster* Default();

    // *list is a new array the caller deletes with delete[].
    status_t GetAllTranslators(translator_id** list, int32* count);
    // The strings belong to the roster.
    status_t GetTranslatorInfo(translator_id translator, const char** name, const char** info,
                               int32* version);
    // The formats belong to the roster.
    status_t GetInputFormats(translator_id translator, const translation_format** formats,
                             int32* count);
    status_t GetOutputFormats(translator_id translator, const translation_format** formats,
                              int32* count);

    // What the data from source's position on is, and which translator
    // reads it (and can give wantType, when not 0). The position is left
    // where it was. B_NO_TRANSLATOR when none does; B_ILLEGAL_DATA when the
    // data is of a known format but damaged.
    status_t Identify(BPositionIO* source, BMessage* ioExtension, translator_info* info,
                      uint32 hintType = 0, const char* hintMIME = nullptr, uint32 wantType = 0);
    // As Identify, the answer as a new array of one (delete[]).
    status_t GetTranslators(BPositionIO* source, BMessage* ioExtension, translator_info** info,
                            int32* count, uint32 hintType = 0, const char* hintMIME = nullptr,
                            uint32 wantType = 0);

    // Translates source's data from its position on into destination, at
    // destination's position: an image file into 'bits' (wantOutType
    // B_TRANSLATOR_BITMAP or 0), or 'bits' into the format wantOutType
    // (B_NOT_ALLOWED when that format cannot hold the picture's size, as
    // Windows icons larger than 256 pixels).
    // With info null the translator is found as by Identify. Nothing but
    // whole results is written: on failure destination is untouched.
    // ioExtension may hold the int32 "quality" (1..100) of a lossy format's
    // writer; without it, or for lossless formats, the writer's default.
    status_t Translate(BPositionIO* source, const translator_info* info, BMessage* ioExtension,
                       BPositionIO* destination, uint32 wantOutType, uint32 hintType = 0,
                       const char* hintMIME = nullptr);
    status_t Translate(translator_id translator, BPositionIO* source, BMessage* ioExtension,
                       BPositionIO* destination, uint32 wantOutType);

private:
    BTranslatorRoster(const BTranslatorRoster&) = delete;
    BTranslatorRoster& operator=(const BTranslatorRoster&) = delete;

    const BPrivate::RosterTranslator* find(translator_id translator) const;
    const BPrivate::RosterTranslator* find_reader(const char* codec) const;
    // The translator that writes type from 'bits'; for 0 or 'bits' itself,
    // the first that takes 'bits'.
    const BPrivate::RosterTranslator* find_writer(uint32 type) const;
    status_t translate(BPositionIO* source, translator_id translator, bool onlyThat,
                       BPositionIO* destination, uint32 wantOutType, const BMessage* ioExtension);

    BPrivate::RosterTranslator* m_translators;
    int32 m_count;
};
