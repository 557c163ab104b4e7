#include "ImageSymbols.h"

#include <elf.h>

#include "image.h"

namespace BPrivate {

namespace {

struct dynamic_tables
{
    const ElfW(Sym) * symbols = nullptr;
    const char* strings = nullptr;
    size_t stringsSize = 0;
    const uint32* hash = nullptr;
    const uint32* gnuHash = nullptr;
};

// glibc rewrites the dynamic section's addresses to run-time ones when it
// loads an object, except on the few machines whose dynamic section is
// read-only; an address below the load base is still a file offset.
const void* runtime_address(const struct link_map* map, ElfW(Addr) value)
{
    if (value < map->l_addr)
        value += map->l_addr;
    return reinterpret_cast<const void*>(value);
}

bool read_tables(const struct link_map* map, dynamic_tables* tables)
{
    if (!map->l_ld)
        return false;
    for (const ElfW(Dyn)* entry = map->l_ld; entry->d_tag != DT_NULL; entry++) {
        switch (entry->d_tag) {
        case DT_SYMTAB:
            tables->symbols =
                static_cast<const ElfW(Sym)*>(runtime_address(map, entry->d_un.d_ptr));
            break;
        case DT_STRTAB:
            tables->strings = static_cast<const char*>(runtime_address(map, entry->d_un.d_ptr));
            break;
        case DT_STRSZ:
            tables->stringsSize = entry->d_un.d_val;
            break;
        case DT_HASH:
            tables->hash = static_cast<const uint32*>(runtime_address(map, entry->d_un.d_ptr));
            break;
        case DT_GNU_HASH:
            tables->gnuHash = static_cast<const uint32*>(runtime_address(map, entry->d_un.d_ptr));
            break;
        default:
            break;
        }
    }
    return tables->symbols && tables->strings && (tables->hash || tables->gnuHash);
}

// The table has no count of its own: the classic hash table's chain count is
// one, and the GNU hash table gives it through its last chain.
uint32 symbol_count(const dynamic_tables& tables)
{
    if (tables.hash)
        return tables.hash[1];
    // Layout: bucket count, first hashed symbol, bloom words, bloom shift,
    // the bloom words (ElfW(Addr) each), the buckets, then one chain word
    // per hashed symbol whose lowest bit marks the end of its chain.
    const uint32* header = tables.gnuHash;
    uint32 bucketCount = header[0];
    uint32 firstHashed = header[1];
    uint32 bloomCount = header[2];
    const ElfW(Addr)* bloom = reinterpret_cast<const ElfW(Addr)*>(header + 4);
    const uint32* buckets = reinterpret_cast<const uint32*>(bloom + bloomCount);
    const uint32* chains = buckets + bucketCount;
    uint32 last = 0;
    for (uint32 i = 0; i < bucketCount; i++)
        last = buckets[i] > last ? buckets[i] : last;
    if (last < firstHashed)
        return firstHashed;
    while ((chains[last - firstHashed] & 1) == 0)
        last++;
    return last + 1;
}

// The ELF64_ST_ macros read the same one-byte fields as their 32-bit twins.
int32 kind_of(const ElfW(Sym) & symbol)
{
    switch (ELF64_ST_TYPE(symbol.st_info)) {
    case STT_FUNC:
    case STT_GNU_IFUNC:
        return B_SYMBOL_TYPE_TEXT;
    case STT_OBJECT:
    case STT_COMMON:
    case STT_TLS:
        return B_SYMBOL_TYPE_DATA;
    default:
        return 0;
    }
}

bool is_exported(const ElfW(Sym) & symbol)
{
    if (symbol.st_shndx == SHN_UNDEF || symbol.st_name == 0)
        return false;
    int binding = ELF64_ST_BIND(symbol.st_info);
    if (binding != STB_GLOBAL && binding != STB_WEAK && binding != STB_GNU_UNIQUE)
        return false;
    int visibility = ELF64_ST_VISIBILITY(symbol.st_other);
    return visibility == STV_DEFAULT || visibility == STV_PROTECTED;
}

} // namespace

status_t read_exported_symbols(const struct link_map* map, std::vector<exported_symbol>* symbols)
{
    symbols->clear();
    dynamic_tables tables;
    if (!map || !read_tables(map, &tables))
        return B_BAD_DATA;
    uint32 count = symbol_count(tables);
    for (uint32 i = 0; i < count; i++) {
        const ElfW(Sym)& symbol = tables.symbols[i];
        int32 kind = kind_of(symbol);
        if (!kind || !is_exported(symbol) || symbol.st_name >= tables.stringsSize)
            continue;
        exported_symbol entry;
        entry.name = tables.strings + symbol.st_name;
        entry.kind = kind;
        int type = ELF64_ST_TYPE(symbol.st_info);
        if (type == STT_TLS || type == STT_GNU_IFUNC)
            entry.address = nullptr;
        else if (symbol.st_shndx == SHN_ABS)
            entry.address = reinterpret_cast<void*>(symbol.st_value);
        else
            entry.address = reinterpret_cast<void*>(map->l_addr + symbol.st_value);
        symbols->push_back(entry);
    }
    return B_OK;
}

} // namespace BPrivate
