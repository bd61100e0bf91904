// The socket layer: the socket control call, a TCP client socket, and the
// socket whose connect does not block, so that a caller can wait a bounded
// time for a peer to answer.
//
//   TAsyncSocket s;
//   s.AsyncConnect = true;
//   s.Open("127.0.0.1", 445);                  // returns at once
//   if (s.CheckConnRes(2000) == TWaitResult::wrSignaled) ...;
#pragma once

#include <sys/socket.h>

#include <cstdint>
#include <string>

#include "rtl.h"
#include "rtl_classes.h"

namespace telvorn {

// A failure of the socket layer (no address, no socket, refused connect).
class ESocketError : public Exception {
public:
    using Exception::Exception;
};

// The socket control call for a socket handle: FIONBIO switches
// non-blocking mode on (Argument 1) or off (0). A negative handle is out of
// range: ERangeError, without a system call.
int SocketIoctl(int Socket, unsigned long Command, std::uint32_t& Argument);

// The result of waiting on a socket.
enum class TWaitResult { wrSignaled, wrTimeout, wrError };

// A TCP client socket. Open resolves the host, creates the socket and runs
// the connect step; failures raise ESocketError. The destructor closes.
class TSocket : public TObject {
public:
    TSocket() = default;
    ~TSocket() override;

    void Open(const std::string& Host, std::uint16_t Port);
    void Close();
    int Handle() const { return FHandle; }
    // True after a connect step that succeeded or is under way.
    bool Connected() const { return FConnected; }

protected:
    // The system connect. An answer that the connect is under way counts as
    // success; any other failure gives false.
    virtual bool DoConnect(const sockaddr* Addr, socklen_t AddrLen);

private:
    int FHandle = -1;
    bool FConnected = false;
};

class TAsyncSocket : public TSocket {
public:
    // When true, the connect step runs in non-blocking mode and returns
    // before the peer answers.
    bool AsyncConnect = false;

    // One wait of AWaitMSec milliseconds for the socket to become readable,
    // writable or to signal an error.
    TWaitResult CheckConnRes(std::uint32_t AWaitMSec) const;

protected:
    bool DoConnect(const sockaddr* Addr, socklen_t AddrLen) override;
};

}  // namespace telvorn
