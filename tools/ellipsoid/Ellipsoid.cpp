/*
 * Implements the clay tool that presses an ellipsoid into the surface. The parameters live in one
 * heap object owned by the tool; hand-overs from the editor, archives and defaults pass their
 * shapes through keep, which checks them before storing. Readers on other threads get copies made
 * under ShapeLock. For a stamp, the centre is set first, then the rectangle is computed, then the
 * primitive runs.
 */
#include "Ellipsoid.h"

#include <algorithm>
#include <cmath>

#include <Message.h>

#include "ClayPrimitives.h"
#include "EllipsoidEditor.h"
#include "EllipsoidInfo.h"

Ellipsoid::Ellipsoid(BMessage* archive)
    : ClayTool(archive), m_parameters(new CDP_EllipsoidParameters())
{
    fill_tool_info(GetInfo(), kEllipsoidInfo);
    m_parameters->centre_x = 0;
    m_parameters->centre_y = 0;
    // Defaults come before the archive, so an archive whose shape is refused leaves a usable one.
    SetDefaultParameters();
    if (archive != nullptr)
        UnArchive(archive);
}

Ellipsoid::~Ellipsoid()
{
    delete m_parameters;
}

// Takes a shape whole or not at all: on -1 neither the shape nor the writing mode has changed. It
// does not lock, so the caller must hold the lock.
int32 Ellipsoid::keep(const ellipsoid_shape& shape, int32 writingMode)
{
    const float l1 = shape.l1, l2 = shape.l2, l3 = shape.l3;
    float depth = shape.depth;
    // The negated comparisons also refuse NaN; infinity passes here and is caught by the next
    // test.
    if (!(l1 >= 5) || !(l2 >= 5) || !(l3 >= 5))
        return -1;
    if (!std::isfinite(l1) || !std::isfinite(l2) || !std::isfinite(l3) || !std::isfinite(depth) ||
        !std::isfinite(shape.cosinus) || !std::isfinite(shape.sinus))
        return -1;
    // With l3 = 15 the limit is 13.5, so a depth of 20 becomes 13.5 and -20 becomes -13.5.
    const float deepest = 0.9f * l3;
    if (depth > 0 && depth > deepest)
        depth = deepest;
    else if (depth <= 0 && depth < -deepest)
        depth = -deepest;
    m_parameters->l1 = l1;
    m_parameters->l2 = l2;
    m_parameters->l3 = l3;
    m_parameters->depth = depth;
    m_parameters->cosinus = shape.cosinus;
    m_parameters->sinus = shape.sinus;
    m_parameters->writing_mode = writingMode;
    return 0;
}

ellipsoid_shape Ellipsoid::CopyShape() const
{
    std::lock_guard<std::mutex> lock(ShapeLock());
    const CDP_EllipsoidParameters& p = *m_parameters;
    return {p.l1, p.l2, p.l3, p.depth, p.cosinus, p.sinus};
}

int32 Ellipsoid::HandOverShape(const ellipsoid_shape& shape)
{
    HandOver handOver(this);
    // Passing the current writing mode back in keeps a shape edit from changing it.
    return keep(shape, m_parameters->writing_mode);
}

int32 Ellipsoid::GetWritingMode() const
{
    std::lock_guard<std::mutex> lock(ShapeLock());
    return m_parameters->writing_mode;
}

void Ellipsoid::SetWritingMode(int32 mode)
{
    HandOver handOver(this);
    m_parameters->writing_mode = mode;
}

void Ellipsoid::SetDefaultParameters()
{
    {
        std::lock_guard<std::mutex> lock(ShapeLock());
        keep({40, 30, 15, 7.5f, 1, 0}, 0);
    }
    // The stored defaults come in through UnArchive, which locks again.
    QxAddOn::SetDefaultParameters();
}

status_t Ellipsoid::Archive(BMessage* archive, bool deep) const
{
    QxAddOn::Archive(archive, deep);
    // One lock spans the shape and the mode, so the archive cannot mix values from two edits. The
    // keys must match those UnArchive reads.
    std::lock_guard<std::mutex> lock(ShapeLock());
    archive->AddFloat("l1", m_parameters->l1);
    archive->AddFloat("l2", m_parameters->l2);
    archive->AddFloat("l3", m_parameters->l3);
    archive->AddFloat("depth", m_parameters->depth);
    archive->AddFloat("cosinus", m_parameters->cosinus);
    archive->AddFloat("sinus", m_parameters->sinus);
    archive->AddInt32("writing_mode", m_parameters->writing_mode);
    ArchiveStampSpacing(archive);
    return 0;
}

int32 Ellipsoid::UnArchive(BMessage* archive)
{
    if (archive == nullptr)
        return 0;
    const ellipsoid_shape shape = {archive->GetFloat("l1", 0),      archive->GetFloat("l2", 0),
                                   archive->GetFloat("l3", 0),      archive->GetFloat("depth", 0),
                                   archive->GetFloat("cosinus", 0), archive->GetFloat("sinus", 0)};
    {
        std::lock_guard<std::mutex> lock(ShapeLock());
        // Missing sizes read as 0, which keep refuses, so the present shape and mode stay; the
        // stamp spacing is still read below.
        keep(shape, archive->GetInt32("writing_mode", 0));
    }
    UnArchiveStampSpacing(archive);
    return 0;
}

float Ellipsoid::StampSize() const
{
    // The footprint's semi-axes, as the primitive computes them.
    const CDP_EllipsoidParameters& p = *m_parameters;
    // Thanks to keep's limits h stays between 0 and l3, and l3 is never 0. Depth 7.5 with l3 = 15
    // gives u = 0.75, so semi-axes of 40 and 30 give a size near 26; depth 0 gives 0.
    const float h = p.depth >= 0 ? p.depth : p.l3 + p.depth;
    const float u = 2 * h / p.l3 - (h * h) / (p.l3 * p.l3);
    return std::sqrt(std::max(u, 0.0f)) * std::min(p.l1, p.l2);
}

QxAddOnEditorView* Ellipsoid::GetEditor()
{
    return new EllipsoidEditor(BRect(0, 0, 244, 172), "", this, this);
}

BRect Ellipsoid::StampRect(float x, float y)
{
    // This moves the stored centre as well, but unlike Stamp it leaves the stored rectangle as it
    // was.
    m_parameters->centre_x = x;
    m_parameters->centre_y = y;
    return m_parameters->UpdateRectangle();
}

BRect Ellipsoid::Stamp(float x, float y, void** inputs)
{
    m_parameters->centre_x = x;
    m_parameters->centre_y = y;
    m_parameters->rectangle = m_parameters->UpdateRectangle();
    return CDP_ellipsoid(inputs, nullptr, m_parameters);
}
