/*
 * Holds the world the client is in, turns the server's frame messages into lists of visible
 * entities and draws the result. ReadServerFrame merges an earlier frame's list with the entity
 * records that follow in the packet and stores the outcome in the ring Frames. Draw takes the
 * entry of the latest ServerFrameNr from there and renders world, entities and lights from the
 * eyes of the given state. Entity states live in the EntityManager, which belongs to World, and
 * the prediction calls are passed on to it. Baselines have to be read before the records that are
 * relative to them.
 */
#include "ClientWorld.hpp"

#include "Both/EntityFieldBlock.hpp"
#include "Both/EntityManager.hpp"
#include "Both/GameSys/Game.hpp"
#include "Both/GameSys/GameEntity.hpp"
#include "Both/Network/Messages.hpp"
#include "Both/Network/NetData.hpp"
#include "Console/ConVar.hpp"
#include "Console/Console.hpp"
#include "MaterialSystem/Renderer.hpp"
#include "SoundSystem/SoundSys.hpp"

#include <cmath>
#include <cstdio>

using zn::ClientWorldT;
using MatSys::Renderer;
using MatSys::RendererI;

namespace
{
    const char* const SourceName = "Client/ClientWorld";

    // A full circle is 65536 units, so 8192 gives 45 degrees and 16384 gives 90.
    float Degrees(uint16_t Angle) { return float(Angle) * 45.0f / 8192.0f; }

    // Each channel of a colour 0x00BBGGRR (red in the low byte), 0 to 1.
    float Channel(uint32_t Color, unsigned Shift) { return float((Color >> Shift) & 0xFF) / 255.0f; }

    // Test and demo support: a view from a fixed place in place of the own player's eyes.
    ConVarT cl_viewPoint("cl_viewPoint", "", 0,
                         "When set to \"x y z heading pitch\" (world units, degrees), the world is drawn from there instead of from the player's eyes.",
                         nullptr);

    // The own state with the fixed view point's origin, heading and pitch, or unchanged when the
    // variable holds no five numbers.
    zn::GameSys::EntityStateBlockT GetViewState(const zn::GameSys::EntityStateBlockT& OwnState)
    {
        zn::GameSys::EntityStateBlockT View = OwnState;
        double v[5];
        if (std::sscanf(cl_viewPoint.GetValueString().c_str(), "%lf %lf %lf %lf %lf", &v[0], &v[1], &v[2], &v[3], &v[4]) != 5) return View;
        // The %lf conversion also accepts "inf" and "nan", which could not be rounded to an angle
        // below.
        for (const double x : v)
            if (!std::isfinite(x)) return View;

        // fmod keeps the sign, and the mask wraps the result into 16 bits: -90 degrees becomes
        // -16384 and then 49152, which is 270 degrees. A value that rounds up to 65536 becomes 0.
        const auto Angle = [](double Deg) { return uint16_t(long(std::lround(std::fmod(Deg, 360.0) / 360.0 * 65536.0)) & 0xFFFF); };
        View.Origin  = Vector3T<double>(v[0], v[1], v[2]);
        View.Heading = Angle(v[3]);
        View.Pitch   = Angle(v[4]);
        View.Bank    = 0;
        return View;
    }
}

// World has to be declared before EntityManager in the class, because members are initialised in
// declaration order and the pointer is taken from the loaded world. The loader's result is
// dereferenced at once, so it must not be null.
ClientWorldT::ClientWorldT(ClientWorldLoaderI& Loader, const char* FileName, ClientWorldLoaderI::ProgressFuncT ProgressCallback,
                           uint32_t OwnEntityID_)
    : World(Loader.LoadWorld(FileName, ProgressCallback)),
      EntityManager(&World->GetEntityManager()),
      OwnEntityID(OwnEntityID_)
{
    if (GameSys::Game) GameSys::Game->ClientWorldBegin(FileName, World->GetCollisionModel());

    if (ProgressCallback) ProgressCallback(-1.0f, "InitDrawing()");
    World->InitDrawing();

    // The ring gets its full size once. A frame's slot is its number & (NrOfFrames - 1), which
    // works only while NrOfFrames is a power of two.
    Frames.PushBackEmpty(NrOfFrames);

    if (ProgressCallback) ProgressCallback(-1.0f, "Loading Materials");
    if (Renderer) Renderer->PreloadMaterials();
}

