/*
 * Turns differences between a matter and a private copy of it into undo steps, and swaps those
 * steps back in on request. Commit cuts the rubber, clay and mask into tiles, stores the old bytes
 * of the tiles that differ and hands the step to push, which also enforces the memory bound. Undo
 * and Redo both go through step and swap_in, which exchange a step's bytes with the matter's and
 * write them to the baseline too, so that the next Commit sees no difference. Positions lie
 * between steps: m_cursor and m_saved count the steps applied. The mutex is not recursive, so push
 * takes it before calling drop_to_limit, and neither swap_in, drop_to_limit nor take_baseline may
 * lock it.
 */
#include "document/DocumentHistory.h"

#include <algorithm>
#include <cstring>

#include <Matter.h>

namespace {

// Tiles of 64 x 64 cells: small enough that a stroke keeps little beyond
// what it touched, large enough that the per-tile bookkeeping stays a
// fraction of the bytes (32 KB of rubber, 16 KB of clay per tile).
const int32 kTileSize = 64;

// The values index the arrays of kFieldCount fields and are stored in each Tile, so they must run
// from 0 without gaps.
enum
{
    kRubberField = 0,
    kClayField = 1,
    // The freeze mask, which a matter has only once it was asked for: a
    // matter without one counts as one that is 0 everywhere.
    kMaskField = 2,
};

// Zeros to compare with, and to copy from, where a matter has no mask: at
// least one tile row of the widest cell.
const uint8 kZeros[64 * 8] = {};

// The clay's layers (shading, shadows) belong to the light: the illumination
// editor switches them. The rubber layer is the view's.
const uint32 kClayLayers = MATTER_LAYER_SHADOW | MATTER_LAYER_SURFACE;

bool same_light(const illumination_t& a, const illumination_t& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool same_material(const material_t& a, const material_t& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

DocumentHistory::DocumentHistory(size_t limit) : m_limit(limit) {}

DocumentHistory::~DocumentHistory() = default;

// Gives a view into the matter's own memory, not a copy: writing through data changes the matter.
// False leaves fields unusable for the caller.
bool DocumentHistory::fields_of(Matter* matter, Field fields[kFieldCount]) const
{
    if (matter == nullptr || matter->InitStatus() != 0)
        return false;
    fields[kRubberField] = {(uint8*)matter->GetRubber(), matter->RubberIntegerWidth(),
                            matter->RubberIntegerHeight(), int32(sizeof(rubber_t))};
    fields[kClayField] = {(uint8*)matter->GetClay(), matter->ClayIntegerWidth(),
                          matter->ClayIntegerHeight(), int32(sizeof(float))};
    // The size comes from the image, so it is set even when there is no mask and data is null.
    // That keeps the tile arithmetic valid for an absent mask.
    fields[kMaskField] = {matter->GetFreezeMask(), matter->ImageIntegerWidth(),
                          matter->ImageIntegerHeight(), 1};
    return fields[kRubberField].data != nullptr && fields[kClayField].data != nullptr;
}

// Compares identity and sizes only, not contents. A match guarantees that tile indexes kept in
// steps and offsets into m_baseline still fit the matter. A mask that appeared or vanished does
// not break the match, since data pointers are not compared.
bool DocumentHistory::matches_baseline(Matter* matter, Field fields[kFieldCount]) const
{
    if (matter != m_matter || !fields_of(matter, fields))
        return false;
    for (int32 f = 0; f < kFieldCount; f++) {
        if (fields[f].width != m_shape[f].width || fields[f].height != m_shape[f].height)
            return false;
    }
    return true;
}

void DocumentHistory::Reset(Matter* matter, bool savedHere)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_steps.clear();
        m_cursor = 0;
        m_bytes = 0;
        // Position 0 is the state with no step applied, which is the present one now that the
        // steps are gone.
        m_saved = savedHere ? 0 : -1;
    }
    take_baseline(matter);
}

void DocumentHistory::take_baseline(Matter* matter)
{
    Field fields[kFieldCount];
    // Cleared first, so that an unusable matter leaves the history without a baseline; Commit,
    // Undo and Redo then return false until a usable one is taken.
    m_matter = nullptr;
    for (int32 f = 0; f < kFieldCount; f++) {
        m_baseline[f].clear();
        // clear alone keeps the capacity; this asks for the old copy's memory back before the new
        // one is allocated.
        m_baseline[f].shrink_to_fit();
        m_shape[f] = Field();
    }
    if (!fields_of(matter, fields))
        return;
    m_matter = matter;
    for (int32 f = 0; f < kFieldCount; f++) {
        m_shape[f] = fields[f];
        size_t size = size_t(fields[f].width) * size_t(fields[f].height) * fields[f].cell_bytes;
        if (fields[f].data != nullptr)
            m_baseline[f].assign(fields[f].data, fields[f].data + size);
        else
            m_baseline[f].assign(size, 0);
    }
    matter->Illumination(&m_illumination, &m_material);
    m_layers = matter->LayerState() & kClayLayers;
}

// Rounds up, so a partial tile at the right edge counts: a field 130 cells wide has (130 + 63) /
// 64 = 3 tiles across.
int32 DocumentHistory::tiles_across(const Field& field) const
{
    return (field.width + kTileSize - 1) / kTileSize;
}

int32 DocumentHistory::tile_count(const Field& field) const
{
    return tiles_across(field) * ((field.height + kTileSize - 1) / kTileSize);
}

// Tiles are numbered row by row, and those at the right and bottom edges are cut to the field. In
// a field of 130 x 100 cells of 4 bytes, tile 5 starts at column 128 and row 64, so its rows are
// 64 to 99, row_bytes is 520, left_bytes 512 and run_bytes 8. The field must not be empty, as
// across would be 0; loops bounded by tile_count never get here then.
DocumentHistory::TileRows DocumentHistory::tile_rows(const Field& field, int32 index) const
{
    const int32 across = tiles_across(field);
    const int32 left = (index % across) * kTileSize;
    const int32 top = (index / across) * kTileSize;
    const int32 right = std::min(left + kTileSize, field.width);
    TileRows rows;
    rows.top = top;
    rows.bottom = std::min(top + kTileSize, field.height);
    rows.row_bytes = size_t(field.width) * field.cell_bytes;
    rows.left_bytes = size_t(left) * field.cell_bytes;
    rows.run_bytes = size_t(right - left) * field.cell_bytes;
    return rows;
}

// Stops at the first row that differs. The baseline has the field's layout, so one offset serves
// both.
bool DocumentHistory::tile_differs(const Field& field, const uint8* baseline, int32 index) const
{
    const TileRows rows = tile_rows(field, index);
    for (int32 y = rows.top; y < rows.bottom; y++) {
        size_t offset = size_t(y) * rows.row_bytes + rows.left_bytes;
        const uint8* cells = field.data != nullptr ? field.data + offset : kZeros;
        if (std::memcmp(cells, baseline + offset, rows.run_bytes) != 0)
            return true;
    }
    return false;
}

// The field gives only the geometry; grid says which memory is meant, so the same call works on
// the matter's cells and on the baseline. When writing to the grid, packed must already hold the
// whole tile, as packed from a field of the same size.
void DocumentHistory::copy_tile(const Field& field, uint8* grid, int32 index,
                                std::vector<uint8>* packed, bool toPacked) const
{
    const TileRows rows = tile_rows(field, index);
    if (toPacked)
        packed->resize(rows.run_bytes * size_t(rows.bottom - rows.top));
    uint8* run = packed->data();
    for (int32 y = rows.top; y < rows.bottom; y++, run += rows.run_bytes) {
        // A field without cells (no mask) reads as zeros; it is never
        // written (swap_in makes the mask first).
        uint8* cells =
            grid != nullptr ? grid + size_t(y) * rows.row_bytes + rows.left_bytes : nullptr;
        if (toPacked)
            std::memcpy(run, cells != nullptr ? cells : kZeros, rows.run_bytes);
        else if (cells != nullptr)
            std::memcpy(cells, run, rows.run_bytes);
    }
}

bool DocumentHistory::Commit(Matter* matter, const char* name)
{
    Field fields[kFieldCount];
    if (!matches_baseline(matter, fields))
        return false;
    auto step = std::make_unique<Step>();
    step->name = name != nullptr ? name : "";
    for (int32 f = 0; f < kFieldCount; f++) {
        uint8* baseline = m_baseline[f].data();
        for (int32 index = 0; index < tile_count(fields[f]); index++) {
            if (!tile_differs(fields[f], baseline, index))
                continue;
            // The old bytes must be taken before the baseline is overwritten below, or undoing
            // would bring back the new state.
            Tile tile{f, index, {}};
            copy_tile(fields[f], baseline, index, &tile.bytes, true);
            // The baseline follows the matter: the tile as it is now.
            std::vector<uint8> now;
            copy_tile(fields[f], fields[f].data, index, &now, true);
            copy_tile(fields[f], baseline, index, &now, false);
            // Counted before the move, which takes the bytes out of tile.
            step->bytes += tile.bytes.size() + sizeof(Tile);
            step->tiles.push_back(std::move(tile));
        }
    }
    illumination_t illumination;
    material_t material;
    matter->Illumination(&illumination, &material);
    const uint32 layers = matter->LayerState() & kClayLayers;
    if (!same_light(illumination, m_illumination) || !same_material(material, m_material) ||
        layers != m_layers) {
        // The step gets the light from before the change, as the tiles do; the baseline then moves
        // on to the present one.
        step->has_light = true;
        step->illumination = m_illumination;
        step->material = m_material;
        step->layers = m_layers;
        m_illumination = illumination;
        m_material = material;
        m_layers = layers;
    }
    if (step->tiles.empty() && !step->has_light)
        return false;
    step->bytes += sizeof(Step) + step->name.size();

    push(std::move(step));
    return true;
}

void DocumentHistory::CommitPicture(std::unique_ptr<HistoryPicture> before, Matter* matter,
                                    const char* name, bool neutral)
{
    // Done before the joining test because the matter has changed in either case: a joined step
    // also needs the new baseline.
    take_baseline(matter);
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Only the last step with nothing undone qualifies. With undone steps ahead, the new step
        // has to go through push, which removes them.
        Step* last = m_cursor > 0 && m_cursor == m_steps.size() ? m_steps.back().get() : nullptr;
        if (neutral && last != nullptr && last->neutral && last->picture != nullptr) {
            // The state between the two is dropped; the step still goes back
            // to the one before the first.
            return;
        }
    }
    auto step = std::make_unique<Step>();
    step->name = name != nullptr ? name : "";
    step->neutral = neutral;
    step->bytes = sizeof(Step) + step->name.size() + (before != nullptr ? before->Bytes() : 0);
    step->picture = std::move(before);
    push(std::move(step));
}

