#ifndef ZN_SERVER_COMMAND_BUDGET_HPP
#define ZN_SERVER_COMMAND_BUDGET_HPP

namespace zn
{
    // The game time that one client's player commands may still use: it refills with the real
    // time that passes on the server, up to a small allowance for commands that arrive bunched
    // by the network; a command that finds too little left is dropped. So a client moves no
    // faster than the real time allows, whatever frame times it claims and however many commands
    // it sends. A plain value of its client's record.
    class CommandBudgetT
    {
    public:
        // The most game time kept in hand for jitter; also the most that one command costs,
        // so that a single long frame (a stall on the client) is still taken.
        static constexpr float Allowance = 0.25f;

        // Each command costs at least this, so that commands claiming no time are not free.
        static constexpr float MinCost = 0.0001f;

        void Refill(float RealSeconds);

        // Whether a command with this frame time may be applied; if so, its time is used up.
        bool Take(float FrameTime);

        float GetLeft() const { return Left; }

    private:
        float Left = Allowance;
    };
}

#endif
