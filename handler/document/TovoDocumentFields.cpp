// The fields a deformation document keeps beside its image path and rubber:
// the clay, the lighting, the active tool, the brush and, when the picture
// has no file of its own, the picture itself. Each has a name of its own in
// the document message; a reader that does not know a name passes it by,
// and a field that does not decode is left out with a note for the alert
// while the rest of the document opens.

#include "document/TovoDocument.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <Bitmap.h>
#include <DecayFunction.h>
#include <Entry.h>
#include <Locker.h>
#include <Matter.h>
#include <Message.h>
#include <Transformer.h>
#include <clay/IlluminationMessages.h>

#include "document/ClayCompression.h"
#include "document/EmbeddedPicture.h"
#include "document/FreezeCompression.h"

namespace {

const char* const kClayField = "clay";
const char* const kLightingField = "lighting";
const char* const kLayersField = "layers";
const char* const kToolField = "tool";
const char* const kBrushField = "brush";
const char* const kPictureField = "picture";
const char* const kFreezeField = "freeze";

const uint32 kClayLayers = MATTER_LAYER_SHADOW | MATTER_LAYER_SURFACE;

bool has_field(const BMessage* archive, const char* name)
{
    type_code type;
    return archive->GetInfo(name, &type) == B_OK;
}

// Every key of both records, so that a record half read never mixes the
// saved light with the default one.
bool has_every_lighting_key(const BMessage& lighting)
{
    const char* const floats[] = {"light_x", "light_y", "light_z", "I_p_r",           "I_p_g",
                                  "I_p_b",   "I_a_r",   "I_a_g",   "I_a_b",           "hardness",
                                  "k_d",     "k_a",     "k_s",     "shadow_intensity"};
    float value;
    for (const char* key : floats)
        if (lighting.FindFloat(key, &value) != B_OK)
            return false;
    int32 exponent;
    return lighting.FindInt32("exponent", &exponent) == B_OK;
}

bool finite_record(const float* values, size_t count)
{
    return std::all_of(values, values + count, [](float v) { return std::isfinite(v); });
}

bool valid_lighting(const illumination_t& illumination, const material_t& material)
{
    const float lightValues[] = {
        illumination.light_x,  illumination.light_y,         illumination.light_z,
        illumination.I_p_r,    illumination.I_p_g,           illumination.I_p_b,
        illumination.I_a_r,    illumination.I_a_g,           illumination.I_a_b,
        illumination.hardness, illumination.shadow_intensity};
    const float materialValues[] = {material.k_d, material.k_a, material.k_s};
    return finite_record(lightValues, 11) && finite_record(materialValues, 3);
}

void add_lighting(BMessage* archive, illumination_t illumination, material_t material,
                  uint32 layers)
{
    BMessage lighting;
    Archive_illumination_t(&lighting, &illumination, nullptr);
    Archive_material_t(&lighting, &material, nullptr);
    lighting.AddInt32(kLayersField, (int32)layers);
    archive->AddMessage(kLightingField, &lighting);
}

} // namespace

