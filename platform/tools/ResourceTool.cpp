// tovo-resources: writes the resource archives of the build.
//
//   tovo-resources pack MANIFEST ARCHIVE [--depfile FILE] [--search FOLDER]...
//       Reads the manifest (format in ResourceManifest.h) and writes the
//       resources as a stand-alone archive; the depfile lists the manifest
//       and every file it names, for the build to re-pack when one changes.
//   tovo-resources attach FILE ARCHIVE
//       Appends the archive to FILE (an executable or add-on), replacing the
//       archive FILE has already, so running it twice changes nothing.
//   tovo-resources list FILE
//       Prints the resources of FILE.
//
// Files are replaced by rename, never rewritten in place, so a failure
// leaves them as they were and a running program keeps its old image.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "ResourceArchive.h"
#include "ResourceManifest.h"

static const char kToolName[] = "tovo-resources";

static bool fail(const std::string& message)
{
    fprintf(stderr, "%s: %s\n", kToolName, message.c_str());
    return false;
}

static bool read_file(const std::string& path, std::vector<uint8>* bytes)
{
    FILE* file = fopen(path.c_str(), "rb");
    if (!file)
        return fail(path + ": " + strerror(errno));
    bytes->clear();
    uint8 buffer[65536];
    size_t count;
    while ((count = fread(buffer, 1, sizeof(buffer), file)) > 0)
        bytes->insert(bytes->end(), buffer, buffer + count);
    // fread returns 0 both at the end and on an error. Only ferror tells them apart, and it has to
    // be asked before fclose.
    bool ok = !ferror(file);
    fclose(file);
    return ok || fail(path + ": read error");
}

// Writes beside the target and renames over it, with the given permissions.
static bool replace_file(const std::string& path, const std::vector<uint8>& bytes, mode_t mode)
{
    // Staying in the target's folder keeps both names on one file system, which rename needs.
    std::string temporary = path + ".new-resources";
    // Only the owner may open the file until its contents are complete. A leftover from an
    // interrupted run is truncated and reused.
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return fail(temporary + ": " + strerror(errno));
    size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than asked, so done tracks progress and the loop sends the
        // rest.
        ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // Saved first, because close and unlink may overwrite errno.
            std::string reason = strerror(errno);
            close(fd);
            unlink(temporary.c_str());
            return fail(temporary + ": " + reason);
        }
        done += static_cast<size_t>(written);
    }
    // Mode and close come before rename, so the target's name never points to a file with the
    // temporary permissions or with a write error that only close reports.
    if (fchmod(fd, mode) != 0 || close(fd) != 0 || rename(temporary.c_str(), path.c_str()) != 0) {
        std::string reason = strerror(errno);
        unlink(temporary.c_str());
        return fail(path + ": " + reason);
    }
    return true;
}

// The returned function refers to bytes without copying them, so the vector must outlive it. Reads
// are cut at the end: with 100 bytes, 20 asked at offset 90 give 10, and offset 100 gives 0.
static BPrivate::resource_reader memory_reader(const std::vector<uint8>& bytes)
{
    return [&bytes](uint64 offset, void* buffer, size_t size) -> ssize_t {
        if (offset >= bytes.size())
            return 0;
        size_t count = std::min<size_t>(size, bytes.size() - static_cast<size_t>(offset));
        memcpy(buffer, bytes.data() + offset, count);
        return static_cast<ssize_t>(count);
    };
}

// Reads the archive at the end of bytes into items: B_ENTRY_NOT_FOUND when
// there is none, B_BAD_DATA when it is damaged.
static status_t read_items(const std::vector<uint8>& bytes,
                           std::vector<BPrivate::resource_item>* items, uint64* archiveOffset)
{
    std::vector<BPrivate::resource_index_entry> index;
    std::vector<uint8> archive;
    status_t status = BPrivate::read_resource_archive(memory_reader(bytes), bytes.size(), &index,
                                                      &archive, archiveOffset);
    if (status != B_OK)
        return status;
    items->clear();
    // Entry offsets are applied to archive, not to bytes, which may have other contents in front.
    // Each item gets its own copy of the data and stays valid after archive is gone.
    for (const BPrivate::resource_index_entry& entry : index) {
        BPrivate::resource_item item{entry.type, entry.id, entry.name, {}};
        item.data.assign(archive.begin() + static_cast<ptrdiff_t>(entry.offset),
                         archive.begin() + static_cast<ptrdiff_t>(entry.offset + entry.size));
        items->push_back(std::move(item));
    }
    return B_OK;
}

static std::string escape_for_depfile(const std::string& path)
{
    std::string escaped;
    for (char c : path) {
        if (c == ' ' || c == '#' || c == '\\')
            escaped.push_back('\\');
        if (c == '$')
            escaped.push_back('$');
        escaped.push_back(c);
    }
    return escaped;
}

