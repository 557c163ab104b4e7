/*
 * Lets a later launch of an application pass its files to the instance already running, over a
 * Unix stream socket whose path is built from the signature and the display. The sender connects,
 * writes a greeting and NUL-terminated paths, ends its writing half and waits for one answer byte.
 * The listener binds the socket and runs one thread that serves connections one after another,
 * calling the delivery function before it answers. Its destructor wakes that thread through a pipe
 * and joins it before closing the descriptors the thread polls.
 */
#include "SingleLaunch.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace BPrivate {

namespace {

// What a hand-over starts with, so that a stray connection is not taken for
// files to open; then NUL-terminated paths.
const char kGreeting[] = "single-launch 1";
const char kAnswer = 'k';
// A hand-over larger than this is not one.
const size_t kMaxHandOver = 1 << 20;
// How long the listener waits for a connection's bytes.
const int kReadTimeoutMilliseconds = 5000;

// False for an empty path or one that does not fit with its terminator: a sun_path of 108 bytes
// takes at most 107 characters. The copy leaves the NUL out; the memset has already put it there.
bool fill_address(const std::string& path, sockaddr_un* address)
{
    std::memset(address, 0, sizeof(*address));
    address->sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof(address->sun_path))
        return false;
    std::memcpy(address->sun_path, path.c_str(), path.size());
    return true;
}

// A folder only the user may enter, made when missing.
bool private_folder(const std::string& folder)
{
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    // lstat does not follow a symbolic link, so a link in the folder's place is refused, as is
    // another user's folder or one with any permission bit for group or others. This matters when
    // mkdir found something there already.
    struct stat info;
    return lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
           (info.st_mode & 0077) == 0;
}

