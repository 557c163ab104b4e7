// The synchronous render entry points of a Matter: each brings what is out
// of date up to date for the whole image, then runs the rubber stage
// (MatterRubberStage.cpp), the clay's coefficients (MatterClayCoefficients.cpp)
// and the clay stage under the draw handshake (MatterDrawHandshake.cpp)
// inside the rectangle asked for.

#include "Matter.h"

#include "MatterRowPieces.h"
#include "RubberRenderers.h"
#include "Shading.h"

using namespace matter_pieces;

// Brings what is out of date up to date for the whole image, at the speed
// the flag asks for: the intermediate image and the clay's coefficients. The
// output is left to the caller's rectangle.
void Matter::catch_up_intermediate()
{
    if (m_intermediate_current)
        return;
    render_rubber_stage(ImageBounds());
    m_intermediate_current = true;
}

void Matter::catch_up()
{
    catch_up_intermediate();
    if (IsClayEnabled() && !m_coefficients_current) {
        m_shading_parameters->rectangle = ImageBounds();
        compute_coefficients(ImageBounds());
        m_coefficients_current = true;
    }
}

BRect Matter::RenderRubber(BRect r)
{
    if (m_init_status != 0)
        return BRect(0, 0, 0, 0);
    catch_up();
    BRect done = render_rubber_stage(r);
    shade_output(done);
    return done;
}

BRect Matter::WriteBackAndRenderRubber(BRect r)
{
    if (m_init_status != 0)
        return BRect(0, 0, 0, 0);
    catch_up();
    BRect done = m_freeze.empty()
                     ? IMP_write_back_and_render(m_write_back_inputs, m_write_back_outputs, &r)
                     : IMP_write_back_frozen_and_render(m_write_back_inputs,
                                                        m_write_back_outputs, &r);
    shade_output(done);
    return done;
}

BRect Matter::RenderClay(BRect r)
{
    if (m_init_status != 0)
        return BRect(0, 0, 0, 0);
    BRect snapped = snap(r);
    m_shading_parameters->rectangle = snapped;
    if (!IsClayEnabled())
        return RenderRubber(snapped);

    catch_up_intermediate();
    // Surface coefficients of another clay or light are stale everywhere
    // (the shadow map is always made whole); the output still changes only
    // where the request affects it.
    if (!m_coefficients_current && IsSurfaceShadeingEnabled())
        compute_surface(ImageBounds());
    BRect affected = compute_coefficients(snapped);
    m_coefficients_current = true;
    m_shading_parameters->rectangle = affected;
    return shade_output(affected);
}

BRect Matter::RenderAll()
{
    if (m_init_status != 0)
        return BRect(0, 0, 0, 0);
    bool fast = m_speed_flag;
    m_speed_flag = false;
    m_intermediate_current = false;
    m_coefficients_current = false;
    catch_up();
    m_shading_parameters->rectangle = ImageBounds();
    BRect rendered = shade_output(ImageBounds());
    m_speed_flag = fast;
    return rendered;
}