ClientWorldT::~ClientWorldT()
{
    // Reset by hand, since members are otherwise destroyed only after this body and the entities
    // would outlive ClientWorldEnd. EntityManager points to nothing usable from here on.
    World.reset();   // and all entities with it
    if (GameSys::Game) GameSys::Game->ClientWorldEnd();
}

bool ClientWorldT::ReadEntityBaseLine(NetDataT& InData)
{
    return EntityManager->CreateEntityFromBaseLine(InData);
}

// Consumes the type byte only if it announces an entity record. Any other byte stays unread, so
// the caller can take it as the start of the next message.
bool ClientWorldT::NextIsEntityDelta(NetDataT& InData)
{
    if (InData.ReadOfl || InData.ReadPos >= InData.Data.Size()) return false;
    if (uint8_t(InData.Data[InData.ReadPos]) != Msg::SC1_EntityDelta) return false;
    InData.ReadPos++;
    return true;
}

// Merges two lists in ascending ID order, the delta frame's and the records'. With old IDs 3, 5, 9
// and records "5 removed" and "7", entity 3 is carried over, 5 is dropped, 7 starts from its
// baseline and 9 is carried over, giving 3, 7, 9. Returns the frame's number, or 0 if it cannot
// serve as a base for later deltas.
uint32_t ClientWorldT::ReadServerFrame(NetDataT& InData)
{
    Msg::SC1_ServerFrameT Header;
    if (!Header.Read(InData)) return 0;   // a short message: nothing to decode, nothing kept

    ServerFrameNr               = Header.ServerFrameNr;
    const uint32_t DeltaFrameNr = Header.DeltaFrameNr;
    bool           Valid        = true;

    // The frame that the deltas are relative to; without one (0), the baselines.
    static const ArrayT<uint32_t> NoIDs;
    const ArrayT<uint32_t>*       DeltaIDs = &NoIDs;

    if (DeltaFrameNr != 0)
    {
        // The slot may meanwhile hold another frame, so its stored number is compared too: in a
        // ring of 16, frames 5 and 21 would share slot 5.
        const FrameInfoT& DeltaFrame = Frames[DeltaFrameNr & (NrOfFrames - 1)];
        if (!DeltaFrame.IsValid || DeltaFrame.ServerFrameNr != DeltaFrameNr)
        {
            EnqueueString("CLIENT WARNING: %s, L %u: %u %u %u!\n", SourceName, unsigned(__LINE__), unsigned(DeltaFrame.IsValid),
                          unsigned(DeltaFrameNr), unsigned(DeltaFrame.ServerFrameNr));
            // Reading goes on although the frame is lost, because the records must be consumed for
            // the messages behind them to be found.
            Valid = false;
        }
        DeltaIDs = &DeltaFrame.EntityIDsInPVS;   // still merged below
    }

    // The delta frame's entry may be the one this frame replaces, so the merge works on a copy.
    const ArrayT<uint32_t> OldIDs = *DeltaIDs;
    ArrayT<uint32_t>       NewIDs;
    unsigned long          OldNr = 0;

    // The comparisons below need a value above the real IDs once OldIDs is used up, so that the
    // remaining records count as new entities.
    auto NextOld = [&]() { return zn::EntityIDAt(OldIDs, OldNr); };

    // An entity of the delta frame that no record names is unchanged in this frame.
    auto CarryOver = [&]() {
        // The &= below, unlike &&, still makes the call when Valid is already false, so each
        // entity is updated regardless of earlier failures.
        const uint32_t E = NextOld();
        NewIDs.PushBack(E);
        Valid &= EntityManager->ParseEntityUpdate(E, DeltaFrameNr, ServerFrameNr, 0, InData);
        OldNr++;
    };

    while (NextIsEntityDelta(InData))
    {
        const uint32_t EntityID  = InData.ReadLong();
        const uint32_t FieldMask = InData.ReadLong();
        if (InData.ReadOfl) { Valid = false; break; }

        while (OldNr < OldIDs.Size() && OldIDs[OldNr] < EntityID) CarryOver();

        // Smaller old IDs have been carried over by now, so a match can only be the next one.
        // Stepping past it without adding it to NewIDs is the removal. A removal without a match
        // only warns and leaves the frame valid.
        if (FieldMask & EntityFieldBlockT::RemovedBit)
        {
            if (EntityID != NextOld())
                EnqueueString("CLIENT WARNING: %s, L %u: DeltaFrameEntityID!=NewEntityID on removal!\n", SourceName, unsigned(__LINE__));
            else
                OldNr++;
            continue;
        }

        // Records come sorted by entity ID; one that is not keeps the stream in step but makes the
        // frame invalid, so that a hostile server cannot make the list grow without end.
        if (NewIDs.Size() > 0 && EntityID <= NewIDs[NewIDs.Size() - 1])
        {
            EntityManager->ParseEntityUpdate(0xFFFFFFFF, 0, ServerFrameNr, FieldMask, InData);
            Valid = false;
            continue;
        }

        NewIDs.PushBack(EntityID);
        if (EntityID < NextOld())
        {
            // New in the client's view: relative to its baseline.
            Valid &= EntityManager->ParseEntityUpdate(EntityID, 0, ServerFrameNr, FieldMask, InData);
        }
        else
        {
            Valid &= EntityManager->ParseEntityUpdate(EntityID, DeltaFrameNr, ServerFrameNr, FieldMask, InData);
            OldNr++;
        }
    }

    while (OldNr < OldIDs.Size()) CarryOver();

    // An invalid frame is stored as well: Draw then leaves out the entities, and a later delta
    // against this number is refused by the check above.
    FrameInfoT& Entry    = Frames[ServerFrameNr & (NrOfFrames - 1)];
    Entry.IsValid        = Valid;
    Entry.ServerFrameNr  = ServerFrameNr;
    Entry.DeltaFrameNr   = DeltaFrameNr;
    Entry.EntityIDsInPVS = NewIDs;

    if (Valid) return ServerFrameNr;

    EnqueueString("CLIENT INFO: CurrentFrame (%lu %lu) invalid, requesting baseline message.\n", (unsigned long)ServerFrameNr,
                  (unsigned long)DeltaFrameNr);
    return 0;
}