// Gives "." for a bare name, so that joining it with a slash and a file name still works, and "/"
// for /a, whose folder part would otherwise be empty.
static std::string folder_of(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

static bool pack(const std::string& manifest, const std::string& output, const std::string& depfile,
                 const std::vector<std::string>& search)
{
    std::vector<uint8> text;
    if (!read_file(manifest, &text))
        return false;
    // The manifest's own folder comes first, so its files win over equally named ones in the
    // search folders.
    std::vector<std::string> folders{folder_of(manifest)};
    folders.insert(folders.end(), search.begin(), search.end());
    std::vector<manifest_entry> entries;
    std::string error;
    if (!parse_resource_manifest(std::string(text.begin(), text.end()), folders, &entries, &error))
        return fail(manifest + ": " + error);

    std::vector<BPrivate::resource_item> items;
    std::string dependencies = escape_for_depfile(output) + ": " + escape_for_depfile(manifest);
    for (const manifest_entry& entry : entries) {
        // For a text source this is already the final data. For a file source text is empty, and
        // read_file fills in the data.
        BPrivate::resource_item item{entry.type, entry.id, entry.name, entry.text};
        if (!entry.file.empty()) {
            if (!read_file(entry.file, &item.data))
                return false;
            dependencies += " \\\n  " + escape_for_depfile(entry.file);
        }
        items.push_back(std::move(item));
    }
    // The depfile follows only once the archive is in place. Nothing precedes a stand-alone
    // archive, hence the 0 where attach passes the length of the target's own bytes.
    if (!replace_file(output, BPrivate::build_resource_archive(items, 0), 0644))
        return false;
    if (!depfile.empty()) {
        dependencies += "\n";
        if (!replace_file(depfile, std::vector<uint8>(dependencies.begin(), dependencies.end()),
                          0644))
            return false;
    }
    return true;
}

static bool attach(const std::string& target, const std::string& archivePath)
{
    std::vector<uint8> archive;
    // The archive is taken apart and built again instead of being copied as it stands, because
    // build_resource_archive is given the offset where it will lie in the target.
    std::vector<BPrivate::resource_item> items;
    if (!read_file(archivePath, &archive))
        return false;
    if (read_items(archive, &items, nullptr) != B_OK)
        return fail(archivePath + ": not a resource archive");

    std::vector<uint8> bytes;
    if (!read_file(target, &bytes))
        return false;
    struct stat info;
    if (stat(target.c_str(), &info) != 0)
        return fail(target + ": " + strerror(errno));
    // The old items are not used further: attaching replaces and does not merge, so only the
    // offset where the old archive starts matters.
    std::vector<BPrivate::resource_item> old;
    uint64 end = bytes.size();
    status_t status = read_items(bytes, &old, &end);
    if (status == B_BAD_DATA)
        return fail(target + ": ends in a damaged resource archive; link it again");
    // After any other failure, such as no archive yet, the whole file is kept.
    if (status != B_OK)
        end = bytes.size();
    // Cuts off the old archive. If a 1000-byte file has one starting at 800, 800 bytes stay and
    // the new archive follows them.
    bytes.resize(static_cast<size_t>(end));
    std::vector<uint8> appended = BPrivate::build_resource_archive(items, end);
    bytes.insert(bytes.end(), appended.begin(), appended.end());
    // Carries over the permission, set-id and sticky bits, so an executable stays executable.
    return replace_file(target, bytes, info.st_mode & 07777);
}

static bool list(const std::string& path)
{
    std::vector<uint8> bytes;
    if (!read_file(path, &bytes))
        return false;
    std::vector<BPrivate::resource_item> items;
    status_t status = read_items(bytes, &items, nullptr);
    // A file with no archive is not a failure: items stays empty and nothing is printed.
    if (status == B_BAD_DATA)
        return fail(path + ": damaged resource archive");
    for (const BPrivate::resource_item& item : items) {
        char code[5];
        for (int i = 0; i < 4; i++) {
            // Takes the highest byte first, the order the manifest parser packs them in, so
            // 0x4d494d53 shows as MIMS. Bytes outside printable ASCII become a question mark.
            char c = static_cast<char>(item.type >> (24 - 8 * i));
            code[i] = c >= 32 && c < 127 ? c : '?';
        }
        code[4] = '\0';
        printf("'%s' %d \"%s\" %zu bytes\n", code, static_cast<int>(item.id), item.name.c_str(),
               item.data.size());
    }
    return true;
}

static int usage()
{
    fprintf(stderr,
            "usage: %s pack MANIFEST ARCHIVE [--depfile FILE] [--search FOLDER]...\n"
            "       %s attach FILE ARCHIVE\n"
            "       %s list FILE\n",
            kToolName, kToolName, kToolName);
    return 2;
}

// Exits with 0 on success, 1 when the command failed and 2 for wrong arguments. A known command
// with the wrong number of arguments falls through to the usage text at the end.
int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.empty())
        return usage();
    const std::string& command = arguments[0];
    if (command == "pack" && arguments.size() >= 3) {
        std::string depfile;
        std::vector<std::string> search;
        // Options come in pairs after pack, MANIFEST and ARCHIVE, so i stands at an option name. A
        // repeated --depfile keeps the last value, while --search adds folders in the order given.
        for (size_t i = 3; i < arguments.size(); i += 2) {
            if (i + 1 >= arguments.size())
                return usage();
            if (arguments[i] == "--depfile")
                depfile = arguments[i + 1];
            else if (arguments[i] == "--search")
                search.push_back(arguments[i + 1]);
            else
                return usage();
        }
        return pack(arguments[1], arguments[2], depfile, search) ? 0 : 1;
    }
    if (command == "attach" && arguments.size() == 3)
        return attach(arguments[1], arguments[2]) ? 0 : 1;
    if (command == "list" && arguments.size() == 2)
        return list(arguments[1]) ? 0 : 1;
    return usage();
}