void DocumentHistory::push(std::unique_ptr<Step> step)
{
    // With 5 steps and the cursor at 3, steps 3 and 4 are removed. A saved position of 4 is then
    // lost, while one of 3 or less remains.
    std::lock_guard<std::mutex> guard(m_lock);
    // A new step replaces the steps that were undone.
    if (m_saved > int64(m_cursor))
        m_saved = -1;
    while (m_steps.size() > m_cursor) {
        m_bytes -= m_steps.back()->bytes;
        m_steps.pop_back();
    }
    m_bytes += step->bytes;
    m_steps.push_back(std::move(step));
    m_cursor++;
    drop_to_limit();
}

// Needs m_lock held. A step larger than the limit first pushes out those before it and then goes
// itself, leaving an empty history whose baseline is still valid for the next Commit.
void DocumentHistory::drop_to_limit()
{
    while (m_bytes > m_limit && !m_steps.empty()) {
        if (m_cursor > 0) {
            m_bytes -= m_steps.front()->bytes;
            m_steps.pop_front();
            m_cursor--;
            // The state before the dropped step can no longer be reached.
            m_saved = m_saved > 0 ? m_saved - 1 : -1;
        } else {
            // Everything is undone: the oldest step is the present state's
            // next one, which the others build on. The farthest redo goes.
            m_bytes -= m_steps.back()->bytes;
            m_steps.pop_back();
            if (m_saved > int64(m_steps.size()))
                m_saved = -1;
        }
    }
}