void ClientWorldT::PredictOwnEntity(const GameSys::PlayerCommandT& Cmd, uint32_t Nr)
{
    EntityManager->PredictCommand(OwnEntityID, Cmd, Nr);
}

bool ClientWorldT::RepredictOwnEntity(uint32_t LastAckedNr, uint32_t CurrentNr)
{
    return EntityManager->ReplayCommands(OwnEntityID, LastAckedNr, CurrentNr);
}

const zn::GameSys::EntityStateBlockT* ClientWorldT::GetOwnEntityState(bool UsePrediction) const
{
    if (UsePrediction) return EntityManager->GetPredictedState(OwnEntityID);

    // The result points into the entity itself, so it must not be kept beyond the entity's life.
    // It is null while the own entity does not exist.
    const GameSys::GameEntityI* Own = EntityManager->GetGameEntity(OwnEntityID);
    return Own ? &Own->State : nullptr;
}

void ClientWorldT::Draw(float FrameTime, const GameSys::EntityStateBlockT& PlayerState) const
{
    if (!Renderer) return;
    const GameSys::EntityStateBlockT OwnState = GetViewState(PlayerState);
    const Vector3T<double>&          Origin   = OwnState.Origin;

    // A world point is first moved by the negated origin, then turned by heading, pitch and bank.
    // The -90 degrees about x come last and turn the world's z-up axes into view axes, with +y,
    // the direction of heading 0, going into the screen.
    Renderer->SetMatrix(RendererI::ModelToWorld, MatrixT());
    Renderer->SetMatrix(RendererI::WorldToView, MatrixT::GetRotateXMatrix(-90.0f));
    Renderer->RotateY(RendererI::WorldToView, -Degrees(OwnState.Bank));
    Renderer->RotateX(RendererI::WorldToView, Degrees(OwnState.Pitch));
    Renderer->RotateZ(RendererI::WorldToView, Degrees(OwnState.Heading));
    Renderer->Translate(RendererI::WorldToView, float(-Origin.x), float(-Origin.y), float(-Origin.z));

    const FrameInfoT& Frame = Frames[ServerFrameNr & (NrOfFrames - 1)];

    // The eye moves up and down a little, so that view-dependent materials shimmer.
    static float T = 0.0f;
    // T is static, so it runs on from one world to the next. The sine shifts the eye height by up
    // to 200 units either way.
    T += FrameTime;
    Renderer->SetCurrentRenderPass(RendererI::Ambient);
    Renderer->SetEyePosition(float(Origin.x), float(Origin.y), float(Origin.z + 200.0 * std::sin(T)));

    // The listener of 3D sounds is where the world is seen from, facing the same way.
    if (SoundSystem)
    {
        // Heading 0 gives the direction (0, 1, 0) and 90 degrees gives (1, 0, 0). Pitch is left
        // out, which keeps the direction at right angles to the up vector.
        const double h = Degrees(OwnState.Heading) * 3.14159265358979 / 180.0;
        SoundSystem->UpdateListener(Origin, OwnState.Velocity, Vector3T<float>(float(std::sin(h)), float(std::cos(h)), 0.0f),
                                    Vector3T<float>(0.0f, 0.0f, 1.0f));
    }

    // Drawn before the validity check, so the world itself stays visible when a frame could not be
    // decoded.
    World->DrawAmbientPass(Origin);
    if (!Frame.IsValid) return;

    EntityManager->DrawEntities(OwnEntityID, false, Origin, Frame.EntityIDsInPVS);
    DrawLights(Frame, Origin);

    // DrawLights may leave the Lighting pass set, so the ambient pass has to be selected again.
    Renderer->SetCurrentRenderPass(RendererI::Ambient);
    World->DrawTranslucentPass(Origin);
    EntityManager->AfterDrawEntities(FrameTime, OwnEntityID, Frame.EntityIDsInPVS);
}

