#pragma once

// The rendezvous of a single-launch application's instances (one user, one
// signature): the first instance listens on a Unix socket in the user's
// runtime folder; a later launch hands its files to it there and ends.
// Internal to the platform library (BApplication::Run uses it).

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace BPrivate {

// $XDG_RUNTIME_DIR/NAME-DISPLAY.socket, NAME the signature's text after its
// first "/" and DISPLAY the window system's display ($WAYLAND_DISPLAY, else
// $DISPLAY), so that only launches on the same screen meet; without a
// runtime folder, a folder of the user's own (mode 0700) in /tmp. Empty
// (every launch runs alone) without a display, under Qt's offscreen or
// minimal platform (headless runs, tests), or when no safe place exists.
std::string single_launch_socket_path(const char* signature);

// Gives paths (absolute file paths, maybe none) to the instance listening at
// socketPath; true once it has taken them. False at once when nobody
// listens, and after timeoutMilliseconds when the listener does not answer.
bool hand_over_to_running_instance(const std::string& socketPath,
                                   const std::vector<std::string>& paths, int timeoutMilliseconds);

// Listens at socketPath (a stale socket there, whose instance is gone, is
// replaced); every hand-over's paths go to deliver, called on the listener's
// own thread. Null when the socket cannot be made, or another instance
// listens there already. The destructor stops listening and removes the
// socket if it is still this listener's.
class SingleLaunchListener
{
public:
    typedef std::function<void(const std::vector<std::string>& paths)> delivery;

    static std::unique_ptr<SingleLaunchListener> Start(const std::string& socketPath,
                                                       delivery deliver);
    ~SingleLaunchListener();

private:
    SingleLaunchListener(const std::string& socketPath, int socket, delivery deliver);
    SingleLaunchListener(const SingleLaunchListener&) = delete;
    SingleLaunchListener& operator=(const SingleLaunchListener&) = delete;

    void listen_loop();
    void serve(int connection);

    std::string m_path;
    int m_socket;
    int m_wake[2];
    delivery m_deliver;
    // The socket file's identity, so that only our own is removed.
    unsigned long m_device = 0;
    unsigned long m_inode = 0;
    std::thread m_thread;
};

} // namespace BPrivate
