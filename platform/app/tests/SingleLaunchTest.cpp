// The rendezvous of a single-launch application's instances, without Qt:
// a listener in one place, hand-overs to it from the same process.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include <ScopedVariable.h>
#include <TemporaryFolder.h>

#include "../private/SingleLaunch.h"

using namespace BPrivate;
namespace fs = std::filesystem;

namespace {

// Gives each test a socket path in a temporary folder and collects the path lists that a listener
// reports. The callback may run on another thread, so m_received is touched only under m_lock. The
// callback also captures the fixture, so a listener must not outlive it; the tests keep theirs in
// local variables.
class SingleLaunchTest : public testing::Test
{
protected:
    std::unique_ptr<SingleLaunchListener> Listen()
    {
        return SingleLaunchListener::Start(m_socket, [this](const std::vector<std::string>& paths) {
            std::lock_guard<std::mutex> lock(m_lock);
            m_received.push_back(paths);
        });
    }
    std::vector<std::vector<std::string>> Received()
    {
        // Returns a copy, so the caller can compare it after the lock is released.
        std::lock_guard<std::mutex> lock(m_lock);
        return m_received;
    }

    // The order of these three matters: members are initialized as declared, and each path is
    // built from the one before.
    TemporaryFolder m_temporary{"tovo-single-launch"};
    const std::string m_folder = m_temporary.Path();
    const std::string m_socket = m_folder + "/test.socket";
    std::mutex m_lock;
    std::vector<std::vector<std::string>> m_received;
};

// Walks through a listener's whole life: refused before it starts, served while it runs, refused
// again after it ends.
TEST_F(SingleLaunchTest, HandOversReachTheListenerInOrder)
{
    EXPECT_FALSE(hand_over_to_running_instance(m_socket, {"/a.png"}, 5000)) << "nobody listens";
    std::unique_ptr<SingleLaunchListener> listener = Listen();
    ASSERT_NE(listener, nullptr);
    struct stat info;
    ASSERT_EQ(stat(m_socket.c_str(), &info), 0);
    // The mask keeps the bits of group and others: 0600 gives 0 and passes, 0755 gives 055 and
    // fails.
    EXPECT_EQ(info.st_mode & 0077, 0u) << "others may not connect";

    // Covers a path with blanks, an empty list, which must still arrive as an entry of its own,
    // and bytes outside ASCII.
    const std::vector<std::vector<std::string>> handed = {
        {"/photos/a.png", "/documents/face with blanks.tovo"},
        {},
        {"/\xc3\xa9t\xc3\xa9.jpg"},
    };
    for (const std::vector<std::string>& paths : handed)
        EXPECT_TRUE(hand_over_to_running_instance(m_socket, paths, 5000));
    // Compared without any wait, so a hand-over may return true only after the callback has stored
    // its paths.
    EXPECT_EQ(Received(), handed);

    // Only one listener at a time; once it has gone, nobody takes files.
    EXPECT_EQ(Listen(), nullptr);
    // Destroying the listener must also remove the socket file.
    listener.reset();
    EXPECT_FALSE(fs::exists(m_socket));
    EXPECT_FALSE(hand_over_to_running_instance(m_socket, {"/a.png"}, 5000));
}

TEST_F(SingleLaunchTest, AStaleSocketIsReplaced)
{
    // The socket of an instance that ended without removing it.
    int stale = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, m_socket.c_str());
    ASSERT_EQ(bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    // Closing a bound socket leaves its file behind, so the path exists although nobody listens
    // there.
    close(stale);
    ASSERT_TRUE(fs::exists(m_socket));

    std::unique_ptr<SingleLaunchListener> listener = Listen();
    ASSERT_NE(listener, nullptr);
    EXPECT_TRUE(hand_over_to_running_instance(m_socket, {"/b.png"}, 5000));
    EXPECT_EQ(Received(), (std::vector<std::vector<std::string>>{{"/b.png"}}));
}

TEST_F(SingleLaunchTest, StrayConnectionsAreNotTakenForFiles)
{
    std::unique_ptr<SingleLaunchListener> listener = Listen();
    ASSERT_NE(listener, nullptr);
    // Three inputs: text of another protocol, no bytes at all, and a hand-over cut short. The last
    // needs its explicit length, as a plain literal would stop at the inner zero: 15 characters,
    // the zero and 7 more make 23, which leaves out the literal's closing zero.
    for (const std::string& bytes : {std::string("GET / HTTP/1.0\r\n\r\n"), std::string(),
                                     std::string("single-launch 1\0/no-end", 23)}) {
        int stray = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, m_socket.c_str());
        ASSERT_EQ(connect(stray, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        ASSERT_EQ(send(stray, bytes.data(), bytes.size(), 0), ssize_t(bytes.size()));
        // Ends only the sending direction: the listener sees the end of the data, while this side
        // can still read an answer.
        shutdown(stray, SHUT_WR);
        char answer;
        // Zero means that the peer closed without sending; an answer would give 1 and an error -1.
        EXPECT_EQ(recv(stray, &answer, 1, 0), 0) << "closed without an answer";
        close(stray);
    }
    // A proper hand-over afterwards shows that the listener survived the strays, and the single
    // entry below shows that none of them was reported.
    EXPECT_TRUE(hand_over_to_running_instance(m_socket, {"/c.png"}, 5000));
    EXPECT_EQ(Received(), (std::vector<std::vector<std::string>>{{"/c.png"}}));
}

TEST_F(SingleLaunchTest, TheSocketLivesInTheUsersRuntimeFolderForOneScreen)
{
    ScopedVariable runtime("XDG_RUNTIME_DIR"), display("DISPLAY"), wayland("WAYLAND_DISPLAY"),
        platform("QT_QPA_PLATFORM");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("QT_QPA_PLATFORM");
    setenv("DISPLAY", ":18", 1);
    setenv("XDG_RUNTIME_DIR", m_folder.c_str(), 1);
    // The file name joins the part of the signature after its slash, a hyphen and the screen's
    // name. An empty signature gives an empty path.
    EXPECT_EQ(single_launch_socket_path("application/x-vnd.PLEK-Tovo"),
              m_folder + "/x-vnd.PLEK-Tovo-:18.socket");
    EXPECT_EQ(single_launch_socket_path(""), "");
    // DISPLAY is still set, so this also shows that the Wayland name wins. Its slashes become
    // underscores, which keeps the name a single file in the folder.
    setenv("WAYLAND_DISPLAY", "/run/user/wayland-1", 1);
    EXPECT_EQ(single_launch_socket_path("application/x-vnd.PLEK-Tovo"),
              m_folder + "/x-vnd.PLEK-Tovo-_run_user_wayland-1.socket");

    // Headless runs and runs without a screen each run alone.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    EXPECT_EQ(single_launch_socket_path("application/x-vnd.PLEK-Tovo"), "");
    unsetenv("QT_QPA_PLATFORM");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("DISPLAY");
    EXPECT_EQ(single_launch_socket_path("application/x-vnd.PLEK-Tovo"), "");
    // A screen is needed again, or the path would be empty for that reason and the fallback folder
    // would not be reached.
    setenv("DISPLAY", ":18", 1);

    // Without one: a folder of the user's own in /tmp.
    unsetenv("XDG_RUNTIME_DIR");
    std::string path = single_launch_socket_path("application/x-vnd.tovo-single-launch-test");
    ASSERT_FALSE(path.empty());
    struct stat info;
    // The test never creates this folder, so asking for the path must itself provide it, owned by
    // the user and closed to everybody else.
    ASSERT_EQ(stat(fs::path(path).parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, getuid());
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // This folder lies outside m_temporary, so the test removes it itself.
    fs::remove_all(fs::path(path).parent_path());
}

} // namespace
