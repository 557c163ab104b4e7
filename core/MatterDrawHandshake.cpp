// The asynchronous path of a Matter and the draw handshake: render requests
// go to the render looper, and a write of the output (the clay stage) and a
// draw of it (DrawIfNeeded) never overlap. Each side marks itself under
// m_handshake_lock and polls the other's mark.

#include "Matter.h"

#include <OS.h>

#include "MatterDrawer.h"
#include "RenderLooper.h"

// The clay stage inside r while no draw reads the output: after the
// handshake with DrawIfNeeded (which takes the drawing lock only once it
// has marked its draw), under the drawing lock that the shown image's own
// draws hold.
BRect Matter::shade_output(BRect r)
{
    begin_output_write();
    MatterDrawer* drawer = m_output_drawer;
    const bool locked = drawer != nullptr && drawer->LockDrawing();
    BRect rendered = render_clay_stage(r);
    if (locked)
        drawer->UnlockDrawing();
    end_output_write();
    return rendered;
}

// Waits until no draw reads the output, then marks it being written.
void Matter::begin_output_write()
{
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_handshake_lock);
            if (!m_drawing_in_progress) {
                m_rendering_in_progress = true;
                return;
            }
        }
        snooze(1000);
    }
}

void Matter::end_output_write()
{
    std::lock_guard<std::mutex> lock(m_handshake_lock);
    m_rendering_in_progress = false;
}

void Matter::RenderAsync(BRect r)
{
    if (m_render_looper != nullptr)
        m_render_looper->RenderAsync(r);
}

void Matter::DrawAsync(BRect r)
{
    std::lock_guard<std::mutex> lock(m_handshake_lock);
    m_pending_draw_rect = m_draw_pending ? (m_pending_draw_rect | r) : r;
    m_draw_pending = true;
}

BRect Matter::PendingDrawRect()
{
    std::lock_guard<std::mutex> lock(m_handshake_lock);
    return m_draw_pending ? m_pending_draw_rect : BRect(0, 0, -1, -1);
}

void Matter::DrawIfNeeded(MatterDrawer* drawer)
{
    if (drawer == nullptr)
        return;
    {
        std::lock_guard<std::mutex> lock(m_handshake_lock);
        // A loop already running picks up whatever is pending.
        if (!m_draw_pending || m_drawing_loop_active)
            return;
        m_drawing_loop_active = true;
    }
    for (;;) {
        BRect rect;
        {
            std::lock_guard<std::mutex> lock(m_handshake_lock);
            rect = m_pending_draw_rect;
            m_pending_draw_rect = BRect(0, 0, -1, -1);
            m_draw_pending = false;
        }
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(m_handshake_lock);
                if (!m_rendering_in_progress) {
                    m_drawing_in_progress = true;
                    break;
                }
            }
            snooze(1000);
        }
        if (drawer->LockDrawing()) {
            drawer->DrawMatter(rect);
            drawer->UnlockDrawing();
        }
        std::lock_guard<std::mutex> lock(m_handshake_lock);
        m_drawing_in_progress = false;
        if (!m_draw_pending) {
            m_drawing_loop_active = false;
            return;
        }
    }
}

void Matter::WaitForRenderingCompletes()
{
    if (m_render_looper != nullptr)
        m_render_looper->WaitForRenderingCompletes();
}

bool Matter::IsRenderingInProgress()
{
    return m_render_looper != nullptr && m_render_looper->IsRenderingInProgress();
}