void TovoDocument::unarchive_fields(BMessage* archive)
{
    drop_stored_fields();
    m_load_problems.clear();

    const void* data = nullptr;
    ssize_t size = 0;
    if (archive->FindData(kClayField, B_RAW_TYPE, &data, &size) == B_OK) {
        float* clay = nullptr;
        int32 width = 0, height = 0;
        if (size > 0 && UnflattenClay(data, (uint32)size, &clay, &width, &height) == 0) {
            m_stored_clay = clay;
            m_stored_clay_width = width;
            m_stored_clay_height = height;
            m_stored_clay_bytes.assign((const uint8*)data, (const uint8*)data + size);
        } else {
            m_load_problems.push_back("the clay");
        }
    } else if (has_field(archive, kClayField)) {
        m_load_problems.push_back("the clay");
    }

    if (archive->FindData(kFreezeField, B_RAW_TYPE, &data, &size) == B_OK) {
        if (size > 0 && UnflattenFreezeMask(data, (size_t)size, &m_stored_freeze,
                                            &m_stored_freeze_width, &m_stored_freeze_height))
            m_stored_freeze_bytes.assign((const uint8*)data, (const uint8*)data + size);
        else
            m_load_problems.push_back("the freeze mask");
    } else if (has_field(archive, kFreezeField)) {
        m_load_problems.push_back("the freeze mask");
    }

    BMessage lighting;
    if (archive->FindMessage(kLightingField, &lighting) == B_OK) {
        illumination_t illumination = {};
        material_t material = {};
        int32 layers = (int32)kClayLayers;
        bool read = has_every_lighting_key(lighting) &&
                    Unarchive_illumination_t(&lighting, &illumination, nullptr) == B_OK &&
                    Unarchive_material_t(&lighting, &material, nullptr) == B_OK &&
                    lighting.FindInt32(kLayersField, &layers) == B_OK;
        if (read && valid_lighting(illumination, material) && (layers & ~kClayLayers) == 0) {
            m_has_stored_lighting = true;
            m_stored_illumination = illumination;
            m_stored_material = material;
            m_stored_layers = (uint32)layers;
        } else {
            m_load_problems.push_back("the lighting");
        }
    } else if (has_field(archive, kLightingField)) {
        m_load_problems.push_back("the lighting");
    }

    const char* tool = nullptr;
    if (archive->FindString(kToolField, &tool) == B_OK)
        m_tool_name = tool;
    else if (has_field(archive, kToolField))
        m_load_problems.push_back("the tool");

    BMessage brush;
    if (archive->FindMessage(kBrushField, &brush) == B_OK) {
        // Read into a profile of its own first: the tools share the
        // document's, which must keep its length.
        DecayFunction read(m_profile->Length());
        int32 length = 0;
        if (brush.FindInt32("length", &length) == B_OK && length == m_profile->Length() &&
            read.UnArchive(&brush) == B_OK && finite_record(read.Samples(), (size_t)length)) {
            m_profile->UnArchive(&brush);
        } else {
            m_load_problems.push_back("the brush");
        }
    } else if (has_field(archive, kBrushField)) {
        m_load_problems.push_back("the brush");
    }

    if (archive->FindData(kPictureField, B_RAW_TYPE, &data, &size) == B_OK) {
        BBitmap* picture = nullptr;
        if (size > 0 && DecodePicturePNG(data, (size_t)size, &picture) == 0) {
            m_stored_picture = picture;
            // Saved again as they came, until another picture is shown.
            m_picture_png.assign((const uint8*)data, (const uint8*)data + size);
            m_picture_png_of = picture;
        } else {
            m_load_problems.push_back("the picture inside it");
        }
    } else if (has_field(archive, kPictureField)) {
        m_load_problems.push_back("the picture inside it");
    }

    for (const std::string& problem : m_load_problems)
        std::printf("The document's %s cannot be read; it is left out.\n", problem.c_str());
}

void TovoDocument::archive_fields(BMessage* archive) const
{
    if (m_matter != nullptr && m_matter->InitStatus() == 0) {
        void* data = nullptr;
        uint32 size = 0;
        if (FlattenClay(m_matter, &data, &size) == 0) {
            archive->AddData(kClayField, B_RAW_TYPE, data, size, true, 1);
            std::free(data);
        }
        illumination_t illumination;
        material_t material;
        m_matter->Illumination(&illumination, &material);
        add_lighting(archive, illumination, material, m_matter->LayerState() & kClayLayers);
        std::vector<uint8> mask;
        if (FlattenFreezeMask(m_matter->GetFreezeMask(), m_matter->ImageIntegerWidth(),
                              m_matter->ImageIntegerHeight(), &mask))
            archive->AddData(kFreezeField, B_RAW_TYPE, mask.data(), (ssize_t)mask.size(), true, 1);
    } else {
        if (!m_stored_freeze_bytes.empty())
            archive->AddData(kFreezeField, B_RAW_TYPE, m_stored_freeze_bytes.data(),
                             (ssize_t)m_stored_freeze_bytes.size(), true, 1);
        // Read but not yet given a picture: saved again as it was read.
        if (!m_stored_clay_bytes.empty())
            archive->AddData(kClayField, B_RAW_TYPE, m_stored_clay_bytes.data(),
                             (ssize_t)m_stored_clay_bytes.size(), true, 1);
        if (m_has_stored_lighting)
            add_lighting(archive, m_stored_illumination, m_stored_material, m_stored_layers);
    }

    std::string tool = m_tool_name;
    if (m_active_tool != nullptr)
        tool = m_active_tool->GetInfo()->GetString("Name", "");
    if (!tool.empty())
        archive->AddString(kToolField, tool.c_str());

    BMessage brush;
    if (m_profile->Archive(&brush) == B_OK)
        archive->AddMessage(kBrushField, &brush);

    if (picture_needs_embedding()) {
        const std::vector<uint8>* png = embedded_picture();
        if (png != nullptr)
            archive->AddData(kPictureField, B_RAW_TYPE, png->data(), (ssize_t)png->size(), true, 1);
    }
}

// The picture travels inside the document when nothing else can bring it
// back: it has no file, or its file is gone.
bool TovoDocument::picture_needs_embedding() const
{
    if (m_source == nullptr && m_stored_picture == nullptr && m_picture_png.empty())
        return false;
    const char* path = m_image_path.Path();
    if (path == nullptr || path[0] == '\0')
        return true;
    BEntry entry(path, true);
    return !entry.Exists() || entry.IsDirectory();
}