// True may also mean end of stream or an error on the descriptor; the caller's recv tells which.
bool wait_for(int descriptor, short events, int timeoutMilliseconds)
{
    pollfd waiting = {descriptor, events, 0};
    for (;;) {
        int ready = poll(&waiting, 1, timeoutMilliseconds);
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

bool write_all(int descriptor, const char* bytes, size_t size)
{
    while (size > 0) {
        // MSG_NOSIGNAL makes a vanished peer an error here; SIGPIPE would by default end the
        // process. send may take only part of the bytes, so the loop goes on with the rest.
        ssize_t written = send(descriptor, bytes, size, MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= size_t(written);
    }
    return true;
}

int connect_to(const std::string& path)
{
    sockaddr_un address;
    if (!fill_address(path, &address))
        return -1;
    int descriptor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0)
        return -1;
    if (connect(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        close(descriptor);
        return -1;
    }
    return descriptor;
}

} // namespace

std::string single_launch_socket_path(const char* signature)
{
    // For example, "application/x-vnd.Demo" on display "wayland-0" with the runtime folder
    // "/run/user/1000" gives "/run/user/1000/x-vnd.Demo-wayland-0.socket". Slashes after the first
    // become "_", so the name stays a single path component.
    std::string name = signature != nullptr ? signature : "";
    size_t slash = name.find('/');
    if (slash != std::string::npos)
        name = name.substr(slash + 1);
    for (char& c : name) {
        if (c == '/' || c == '\0')
            c = '_';
    }
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform != nullptr &&
        (std::strncmp(platform, "offscreen", 9) == 0 || std::strncmp(platform, "minimal", 7) == 0))
        return std::string();
    const char* display = std::getenv("WAYLAND_DISPLAY");
    if (display == nullptr || display[0] == '\0')
        display = std::getenv("DISPLAY");
    if (name.empty() || display == nullptr || display[0] == '\0')
        return std::string();
    // WAYLAND_DISPLAY may hold an absolute path, whose slashes would otherwise name folders.
    std::string screen = display;
    for (char& c : screen) {
        if (c == '/')
            c = '_';
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string folder;
    if (runtime != nullptr && runtime[0] == '/') {
        folder = runtime;
    } else {
        folder = "/tmp/" + name + "-" + std::to_string(getuid());
        if (!private_folder(folder))
            return std::string();
    }
    std::string path = folder + "/" + name + "-" + screen + ".socket";
    return path.size() < sizeof(sockaddr_un::sun_path) ? path : std::string();
}

bool hand_over_to_running_instance(const std::string& socketPath,
                                   const std::vector<std::string>& paths, int timeoutMilliseconds)
{
    int descriptor = connect_to(socketPath);
    if (descriptor < 0)
        return false;
    // sizeof counts the greeting's own NUL, so it takes 16 bytes; "/a" and "/b" then add 3 each,
    // 22 in all. Without paths the greeting alone is still a valid hand-over.
    std::string bytes(kGreeting, sizeof(kGreeting));
    for (const std::string& path : paths)
        bytes.append(path.c_str(), path.size() + 1);
    char answer = 0;
    // The order matters: shutting down the writing half is the end of stream that serve() reads up
    // to, so without it no answer would come. A listener that rejects the bytes closes without
    // answering, recv gives 0 and the result is false.
    bool taken =
        bytes.size() <= kMaxHandOver && write_all(descriptor, bytes.data(), bytes.size()) &&
        shutdown(descriptor, SHUT_WR) == 0 && wait_for(descriptor, POLLIN, timeoutMilliseconds) &&
        recv(descriptor, &answer, 1, 0) == 1 && answer == kAnswer;
    close(descriptor);
    return taken;
}

std::unique_ptr<SingleLaunchListener> SingleLaunchListener::Start(const std::string& socketPath,
                                                                  delivery deliver)
{
    sockaddr_un address;
    if (!fill_address(socketPath, &address))
        return nullptr;
    int descriptor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0)
        return nullptr;
    // The socket file gets its permissions at bind, so the mask must already keep group and others
    // out. The mask belongs to the whole process and is put back once binding is over.
    mode_t mask = umask(0077);
    int bound = bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    if (bound != 0 && errno == EADDRINUSE) {
        // Someone answering there is a running instance; a socket nobody
        // answers on was left by one that ended without removing it.
        int other = connect_to(socketPath);
        // When another instance answers, bound stays nonzero and Start returns null below. The
        // probe sends nothing, so the instance that accepts it finds fewer bytes than a greeting
        // and ignores it.
        if (other >= 0) {
            close(other);
        } else if (unlink(socketPath.c_str()) == 0) {
            bound = bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        }
    }
    umask(mask);
    if (bound != 0 || listen(descriptor, 8) != 0) {
        close(descriptor);
        return nullptr;
    }
    return std::unique_ptr<SingleLaunchListener>(
        new SingleLaunchListener(socketPath, descriptor, std::move(deliver)));
}

SingleLaunchListener::SingleLaunchListener(const std::string& socketPath, int socket,
                                           delivery deliver)
    : m_path(socketPath), m_socket(socket), m_deliver(std::move(deliver))
{
    struct stat info;
    if (stat(m_path.c_str(), &info) == 0) {
        m_device = (unsigned long)info.st_dev;
        m_inode = (unsigned long)info.st_ino;
    }
    if (pipe2(m_wake, O_CLOEXEC) != 0)
        m_wake[0] = m_wake[1] = -1;
    // Started last, because the thread reads the socket and the pipe at once.
    m_thread = std::thread([this] { listen_loop(); });
}

SingleLaunchListener::~SingleLaunchListener()
{
    // The loop looks at the pipe only between connections, so a delivery under way is finished
    // first. Without a pipe, shutting down the socket is what ends the poll. The join means this
    // must not run on the listener's own thread.
    if (m_wake[1] >= 0) {
        char stop = 0;
        while (write(m_wake[1], &stop, 1) < 0 && errno == EINTR) {
        }
    } else {
        shutdown(m_socket, SHUT_RDWR);
    }
    m_thread.join();
    struct stat info;
    if (stat(m_path.c_str(), &info) == 0 && (unsigned long)info.st_dev == m_device &&
        (unsigned long)info.st_ino == m_inode)
        unlink(m_path.c_str());
    close(m_socket);
    if (m_wake[0] >= 0) {
        close(m_wake[0]);
        close(m_wake[1]);
    }
}

void SingleLaunchListener::listen_loop()
{
    for (;;) {
        pollfd waiting[2] = {{m_socket, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        int ready = poll(waiting, m_wake[0] >= 0 ? 2 : 1, -1);
        if (ready < 0 && errno == EINTR)
            continue;
        // Without a pipe only the first entry is polled, and the second keeps its revents of 0. A
        // stop is checked before accepting, so it wins over a connection that is waiting too.
        if (ready < 0 || (waiting[1].revents & POLLIN) != 0 ||
            (waiting[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0)
            return;
        int connection = accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0) {
            serve(connection);
            close(connection);
        }
    }
}

void SingleLaunchListener::serve(int connection)
{
    std::string bytes;
    char buffer[4096];
    for (;;) {
        if (!wait_for(connection, POLLIN, kReadTimeoutMilliseconds))
            return;
        ssize_t got = recv(connection, buffer, sizeof(buffer), 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return;
        if (got == 0)
            break;
        bytes.append(buffer, size_t(got));
        if (bytes.size() > kMaxHandOver)
            return;
    }
    // The last byte must be a NUL, so that each find below succeeds.
    if (bytes.size() < sizeof(kGreeting) ||
        std::memcmp(bytes.data(), kGreeting, sizeof(kGreeting)) != 0 || bytes.back() != '\0')
        return;
    std::vector<std::string> paths;
    // With the 22 bytes of "/a" and "/b", at goes 16, 19, 22: the NULs at 18 and 21 end the two
    // paths.
    for (size_t at = sizeof(kGreeting); at < bytes.size();) {
        size_t end = bytes.find('\0', at);
        paths.push_back(bytes.substr(at, end - at));
        at = end + 1;
    }
    m_deliver(paths);
    // Sent only after deliver has returned, so the time deliver takes counts against the sender's
    // timeout.
    write_all(connection, &kAnswer, 1);
}

} // namespace BPrivate