ConVarT& ClientWorldT::GetMaxLightsVar()
{
    // Created on the first call and shared from then on. With a value of 0, DrawLights stops at
    // its first light.
    static ConVarT cl_maxLights("cl_maxLights", 8, 0x1, "Limits the number of simultaneously active dynamic lights.", 0, 255);
    return cl_maxLights;
}

// Adds the lights one after another, shadow volumes before lighting, since the stencil has to mark
// the shadowed parts first. The list is in ascending ID order, so beyond the limit it is the
// lights with the highest IDs that are dropped, however near they are.
void ClientWorldT::DrawLights(const FrameInfoT& Frame, const Vector3T<double>& Origin) const
{
    int NumLights = 0;

    for (unsigned long i = 0; i < Frame.EntityIDsInPVS.Size(); i++)
    {
        const uint32_t   ID           = Frame.EntityIDsInPVS[i];
        uint32_t         Diffuse      = 0;
        uint32_t         Specular     = 0;
        Vector3T<double> Position;
        float            Radius       = 0.0f;
        bool             CastsShadows = false;

        if (!EntityManager->GetGameEntity(ID)) continue;
        if (!EntityManager->QueryLightSource(ID, OwnEntityID, Diffuse, Specular, Position, Radius, CastsShadows)) continue;
        // A black light adds nothing, and skipping it before the count keeps it from using up the
        // limit.
        if (Diffuse == 0 && Specular == 0) continue;

        if (NumLights >= GetMaxLightsVar().GetValueInt()) break;
        NumLights++;

        Renderer->SetLightPosition(float(Position.x), float(Position.y), float(Position.z));
        Renderer->SetLightRadius(Radius);
        // For 0x000080FF the three calls give red 1.0, green about 0.5 and blue 0.
        Renderer->SetLightDiffuseColor(Channel(Diffuse, 0), Channel(Diffuse, 8), Channel(Diffuse, 16));
        Renderer->SetLightSpecularColor(Channel(Specular, 0), Channel(Specular, 8), Channel(Specular, 16));

        Renderer->SetCurrentRenderPass(RendererI::StencilShadowVolumes);
        if (CastsShadows)
        {
            World->DrawShadowVolumes(Position, Radius);
            // The own entity casts the shadows of other entities' lights, none of its own light.
            if (ID == OwnEntityID) EntityManager->DrawEntities(OwnEntityID, true, Position, Frame.EntityIDsInPVS);
            else                   EntityManager->DrawEntities(0xFFFFFFFF, false, Position, Frame.EntityIDsInPVS);
        }

        Renderer->SetCurrentRenderPass(RendererI::Lighting);
        World->DrawLightPass(Origin, Position);
        EntityManager->DrawEntities(OwnEntityID, false, Origin, Frame.EntityIDsInPVS);
    }
}
