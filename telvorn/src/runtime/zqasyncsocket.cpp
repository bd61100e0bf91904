/*
 * Opens TCP connections and waits a bounded time for the peer. Open resolves the host, creates the
 * descriptor and hands the address to the virtual DoConnect, which the asynchronous class wraps in
 * a switch to non-blocking mode and back. CheckConnRes then polls the same descriptor, which the
 * object owns until Close.
 */
#include "zqasyncsocket.h"

#include <netdb.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <memory>

namespace telvorn {

int SocketIoctl(int Socket, unsigned long Command, std::uint32_t& Argument)
{
    if (Socket < 0) throw ERangeError();
    int value = static_cast<int>(Argument);
    const int rc = ::ioctl(Socket, Command, &value);
    Argument = static_cast<std::uint32_t>(value);
    return rc;
}

TSocket::~TSocket()
{
    Close();
}

void TSocket::Close()
{
    if (FHandle >= 0) ::close(FHandle);
    FHandle = -1;
    FConnected = false;
}

void TSocket::Open(const std::string& Host, std::uint16_t Port)
{
    Close();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(Host.c_str(), std::to_string(Port).c_str(), &hints, &found) != 0 || found == nullptr)
        throw ESocketError("Host not found: " + Host);
    // Keeps the address list alive until Open ends, since DoConnect still reads found->ai_addr;
    // only its first entry is tried.
    const std::unique_ptr<addrinfo, void (*)(addrinfo*)> list(found, ::freeaddrinfo);
    FHandle = ::socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC, found->ai_protocol);
    if (FHandle < 0) throw ESocketError("Cannot create socket");
    FConnected = DoConnect(found->ai_addr, found->ai_addrlen);
    if (!FConnected) throw ESocketError("Cannot connect to " + Host + ":" + std::to_string(Port));
}

bool TSocket::DoConnect(const sockaddr* Addr, socklen_t AddrLen)
{
    int rc = 0;
    do {
        rc = ::connect(Handle(), Addr, AddrLen);
    } while (rc < 0 && errno == EINTR);
    return rc == 0 || errno == EINPROGRESS || errno == EWOULDBLOCK;
}

bool TAsyncSocket::DoConnect(const sockaddr* Addr, socklen_t AddrLen)
{
    if (AsyncConnect) {
        std::uint32_t on = 1;
        if (SocketIoctl(Handle(), FIONBIO, on) != 0) return false;
    }
    const bool ok = TSocket::DoConnect(Addr, AddrLen);
    if (AsyncConnect) {
        // Switching the mode back may overwrite errno, so the value left by connect is kept for
        // the caller.
        const int saved = errno;
        std::uint32_t off = 0;
        SocketIoctl(Handle(), FIONBIO, off);
        errno = saved;
    }
    return ok;
}

TWaitResult TAsyncSocket::CheckConnRes(std::uint32_t AWaitMSec) const
{
    if (Handle() < 0) return TWaitResult::wrError;
    pollfd fd{Handle(), POLLIN | POLLOUT | POLLPRI, 0};
    // poll takes a signed int and waits without limit on a negative one, so 3000000000 is cut to
    // 2147483647.
    const int wait = AWaitMSec > static_cast<std::uint32_t>(INT_MAX) ? INT_MAX : static_cast<int>(AWaitMSec);
    const int rc = ::poll(&fd, 1, wait);
    if (rc < 0) return TWaitResult::wrError;
    // A refused connect also wakes poll, through its error flags, so wrSignaled means an answer
    // came, not that the connection stands.
    return rc == 0 ? TWaitResult::wrTimeout : TWaitResult::wrSignaled;
}

}  // namespace telvorn