// Exchanges what the step holds with what the matter shows, so the same code serves both
// directions. It needs m_lock held and a matter that passed matches_baseline.
void DocumentHistory::swap_in(Matter* matter, Step* step, const HistoryPictureSwap& swap)
{
    if (step->picture != nullptr) {
        m_last_local = false;
        const size_t before = step->picture->Bytes();
        // The swap may return another matter, so the baseline is taken anew from it. The callback
        // runs with m_lock held and must not call the history's locking methods.
        take_baseline(swap(step->picture.get()));
        // The state it holds now may be larger or smaller.
        const size_t after = step->picture->Bytes();
        // Subtracting first keeps the unsigned sums from wrapping, since both totals already
        // include the picture's old size.
        step->bytes = step->bytes - before + after;
        m_bytes = m_bytes - before + after;
        return;
    }
    Field fields[kFieldCount];
    fields_of(matter, fields);
    std::vector<uint8> shown;
    m_last_local = !step->has_light;
    m_last_rubber = BRect();
    m_last_clay = BRect();
    const float border = (float)matter->GetBorderSize();
    for (Tile& tile : step->tiles) {
        // A mask comes back into a matter that has dropped its own.
        if (tile.field == kMaskField && fields[kMaskField].data == nullptr)
            fields[kMaskField].data = matter->FreezeMask();
        const Field& field = fields[tile.field];
        // The tile's cells: rubber cells sit border cells off the image's
        // pixels, clay points half a pixel off. The mask shows nothing of
        // its own.
        const TileRows rows = tile_rows(field, tile.index);
        if (tile.field != kMaskField) {
            const float left = (float)(rows.left_bytes / field.cell_bytes);
            const float right = left + (float)(rows.run_bytes / field.cell_bytes) - 1;
            const float shift = tile.field == kRubberField ? border : 0.5f;
            // BRect edges are inclusive, hence the - 1. For a clay 101 points wide, tile 1 covers
            // points 64 to 100, which gives 63.5 to 99.5.
            BRect cells(left - shift, rows.top - shift, right - shift, rows.bottom - 1 - shift);
            BRect& changed = tile.field == kRubberField ? m_last_rubber : m_last_clay;
            // A default BRect is invalid, and joining with it would stretch the result to its
            // corner, so the first tile replaces it.
            changed = changed.IsValid() ? changed | cells : cells;
        }
        // The order matters: the shown cells are saved before they are overwritten, and the tile's
        // bytes go to both matter and baseline before the swap replaces them.
        copy_tile(field, field.data, tile.index, &shown, true);
        copy_tile(field, field.data, tile.index, &tile.bytes, false);
        copy_tile(field, m_baseline[tile.field].data(), tile.index, &tile.bytes, false);
        tile.bytes.swap(shown);
    }
    if (step->has_light) {
        illumination_t illumination;
        material_t material;
        matter->Illumination(&illumination, &material);
        // Were the requested values kept as the baseline instead of those read back, any rounding
        // would look like a change to the next Commit and create a step.
        matter->SetIllumination(&step->illumination, &step->material, false);
        // What the matter holds now, which may round the direction it was
        // given.
        matter->Illumination(&m_illumination, &m_material);
        step->illumination = illumination;
        step->material = material;
        const uint32 layers = matter->LayerState() & kClayLayers;
        // Only the clay's layer bits are exchanged; the other bits stay as the view has them.
        matter->SetLayerState((matter->LayerState() & ~kClayLayers) | step->layers);
        m_layers = step->layers;
        step->layers = layers;
    }
}

