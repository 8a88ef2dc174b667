#ifndef ZN_CLIENT_CLIENT_STATE_HPP
#define ZN_CLIENT_CLIENT_STATE_HPP

struct KeyboardEventT;
struct MouseEventT;

namespace zn
{
    // The work of the client in one of its states: idle, connecting or in game. The client owns
    // exactly one and replaces it only between two of its calls, never during one.
    class ClientStateT
    {
    public:
        enum IDT { Idle = 0, Connecting = 1, InGame = 2 };

        virtual ~ClientStateT() = default;

        virtual int  GetStateID() const = 0;
        virtual bool HandleMouse(const MouseEventT& ME) = 0;     // true: the event was used
        virtual bool HandleKey(const KeyboardEventT& KE) = 0;
        virtual void Render(float FrameTime) = 0;
        virtual void Update(float FrameTime) = 0;
    };
}

#endif
