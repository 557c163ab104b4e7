#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <Rect.h>
#include <SupportDefs.h>
#include <clay/Illumination.h>

class Matter;

// The whole state a picture step keeps (a new picture, a fill, a new scale
// replace the images and the matter): made and swapped by the document, only
// held and counted by the history.
class HistoryPicture
{
public:
    virtual ~HistoryPicture() = default;
    // What it holds, for the bound.
    virtual size_t Bytes() const = 0;
};

// Swaps the document's state with the picture's (which then holds the state
// left) and returns the document's matter after the swap.
using HistoryPictureSwap = std::function<Matter*(HistoryPicture*)>;

// The default bound of a document's history, in bytes.
#define TOVO_DEFAULT_HISTORY_BYTES (size_t(256) << 20)
// The setting for the bound: an int32 of megabytes in the document
// handler's preferences (its settings file), 256 when absent.
#define TOVO_HISTORY_MEMORY_KEY "UndoMemoryMB"

// The undo history of one document: many levels of steps, each one user
// action (a stroke from press to release, a stamp, a light change, a new
// picture). A step keeps only the tiles of the rubber and the clay that the
// action changed, and the light, material and clay layers when they changed
// (a picture step: the whole picture it replaced), so a history costs what was
// touched, not whole copies.
//
// How a step is found: the history keeps a baseline, a copy of the fields
// and of the light as they were after the last step. Commit compares the
// matter with it tile by tile (memcmp, so the comparison is exact and needs
// nothing from the tool), takes the baseline's content of every tile that
// differs into a new step and brings the baseline up to date. A step holds
// the side of each tile that is not shown: undoing swaps it with the
// matter's, so the step then holds what redoing brings back, and redo is
// the same swap again. Every tool, present or future, is covered without
// code of its own, including cells of the rubber's border that no render
// touches.
//
// The bound counts the steps' bytes; the oldest steps are dropped first (a
// step larger than the bound is dropped at once; with every step undone the
// farthest redo step goes, since the others build on the next one). The
// baseline is one copy of the rubber and the clay on top of the bound.
//
// Saved state: MarkSaved() remembers the position; AtSaved() says whether
// the matter is at that position again, or separated from it only by
// neutral steps (false once it can no longer be reached, after its steps
// were dropped or replaced).
//
// Threads and locks: Reset, Commit, Undo and Redo change the matter and run
// under the document's lock. The names, counts, bytes and the saved state
// may be read from any thread (the window's, for its menu): an internal
// mutex guards them.
class DocumentHistory
{
public:
    explicit DocumentHistory(size_t limit = TOVO_DEFAULT_HISTORY_BYTES);
    ~DocumentHistory();

    // Forgets every step and takes the matter (null or unusable: none) as
    // the baseline. The saved position becomes the present one when
    // savedHere, else unreachable.
    void Reset(Matter* matter, bool savedHere);
    // Records what changed since the last step under name; false (and no
    // step) when nothing did or the matter is not the baseline's.
    bool Commit(Matter* matter, const char* name);
    // Records a picture step: before is the document's state before the
    // change, matter the one after it, which becomes the baseline. A
    // neutral step (a new working scale) changes nothing the user saves:
    // the states on either side of it count as the same for AtSaved, and a
    // neutral step right after another (the last, nothing undone) joins it,
    // so that a series of scalings keeps one picture, not one per step.
    void CommitPicture(std::unique_ptr<HistoryPicture> before, Matter* matter, const char* name,
                       bool neutral = false);
    // Brings back the state before the last step (after the next one);
    // false when there is none. A picture step is swapped through swap. The
    // caller renders again.
    bool Undo(Matter* matter, const HistoryPictureSwap& swap);
    bool Redo(Matter* matter, const HistoryPictureSwap& swap);
    // What the last Undo or Redo put back, so that only that is rendered
    // again: the rubber cells as an image rectangle, the clay points as a
    // clay rectangle (invalid when none). False when it changed the light or
    // the picture, after which everything is rendered again.
    bool LastChange(BRect* rubber, BRect* clay) const;

    bool CanUndo() const;
    bool CanRedo() const;
    // The name of the step Undo (Redo) would take back (bring back); empty
    // when there is none.
    std::string UndoName() const;
    std::string RedoName() const;
    int32 CountSteps() const;
    // The bytes held by the steps (the bound applies to these).
    size_t Bytes() const;
    // The bytes of the baseline copy.
    size_t BaselineBytes() const;
    size_t Limit() const;
    // Drops the oldest steps until the bytes fit.
    void SetLimit(size_t limit);

    void MarkSaved();
    void ForgetSaved();
    bool AtSaved() const;

private:
    // Rubber, clay and freeze mask.
    static const int32 kFieldCount = 3;

    struct Tile
    {
        int32 field;
        int32 index;
        std::vector<uint8> bytes;
    };
    struct Step
    {
        std::string name;
        std::vector<Tile> tiles;
        // The light, the material and the clay's layers.
        bool has_light = false;
        illumination_t illumination;
        material_t material;
        uint32 layers = 0;
        std::unique_ptr<HistoryPicture> picture;
        bool neutral = false;
        size_t bytes = 0;
    };
    // One field of the matter seen as rows of cells.
    struct Field
    {
        uint8* data = nullptr;
        int32 width = 0;
        int32 height = 0;
        int32 cell_bytes = 0;
    };

    // Where a tile's rows lie in its field: rows top .. bottom - 1, each
    // run_bytes long from left_bytes into the row.
    struct TileRows
    {
        int32 top;
        int32 bottom;
        size_t row_bytes;
        size_t left_bytes;
        size_t run_bytes;
    };

    bool fields_of(Matter* matter, Field fields[kFieldCount]) const;
    TileRows tile_rows(const Field& field, int32 index) const;
    bool matches_baseline(Matter* matter, Field fields[kFieldCount]) const;
    // The number of tiles across and down a field.
    int32 tiles_across(const Field& field) const;
    int32 tile_count(const Field& field) const;
    // Whether the field and the baseline differ inside the tile.
    bool tile_differs(const Field& field, const uint8* baseline, int32 index) const;
    // Copies the tile between the field (or baseline) and a packed buffer.
    void copy_tile(const Field& field, uint8* grid, int32 index, std::vector<uint8>* packed,
                   bool toPacked) const;
    void swap_in(Matter* matter, Step* step, const HistoryPictureSwap& swap);
    // Takes matter's fields and light as the baseline, keeping the steps.
    void take_baseline(Matter* matter);
    // Puts step after the present position, dropping the undone steps.
    void push(std::unique_ptr<Step> step);
    bool step(Matter* matter, bool redo, const HistoryPictureSwap& swap);
    void drop_to_limit();

    std::vector<uint8> m_baseline[kFieldCount];
    Field m_shape[kFieldCount];
    const Matter* m_matter = nullptr;
    illumination_t m_illumination = {};
    material_t m_material = {};
    uint32 m_layers = 0;

    mutable std::mutex m_lock;
    std::deque<std::unique_ptr<Step>> m_steps;
    // Steps applied: m_steps[0 .. m_cursor - 1] are undoable.
    size_t m_cursor = 0;
    // What the last step taken back or brought back changed (LastChange).
    bool m_last_local = false;
    BRect m_last_rubber;
    BRect m_last_clay;
    // The position of the saved state, -1 when unreachable.
    int64 m_saved = 0;
    size_t m_bytes = 0;
    size_t m_limit;
};
