/*
 * Maps a model name to a file, loads it when first drawn, and chooses between walking and idling
 * by how lately the origin moved. Draw shows the sequence and frame that Advance left; Advance
 * steps the walk only once Draw has loaded a model.
 */
#include "PlayerModel.hpp"

#include "Models/ModelProxy.hpp"

#include <cctype>

Fraymark::PlayerModelT::PlayerModelT() = default;
Fraymark::PlayerModelT::~PlayerModelT() = default;

std::string Fraymark::PlayerModelT::GetModelFileName(const std::string& ModelName)
{
    // The name comes from another player: it must not reach outside the players' folder.
    bool Plain = !ModelName.empty() && ModelName.size() <= 64;
    for (const char c : ModelName) Plain = Plain && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
    return "Games/Fraymark/Models/Players/" + (Plain ? ModelName : std::string("Trooper")) + ".mdl";
}

void Fraymark::PlayerModelT::Draw(const std::string& ModelName, float LodDistance)
{
    const std::string FileName = GetModelFileName(ModelName);
    // File names are compared, so switching between two names that both fall back to "Trooper"
    // loads nothing new.
    if (!Model || LoadedName != FileName)
    {
        Model      = std::make_unique<ModelProxyT>(FileName);
        LoadedName = FileName;
    }
    Model->Draw(Sequence, FrameNr, LodDistance, nullptr);
}

void Fraymark::PlayerModelT::Advance(const Vector3T<double>& Origin, float FrameTime)
{
    // The first call has no earlier origin to compare with, so it never counts as a move.
    if (HasLastOrigin && length(Origin - LastOrigin) > 1.0) SinceMove = 0.0f;
    else SinceMove += FrameTime;
    LastOrigin    = Origin;
    HasLastOrigin = true;

    const int Wanted = SinceMove < WalkHold ? WalkSequence : IdleSequence;
    if (Wanted != Sequence)
    {
        Sequence = Wanted;
        FrameNr  = 0.0f;
    }
    if (Sequence == WalkSequence && Model) FrameNr = Model->AdvanceFrameNr(Sequence, FrameNr, FrameTime, true);
}
