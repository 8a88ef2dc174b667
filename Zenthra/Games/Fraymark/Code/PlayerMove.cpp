#include "PlayerMove.hpp"

#include "ClipSys/CollisionModel.hpp"
#include "ClipSys/SweepHull.hpp"
#include "ClipSys/TraceHit.hpp"
#include "MaterialSystem/Material.hpp"

#include <cmath>

namespace
{
    using zn::GameSys::EntityStateBlockT;
    using zn::GameSys::PlayerCommandT;

    constexpr double Pi           = 3.14159265358979323846;
    constexpr double MaxFrameTime = 0.25;      // longer commands (or hostile ones) move this far only
    constexpr double RunSpeed     = 4000.0;    // world units per second
    constexpr double WalkSpeed    = 1500.0;
    constexpr double TurnSpeed    = 16384.0;   // angle units per second: a quarter turn
    constexpr double Gravity      = 9810.0;    // world units per second squared
    constexpr double JumpSpeed    = 3000.0;
    constexpr double GroundProbe  = 4.0;       // how far below the box still counts as standing
    constexpr double MinFloorZ    = 0.7;       // steeper surfaces are walls
    constexpr int    MaxSlides    = 4;

    const uint32_t ClipMask = MaterialT::Clip_Players;

    double FrameTimeOf(const PlayerCommandT& Cmd)
    {
        const double t = Cmd.FrameTime;
        if (!(t > 0.0)) return 0.0;   // also NaN
        return t < MaxFrameTime ? t : MaxFrameTime;
    }

    // The view stops at straight down and straight up (a quarter turn either way) rather than
    // turning over.
    uint16_t LimitPitch(uint16_t Pitch)
    {
        if (Pitch > 16384 && Pitch <= 32768) return 16384;
        if (Pitch > 32768 && Pitch < 49152)  return 49152;
        return Pitch;
    }

    // The closest double to a float: what the state becomes on the client's side of the wire.
    Vector3T<double> AsFloats(const Vector3T<double>& V)
    {
        return Vector3T<double>(double(float(V.x)), double(float(V.y)), double(float(V.z)));
    }

    bool IsOnGround(const zn::ClipSys::CollisionModelT& World, const zn::ClipSys::SweepHullT& Hull, const Vector3T<double>& Origin)
    {
        zn::ClipSys::TraceHitT Hit(1.0);
        World.TraceConvexSolid(Hull, Origin, Vector3T<double>(0.0, 0.0, -GroundProbe), ClipMask, Hit);
        return Hit.Fraction < 1.0 && Hit.ImpactNormal.z > MinFloorZ;
    }

    // Moves the box by Move, sliding along what it hits; the part of Velocity into a surface hit
    // is taken away. A box that starts inside solid matter stays where it is.
    void SlideMove(const zn::ClipSys::CollisionModelT& World, const zn::ClipSys::SweepHullT& Hull, Vector3T<double>& Origin,
                   Vector3T<double>& Velocity, Vector3T<double> Move)
    {
        for (int i = 0; i < MaxSlides && Move.GetLengthSqr() > 0.0; i++)
        {
            zn::ClipSys::TraceHitT Hit(1.0);
            World.TraceConvexSolid(Hull, Origin, Move, ClipMask, Hit);
            if (Hit.StartSolid) return;

            Origin += Move * Hit.Fraction;
            if (Hit.Fraction >= 1.0) return;

            const Vector3T<double>& N = Hit.ImpactNormal;
            Move = Move * (1.0 - Hit.Fraction);
            Move = Move - N * dot(Move, N);
            if (dot(Velocity, N) < 0.0) Velocity = Velocity - N * dot(Velocity, N);
        }
    }
}

BoundingBox3T<double> Fraymark::PlayerDimensions()
{
    return BoundingBox3T<double>(Vector3T<double>(-300.0, -300.0, -1500.0), Vector3T<double>(300.0, 300.0, 200.0));
}

void Fraymark::MovePlayer(EntityStateBlockT& State, const PlayerCommandT& Cmd, const zn::ClipSys::CollisionModelT* World)
{
    const double dt = FrameTimeOf(Cmd);

    // Turning: the mouse's change of heading and pitch, and the arrow keys.
    int Turn = 0;
    if (Cmd.Keys & Key_TurnLeft)  Turn -= int(TurnSpeed * dt);
    if (Cmd.Keys & Key_TurnRight) Turn += int(TurnSpeed * dt);
    State.Heading = uint16_t(State.Heading + Cmd.Heading + Turn);
    State.Pitch   = LimitPitch(uint16_t(State.Pitch + Cmd.Pitch));
    State.Bank    = 0;

    // Walking along the heading: 0 looks along +y, a quarter turn along +x.
    const double           h       = State.Heading * (2.0 * Pi / 65536.0);
    const Vector3T<double> Forward(std::sin(h), std::cos(h), 0.0);
    const Vector3T<double> Right(std::cos(h), -std::sin(h), 0.0);

    Vector3T<double> Wish;
    if (Cmd.Keys & Key_Forward)     Wish += Forward;
    if (Cmd.Keys & Key_Backward)    Wish = Wish - Forward;
    if (Cmd.Keys & Key_StrafeRight) Wish += Right;
    if (Cmd.Keys & Key_StrafeLeft)  Wish = Wish - Right;
    Wish = Wish.GetNormalizedOrZero(1e-9) * ((Cmd.Keys & Key_Walk) ? WalkSpeed : RunSpeed);

    State.Dimensions = PlayerDimensions();
    Vector3T<double> Velocity(Wish.x, Wish.y, State.Velocity.z);

    if (World)
    {
        // Every player has the same box (set just above), so its hull is made once, not in every command.
        static const zn::ClipSys::SweepHullT Hull = zn::ClipSys::SweepHullT::FromBox(PlayerDimensions());

        if (IsOnGround(*World, Hull, State.Origin))
        {
            if (Velocity.z < 0.0) Velocity.z = 0.0;
            if (Cmd.Keys & Key_Jump) Velocity.z = JumpSpeed;
        }
        else Velocity.z -= Gravity * dt;

        SlideMove(*World, Hull, State.Origin, Velocity, Velocity * dt);
    }
    else
    {
        Velocity.z = 0.0;   // nothing to fall onto
        State.Origin += Velocity * dt;
    }

    State.Origin   = AsFloats(State.Origin);
    State.Velocity = AsFloats(Velocity);
}
