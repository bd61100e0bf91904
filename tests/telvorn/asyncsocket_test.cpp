// The socket whose connect does not block, against a listener on the
// loopback address and a port where nothing listens.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "runtime/zqasyncsocket.h"

namespace {

using namespace telvorn;

// A socket bound to a free loopback port, listening when asked.
class loopback_port {
public:
    explicit loopback_port(bool listening)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        if (listening) ::listen(fd_, 1);
    }
    ~loopback_port() { ::close(fd_); }
    std::uint16_t port() const { return port_; }

private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
};

bool blocking(int fd)
{
    return (::fcntl(fd, F_GETFL) & O_NONBLOCK) == 0;
}

TEST(AsyncSocket, ConnectsToAListenerWithoutBlocking)
{
    const loopback_port listener(true);
    TAsyncSocket s;
    s.AsyncConnect = true;
    s.Open("127.0.0.1", listener.port());
    EXPECT_TRUE(s.Connected());
    EXPECT_TRUE(blocking(s.Handle())) << "blocking mode is back after the connect step";
    EXPECT_EQ(s.CheckConnRes(2000), TWaitResult::wrSignaled);
    int err = -1;
    socklen_t len = sizeof err;
    ::getsockopt(s.Handle(), SOL_SOCKET, SO_ERROR, &err, &len);
    EXPECT_EQ(err, 0);
    s.Close();
    EXPECT_EQ(s.Handle(), -1);
    EXPECT_EQ(s.CheckConnRes(0), TWaitResult::wrError);
}

// Nothing listens: the connect step is under way, and the wait signals the
// refusal.
TEST(AsyncSocket, ClosedPortSignalsTheRefusal)
{
    std::uint16_t port = 0;
    {
        const loopback_port bound(false);
        port = bound.port();
    }
    TAsyncSocket s;
    s.AsyncConnect = true;
    s.Open("127.0.0.1", port);
    EXPECT_EQ(s.CheckConnRes(2000), TWaitResult::wrSignaled);
    int err = 0;
    socklen_t len = sizeof err;
    ::getsockopt(s.Handle(), SOL_SOCKET, SO_ERROR, &err, &len);
    EXPECT_EQ(err, ECONNREFUSED);
}

TEST(AsyncSocket, BlockingConnectAndBadInput)
{
    const loopback_port listener(true);
    TAsyncSocket s;
    s.Open("127.0.0.1", listener.port());
    EXPECT_TRUE(s.Connected());
    std::uint32_t on = 1;
    EXPECT_THROW(SocketIoctl(-1, FIONBIO, on), ERangeError);
}

}  // namespace
