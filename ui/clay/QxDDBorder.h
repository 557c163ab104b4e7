#pragma once

// A frame drawn in nine slices from a small master picture: the master's four
// corners at the frame's corners, its middle column tiled along the top and
// bottom edges, its middle row along the left and right edges; the centre is
// left alone. The border keeps its right and bottom edges on the host view's,
// never smaller than the master.
//
// With a negative mode the master is modelled: a clay drawer of the master's
// size (named "client") holds a dome of the configured radius (height
// sqrt(Radius² - d²), d measured from a half-pixel band through the master's
// centre), lit with the border's illumination and colour (surface layer
// only), and shaped by anti-aliased disks of the radius at its four corners
// (each disk's centre the radius in from its corner). Otherwise the given
// pixels (0xAARRGGBB, MasterWidth x MasterHeight, row after row) are the
// master.
//
// Configuration keys: int32 "MasterWidth", "MasterHeight", float "Radius",
// int32 "Mode", int32 "red", "green", "blue" and the illumination and
// material keys without prefix. The constructor's arguments are written into
// the configuration over what it held.
//
// Threads: the host window's thread with the window locked.

#include <vector>

#include "clay/Illumination.h"
#include "color/QxColor.h"
#include "host/QxDirectDrawer.h"

class BBitmap;
class QxDDClay;

class QxDDBorder : public QxDirectDrawer
{
public:
    // configuration may be null; pixels (may be null) are copied.
    QxDDBorder(BRect frame, const char* name, int32 flags, BMessage* configuration,
               int32 masterWidth, int32 masterHeight, int32 mode, QxColor color,
               const uint32* pixels);
    ~QxDDBorder() override;

    void DirectDraw(BRect update, BBitmap* target) override;

    // As QxDDClay's; a modelled master is made again after each change.
    void SetIllumination(const illumination_t* illumination, const material_t* material);
    void Illumination(illumination_t* illumination, material_t* material) const;
    uint32 LayerState() const;
    void SetLayerState(uint32 state);
    void EnableLayer(uint32 bits);
    void DisableLayer(uint32 bits);
    QxColor Color() const { return m_color; }
    void SetColor(QxColor color);

    int32 MasterWidth() const { return m_master_width; }
    int32 MasterHeight() const { return m_master_height; }
    // The master's pixels, MasterWidth x MasterHeight, row after row.
    const uint32* Master() const { return m_master.data(); }
    QxDDClay* Client() const { return m_client; }

protected:
    // The corners' size in the master: half of it, rounded down.
    int32 CornerWidth() const { return m_master_width / 2; }
    int32 CornerHeight() const { return m_master_height / 2; }

private:
    void model_master();

    int32 m_master_width;
    int32 m_master_height;
    int32 m_mode;
    float m_radius;
    QxColor m_color;
    std::vector<uint32> m_master;
    QxDDClay* m_client = nullptr;
};
