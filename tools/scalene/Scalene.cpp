/*
 * Keeps a polygon with its depth, ratio and writing mode and presses it into the clay through
 * CDP_scalene. The numbers sit in a parameter block whose array pointers lead into a separate
 * polygon object, so the two form one shared state. Defaults, archives and hand-overs all write to
 * it; the getters and Archive read it under the shape's lock, and the setters go through a
 * HandOver. A press sets the centre, derives the rectangle and then stamps.
 */
#include "Scalene.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include <Message.h>

#include "ClayPrimitives.h"
#include "ScaleneEditor.h"
#include "ScaleneInfo.h"

namespace {

// The archive key of vertex i.
void vertex_key(int32 i, char* key, size_t size)
{
    std::snprintf(key, size, "vertex_%" B_PRId32, i);
}

} // namespace

Scalene::Scalene(BMessage* archive)
    : ClayTool(archive), m_parameters(new CDP_ScaleneParameters()), m_polygon(new scalene_polygon())
{
    fill_tool_info(GetInfo(), kScaleneInfo);
    // The block borrows these arrays and m_polygon owns them. They must be connected before
    // SetDefaultParameters writes vertices through them. Later a whole polygon can be assigned to
    // *m_polygon without touching the pointers.
    m_parameters->vertex_x = m_polygon->vertex_x;
    m_parameters->vertex_y = m_polygon->vertex_y;
    m_parameters->direction_x = m_polygon->direction_x;
    m_parameters->direction_y = m_polygon->direction_y;
    m_parameters->edge_distance = m_polygon->edge_distance;
    m_parameters->edge_normal_x = m_polygon->edge_normal_x;
    m_parameters->edge_normal_y = m_polygon->edge_normal_y;
    m_parameters->centre_x = 0;
    m_parameters->centre_y = 0;
    m_parameters->number_of_verticies = 0;
    // Defaults come first, so that a value the archive lacks keeps its default.
    SetDefaultParameters();
    if (archive != nullptr)
        UnArchive(archive);
}

Scalene::~Scalene()
{
    delete m_parameters;
    delete m_polygon;
}

void Scalene::SetDefaultParameters()
{
    {
        std::lock_guard<std::mutex> lock(ShapeLock());
        CDP_ScaleneParameters& p = *m_parameters;
        p.writing_mode = 0;
        p.number_of_verticies = 3;
        // All three vertices lie 20 pixels from the centre (17.32051 squared plus 10 squared is
        // 400), which puts every edge line at distance 10.
        p.vertex_x[0] = 0;
        p.vertex_y[0] = -20;
        p.vertex_x[1] = 17.32051f;
        p.vertex_y[1] = 10;
        p.vertex_x[2] = -17.32051f;
        p.vertex_y[2] = 10;
        p.ratio = 0.5f;
        p.depth = 8;
        p.ComputeAdditionalParameters();
    }
    // The stored defaults come in through UnArchive, which locks again.
    QxAddOn::SetDefaultParameters();
}

int32 Scalene::CopyPolygon(scalene_polygon* polygon) const
{
    // One lock covers the arrays and the count, so the caller gets a pair that belongs together.
    std::lock_guard<std::mutex> lock(ShapeLock());
    *polygon = *m_polygon;
    return m_parameters->number_of_verticies;
}

float Scalene::GetDepth() const
{
    std::lock_guard<std::mutex> lock(ShapeLock());
    return m_parameters->depth;
}

float Scalene::GetRatio() const
{
    std::lock_guard<std::mutex> lock(ShapeLock());
    return m_parameters->ratio;
}

uint32 Scalene::GetWritingMode() const
{
    std::lock_guard<std::mutex> lock(ShapeLock());
    return (uint32)m_parameters->writing_mode;
}

void Scalene::HandOverPolygon(int32 count, const scalene_polygon& polygon)
{
    // A bad count is dropped without a word, before the hand-over starts. The derived arrays are
    // taken as the caller computed them; nothing is recomputed here.
    if (count < 3 || count > SCALENE_MAX_VERTICIES)
        return;
    HandOver handOver(this);
    *m_polygon = polygon;
    m_parameters->number_of_verticies = count;
}