bool DocumentHistory::Undo(Matter* matter, const HistoryPictureSwap& swap)
{
    return step(matter, false, swap);
}

bool DocumentHistory::Redo(Matter* matter, const HistoryPictureSwap& swap)
{
    return step(matter, true, swap);
}

// Uncommitted changes are not detected here: those inside the step's tiles are swapped into it
// with the rest, so Commit belongs before this call.
bool DocumentHistory::step(Matter* matter, bool redo, const HistoryPictureSwap& swap)
{
    Field fields[kFieldCount];
    if (!matches_baseline(matter, fields))
        return false;
    std::lock_guard<std::mutex> guard(m_lock);
    if (redo ? m_cursor >= m_steps.size() : m_cursor == 0)
        return false;
    // With the cursor at 3, undo swaps step 2 and moves to 2; redo from there swaps step 2 again
    // and returns to 3.
    swap_in(matter, m_steps[redo ? m_cursor : m_cursor - 1].get(), swap);
    m_cursor = redo ? m_cursor + 1 : m_cursor - 1;
    return true;
}

bool DocumentHistory::LastChange(BRect* rubber, BRect* clay) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    *rubber = m_last_rubber;
    *clay = m_last_clay;
    return m_last_local;
}

bool DocumentHistory::CanUndo() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_cursor > 0;
}

bool DocumentHistory::CanRedo() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_cursor < m_steps.size();
}

std::string DocumentHistory::UndoName() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_cursor > 0 ? m_steps[m_cursor - 1]->name : std::string();
}

std::string DocumentHistory::RedoName() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_cursor < m_steps.size() ? m_steps[m_cursor]->name : std::string();
}

int32 DocumentHistory::CountSteps() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Undone steps that can still be redone are counted too.
    return int32(m_steps.size());
}

size_t DocumentHistory::Bytes() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_bytes;
}

size_t DocumentHistory::BaselineBytes() const
{
    // Includes the mask's share, one byte per image pixel, even when the matter has no mask, as
    // its baseline is then filled with zeros.
    size_t bytes = 0;
    for (const std::vector<uint8>& field : m_baseline)
        bytes += field.size();
    return bytes;
}

size_t DocumentHistory::Limit() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_limit;
}

void DocumentHistory::SetLimit(size_t limit)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_limit = limit;
    drop_to_limit();
}

void DocumentHistory::MarkSaved()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_saved = int64(m_cursor);
}

void DocumentHistory::ForgetSaved()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_saved = -1;
}

// Position n lies before step n, so a saved position of 3 and a cursor of 5 are separated by steps
// 3 and 4. Equal positions leave the loop empty and give true. Changes not yet committed are not
// seen.
bool DocumentHistory::AtSaved() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_saved < 0)
        return false;
    // Only neutral steps may lie between the two positions.
    const size_t low = std::min(size_t(m_saved), m_cursor);
    const size_t high = std::max(size_t(m_saved), m_cursor);
    for (size_t index = low; index < high; index++) {
        if (!m_steps[index]->neutral)
            return false;
    }
    return true;
}
