#pragma once

namespace Brevoni::JuceBrevoniLib
{
// The occupancy of a socket that several cables may join. The sockets do no bounds
// checks of their own: a caller asks CanAcceptConnection before AddConnection.
class IStackableCableIO
{
public:
    virtual ~IStackableCableIO() = default;
    // The position the new cable takes in the socket's stack.
    virtual int AddConnection() = 0;
    virtual void RemoveConnection() = 0;
    virtual bool CanAcceptConnection() const = 0;
    virtual int GetConnectionCount() const = 0;
};
} // namespace Brevoni::JuceBrevoniLib