// The PNG bytes of the source picture, made once per picture (a large
// photo takes a while to compress, and recovery writes save it often).
const std::vector<uint8>* TovoDocument::embedded_picture() const
{
    // Before its first picture the document keeps the bytes it was read
    // with.
    if (m_source == nullptr || m_picture_png_of == m_source)
        return m_picture_png.empty() ? nullptr : &m_picture_png;
    if (EncodePicturePNG(m_source, &m_picture_png) != 0) {
        m_picture_png.clear();
        m_picture_png_of = nullptr;
        std::printf("The picture cannot be compressed; the document is saved without it.\n");
        return nullptr;
    }
    m_picture_png_of = m_source;
    return &m_picture_png;
}

// After the first SetBitmap made the matter: the clay and the lighting go
// into it (the caller renders).
void TovoDocument::apply_stored_fields()
{
    if (m_matter == nullptr || m_matter->InitStatus() != 0)
        return;
    if (m_stored_clay != nullptr) {
        if (m_stored_clay_width == m_matter->ClayIntegerWidth() &&
            m_stored_clay_height == m_matter->ClayIntegerHeight()) {
            std::copy(m_stored_clay,
                      m_stored_clay + (size_t)m_stored_clay_width * m_stored_clay_height,
                      m_matter->GetClay());
        } else {
            // As the stored rubber is: the picture file changed size.
            std::printf("The stored clay of a %" B_PRId32 " x %" B_PRId32
                        " picture is re-sampled to %" B_PRId32 " x %" B_PRId32 ".\n",
                        m_stored_clay_width - 1, m_stored_clay_height - 1,
                        m_matter->ImageIntegerWidth(), m_matter->ImageIntegerHeight());
            m_matter->ResampleClay(m_stored_clay, m_stored_clay_width, m_stored_clay_height);
        }
    }
    // A mask made for another size is re-sampled, as the clay and rubber are.
    if (!m_stored_freeze.empty())
        m_matter->ResampleFreezeMask(m_stored_freeze.data(), m_stored_freeze_width,
                                     m_stored_freeze_height);
    std::vector<uint8>().swap(m_stored_freeze);
    m_stored_freeze_bytes.clear();
    if (m_has_stored_lighting) {
        m_matter->SetIllumination(&m_stored_illumination, &m_stored_material, false);
        m_matter->SetLayerState((m_matter->LayerState() & ~kClayLayers) | m_stored_layers);
    }
    delete[] m_stored_clay;
    m_stored_clay = nullptr;
    m_stored_clay_bytes.clear();
    m_has_stored_lighting = false;
}

void TovoDocument::drop_stored_fields()
{
    delete[] m_stored_clay;
    m_stored_clay = nullptr;
    m_stored_clay_width = m_stored_clay_height = 0;
    m_stored_clay_bytes.clear();
    std::vector<uint8>().swap(m_stored_freeze);
    m_stored_freeze_width = m_stored_freeze_height = 0;
    m_stored_freeze_bytes.clear();
    m_has_stored_lighting = false;
    m_tool_name.clear();
    delete m_stored_picture;
    m_stored_picture = nullptr;
    m_picture_png.clear();
    m_picture_png_of = nullptr;
    m_picture_png_waiting = false;
}

BBitmap* TovoDocument::TakeStoredPicture()
{
    BAutolock lock(m_lock);
    BBitmap* picture = m_stored_picture;
    m_stored_picture = nullptr;
    m_picture_png_waiting = picture != nullptr;
    return picture;
}

// A new source picture: the PNG bytes kept stand for it only when it is the
// picture they were read as.
void TovoDocument::source_replaced(BBitmap* source)
{
    if (!(m_picture_png_waiting && source == m_picture_png_of)) {
        m_picture_png.clear();
        m_picture_png_of = nullptr;
    }
    m_picture_png_waiting = false;
}

bool TovoDocument::HasStoredPicture() const
{
    BAutolock lock(m_lock);
    return m_stored_picture != nullptr;
}

std::string TovoDocument::TakeLoadProblems()
{
    BAutolock lock(m_lock);
    std::string text;
    for (size_t i = 0; i < m_load_problems.size(); i++) {
        if (i > 0)
            text += i + 1 == m_load_problems.size() ? " and " : ", ";
        text += m_load_problems[i];
    }
    m_load_problems.clear();
    return text;
}

void TovoDocument::PictureChangedInPlace()
{
    BAutolock lock(m_lock);
    m_image_path.Unset();
    m_picture_png.clear();
    m_picture_png_of = nullptr;
}
