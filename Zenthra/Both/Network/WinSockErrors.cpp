#include "WinSockErrors.hpp"

#include <cerrno>

uint32_t WinSockErrorFromErrno(int Errno)
{
    switch (Errno)
    {
        case EINTR:           return WSAEINTR;
        case EACCES:          return WSAEACCES;
        case EPERM:           return WSAEACCES;        // a firewall refused the datagram
        case EFAULT:          return WSAEFAULT;
        case EINVAL:          return WSAEINVAL;
        case EMFILE:          return WSAEMFILE;
        case ENFILE:          return WSAEMFILE;
        case EAGAIN:          return WSAEWOULDBLOCK;   // also EWOULDBLOCK, the same value here
        case EBADF:           return WSAENOTSOCK;
        case ENOTSOCK:        return WSAENOTSOCK;
        case EDESTADDRREQ:    return WSAEDESTADDRREQ;
        case EMSGSIZE:        return WSAEMSGSIZE;
        case EOPNOTSUPP:      return WSAEOPNOTSUPP;
        case EAFNOSUPPORT:    return WSAEAFNOSUPPORT;
        case EADDRINUSE:      return WSAEADDRINUSE;
        case EADDRNOTAVAIL:   return WSAEADDRNOTAVAIL;
        case ENETDOWN:        return WSAENETDOWN;
        case ENETUNREACH:     return WSAENETUNREACH;
        case ECONNREFUSED:    return WSAECONNRESET;    // how WinSock reports an unreachable port
        case ECONNRESET:      return WSAECONNRESET;
        case ENOBUFS:         return WSAENOBUFS;
        case ENOMEM:          return WSAENOBUFS;
        case ETIMEDOUT:       return WSAETIMEDOUT;
        case EHOSTUNREACH:    return WSAEHOSTUNREACH;
        default:              return WSASYSCALLFAILURE;
    }
}

const char* WinSockErrorText(uint32_t Error)
{
    switch (Error)
    {
        case WSAEINTR:          return "the call was interrupted";
        case WSAEACCES:         return "permission denied (a broadcast address cannot be sent to)";
        case WSAEFAULT:         return "bad address";
        case WSAEINVAL:         return "invalid argument (port 0 cannot be sent to)";
        case WSAEMFILE:         return "too many open sockets";
        case WSAEWOULDBLOCK:    return "nothing has arrived yet";
        case WSAENOTSOCK:       return "there is no socket";
        case WSAEDESTADDRREQ:   return "no destination address";
        case WSAEMSGSIZE:       return "the message is too long";
        case WSAEOPNOTSUPP:     return "not supported";
        case WSAEAFNOSUPPORT:   return "the address family is not supported";
        case WSAEADDRINUSE:     return "the address is already in use";
        case WSAEADDRNOTAVAIL:  return "the address is not available";
        case WSAENETDOWN:       return "the network is down";
        case WSAENETUNREACH:    return "the network is unreachable";
        case WSAECONNRESET:     return "the remote port is unreachable";
        case WSAENOBUFS:        return "no buffer space available";
        case WSAETIMEDOUT:      return "timed out";
        case WSAEHOSTUNREACH:   return "the host is unreachable";
        case WSASYSCALLFAILURE: return "the system call failed";
        default:                return "unknown error";
    }
}
