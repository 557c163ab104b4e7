/*
 * Hands out the coverage tables used for anti-aliasing. The line table is computed at compile time
 * and needs no preparation, whereas the half-plane copy and the list of radius tables are null
 * until prepare_gupta_sproull_tables or an earlier allocation makes them. Writers work under one
 * mutex, and the getters read atomic pointers without it.
 */
#include "pixels/CoverageTables.h"

#include <array>
#include <atomic>
#include <mutex>

namespace {

// Guards the creation and filling of the half-plane copy, and s_half_plane_entries.
std::mutex s_table_lock;
std::atomic<int32*> s_half_plane_copy{nullptr};
int32 s_half_plane_entries = 0;
std::once_flag s_prepared;
const int32* s_radius_tables[kRadiusTableCount];
std::atomic<const int32* const*> s_radius_table_list{nullptr};

constexpr std::array<int32, kLineTableSize> make_line_table()
{
    std::array<int32, kLineTableSize> table{};
    // Integer division rounds down: entry 96 is 255 - 127 = 128, and the last, 191, is 255 - 253 =
    // 2, so the table never reaches 0.
    for (int32 i = 0; i < kLineTableSize; i++)
        table[i] = 255 - 255 * i / kLineTableSize;
    return table;
}

constexpr std::array<int32, kLineTableSize> kLineTable = make_line_table();

} // namespace

int32* allocate_gupta_sproull_table_halfplane(int32 entries)
{
    std::lock_guard<std::mutex> guard(s_table_lock);
    int32* copy = s_half_plane_copy.load();
    // The first positive size wins; a later call with another size gets the existing copy, not a
    // larger one.
    if (copy == nullptr && entries > 0) {
        // Kept for the life of the process.
        copy = new int32[entries]();
        s_half_plane_entries = entries;
        // Stored after the zeroing, so a reader that sees the pointer sees initialised entries,
        // though not necessarily filled ones.
        s_half_plane_copy.store(copy);
    }
    return copy;
}

int32* get_gupta_sproull_table_halfplane()
{
    return s_half_plane_copy.load();
}

void InitializeGuptaSproull(int32* halfPlane, const int32** radiusTables, int32 size)
{
    if (size != kHalfPlaneTableSize)
        return;
    static const int32* const kRadiusTables[kRadiusTableCount] = {
        gupta_sproull_table_radius1_precalc255, gupta_sproull_table_radius2_precalc255,
        gupta_sproull_table_radius3_precalc255, gupta_sproull_table_radius4_precalc255,
        gupta_sproull_table_radius5_precalc255, gupta_sproull_table_radius6_precalc255,
        gupta_sproull_table_radius7_precalc255, gupta_sproull_table_radius8_precalc255,
        gupta_sproull_table_radius9_precalc255, gupta_sproull_table_radius10_precalc255,
    };
    if (halfPlane != nullptr) {
        for (int32 i = 0; i < kHalfPlaneTableSize; i++)
            halfPlane[i] = gupta_sproull_table_halfplane_precalc255[i];
    }
    if (radiusTables != nullptr) {
        for (int32 i = 0; i < kRadiusTableCount; i++)
            radiusTables[i] = kRadiusTables[i];
    }
}

void prepare_gupta_sproull_tables()
{
    std::call_once(s_prepared, [] {
        int32* copy = allocate_gupta_sproull_table_halfplane(kHalfPlaneTableSize);
        // Taken only after the allocation has returned, because that function locks the same
        // non-recursive mutex and would deadlock.
        std::lock_guard<std::mutex> guard(s_table_lock);
        // A copy made smaller by an earlier caller is left as it is.
        InitializeGuptaSproull(s_half_plane_entries >= kHalfPlaneTableSize ? copy : nullptr,
                               s_radius_tables, kHalfPlaneTableSize);
        // Published last, so a non-null list already holds all ten addresses.
        s_radius_table_list.store(s_radius_tables);
    });
}

const int32* const* get_gupta_sproull_radius_tables()
{
    return s_radius_table_list.load();
}

const int32* get_gupta_sproull_line_table()
{
    return kLineTable.data();
}