void Scalene::SetDepth(float depth)
{
    HandOver handOver(this);
    m_parameters->depth = depth;
}

void Scalene::SetRatio(float ratio)
{
    HandOver handOver(this);
    m_parameters->ratio = ratio;
}

void Scalene::SetWritingMode(uint32 mode)
{
    HandOver handOver(this);
    m_parameters->writing_mode = (int32)mode;
}

status_t Scalene::Archive(BMessage* archive, bool deep) const
{
    QxAddOn::Archive(archive, deep);
    std::lock_guard<std::mutex> lock(ShapeLock());
    const CDP_ScaleneParameters& p = *m_parameters;
    archive->AddFloat("depth", p.depth);
    archive->AddFloat("ratio", p.ratio);
    archive->AddInt32("number_of_verticies", p.number_of_verticies);
    archive->AddInt32("writing_mode", p.writing_mode);
    char key[32];
    for (int32 i = 0; i < p.number_of_verticies; i++) {
        vertex_key(i, key, sizeof key);
        archive->AddPoint(key, BPoint(p.vertex_x[i], p.vertex_y[i]));
    }
    ArchiveStampSpacing(archive);
    return 0;
}

float Scalene::StampSize() const
{
    // The nearest edge line: the polygon's inner radius about its centre.
    const CDP_ScaleneParameters& p = *m_parameters;
    // The default triangle gives 10. Without vertices the result is 0.
    float nearest = p.number_of_verticies > 0 ? p.edge_distance[0] : 0;
    for (int32 i = 1; i < p.number_of_verticies; i++)
        nearest = std::min(nearest, p.edge_distance[i]);
    return nearest;
}

int32 Scalene::UnArchive(BMessage* archive)
{
    if (archive == nullptr)
        return 0;
    QxAddOn::UnArchive(archive);
    std::lock_guard<std::mutex> lock(ShapeLock());
    CDP_ScaleneParameters& p = *m_parameters;
    int32 mode;
    if (archive->FindInt32("writing_mode", &mode) == B_OK)
        p.writing_mode = mode;
    float value;
    if (archive->FindFloat("depth", &value) == B_OK)
        p.depth = value;
    if (archive->FindFloat("ratio", &value) == B_OK)
        p.ratio = value;
    UnArchiveStampSpacing(archive);

    // The polygon is taken whole or not at all, so the arrays never hold a
    // count beyond the vertices they were given.
    int32 count = p.number_of_verticies;
    int32 status = 0;
    if (archive->FindInt32("number_of_verticies", &count) == B_OK &&
        (count < 3 || count > SCALENE_MAX_VERTICIES))
        status = -1;
    BPoint verticies[SCALENE_MAX_VERTICIES];
    char key[32];
    // The points go into a local array first. With a count of 4 and "vertex_2" missing, the loop
    // stops at i = 2 with -1 and the old vertices stay, but the mode, depth and ratio read above
    // remain taken.
    for (int32 i = 0; status == 0 && i < count; i++) {
        vertex_key(i, key, sizeof key);
        if (archive->FindPoint(key, &verticies[i]) != B_OK)
            status = -1;
    }
    if (status == 0) {
        for (int32 i = 0; i < count; i++) {
            p.vertex_x[i] = verticies[i].x;
            p.vertex_y[i] = verticies[i].y;
        }
        p.number_of_verticies = count;
    }
    // Runs after a refused polygon too, when the other values may still have changed.
    p.ComputeAdditionalParameters();
    return status;
}

QxAddOnEditorView* Scalene::GetEditor()
{
    return new ScaleneEditor(BRect(0, 0, 244, 172), "", this, this);
}

BRect Scalene::StampRect(float x, float y)
{
    // Moves the stored centre as Stamp does, but returns the rectangle without storing it in the
    // block.
    m_parameters->centre_x = x;
    m_parameters->centre_y = y;
    return m_parameters->UpdateRectangle();
}

BRect Scalene::Stamp(float x, float y, void** inputs)
{
    m_parameters->centre_x = x;
    m_parameters->centre_y = y;
    // The centre has to be set before this, and CDP_scalene gets the rectangle through the block.
    m_parameters->rectangle = m_parameters->UpdateRectangle();
    return CDP_scalene(inputs, nullptr, m_parameters);
}
