/*
 * Turns a box, a grid of points or a map source file into a CollisionModelStaticT and keeps it in
 * Entries with a count of acquisitions. All three sources end in BuildAndAdd, which passes a
 * finished model to AddOwned and turns a failed build into a console warning and NULL. A file name
 * is first looked up in Entries, so only a new name reaches LoadMapFile and the parser.
 * ReleaseModel takes back one acquisition and removes the entry at zero. Entries is searched and
 * changed without a lock, so calls must not overlap.
 */
#include "CollModelManImpl.hpp"
#include "CollisionModelStatic.hpp"
#include "MapFile.hpp"

#include "Console/Console.hpp"
#include "Core/Util/AllocationFailure.hpp"
#include "Core/Math3D/Errors.hpp"
#include "Core/TextParser/EndsWith.hpp"
#include "Core/TextParser/TextParser.hpp"

#include <algorithm>
#include <cmath>

namespace zn::ClipSys
{
    namespace
    {
        CollModelManImplT CollModelManImplInstance;
    }

    CollModelManI* CollisionManager = &CollModelManImplInstance;

    // Defined here because deleting the owned models needs the complete CollisionModelT, which the
    // manager's header only declares.
    CollModelManImplT::~CollModelManImplT() = default;

    CollisionModelT* CollModelManImplT::AddOwned(std::unique_ptr<CollisionModelT> Model, const std::string& FileName)
    {
        ModelEntryT Entry;
        Entry.Model    = Model.get();
        Entry.Owned    = std::move(Model);
        Entry.FileName = FileName;
        Entry.RefCount = 1;
        Entries.push_back(std::move(Entry));
        return Entries.back().Model;
    }

    CollisionModelT* CollModelManImplT::AcquireModel(CollisionModelT* Model)
    {
        if (!Model) return nullptr;

        // A pointer that is already known, even one of a model built here, only gains one more
        // acquisition and so needs one more release.
        for (ModelEntryT& Entry : Entries)
            if (Entry.Model == Model)
            {
                Entry.RefCount++;
                return Model;
            }

        // Owned stays NULL, so the last release drops the entry and leaves the model alone.
        ModelEntryT Entry;
        Entry.Model    = Model;
        Entry.RefCount = 1;
        Entries.push_back(std::move(Entry));
        return Model;
    }

    template<class BuildT> CollisionModelT* CollModelManImplT::BuildAndAdd(const std::string& Source, const std::string& FileName, BuildT Build)
    {
        std::string Reason;
        try
        {
            // AddOwned stands inside the try as well: if Entries cannot grow, the new model is
            // deleted on the way out and the failure is reported like one of Build.
            return AddOwned(Build(), FileName);
        }
        catch (const Math3DErrorE& E)
        {
            // Brush faces or patch meshes that cannot be built (a degenerate plane, a patch grid
            // of even size): the source is as unusable as a file that does not parse.
            Reason = E.what();
        }
        catch (const CollisionModelStaticT::TooLargeE& E)
        {
            Reason = E.what();
        }
        catch (...)
        {
            if (!IsAllocationFailure()) throw;
            Reason = "it needs more memory than there is.";
        }
        Console->Warning("Could not build the collision model of " + Source + ": " + Reason + "\n");
        return nullptr;
    }

    CollisionModelT* CollModelManImplT::AcquireModel(const BoundingBox3T<double>& BB, MaterialT* Material)
    {
        for (int Axis = 0; Axis < 3; Axis++)
            if (!std::isfinite(BB.Min[Axis]) || !std::isfinite(BB.Max[Axis]))
            {
                Console->Warning("Could not build the collision model of a box: its bounds are not finite.\n");
                return nullptr;
            }

        MapSourceBrushT Brush;
        // Points on a side satisfy Normal * p = Dist, so the lower sides take the negated bound:
        // Min.x = -16 gives the normal (-1, 0, 0) the distance 16.
        const Vector3T<double> Normals[6] = { { -1, 0, 0 }, { 0, -1, 0 }, { 0, 0, -1 }, { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } };
        const double           Dists[6]   = { -BB.Min.x, -BB.Min.y, -BB.Min.z, BB.Max.x, BB.Max.y, BB.Max.z };

        for (int i = 0; i < 6; i++)
        {
            MapSourcePlaneT Plane;
            Plane.Plane    = Plane3T<double>(Normals[i], Dists[i]);
            Plane.Material = Material;
            Plane.Plane.GetSpanVectorsByRotation(Plane.U, Plane.V);   // for completeness: collision ignores them
            Brush.Planes.PushBack(Plane);
        }

        MapSourceEntityT Entity;
        Entity.Brushes.PushBack(Brush);
        return BuildAndAdd("a box", "", [&] { return std::make_unique<CollisionModelStaticT>(Entity, ArrayT<CollTerrainRefT>(), true); });
    }

    CollisionModelT* CollModelManImplT::AcquireModel(uint32_t Width, uint32_t Height, const ArrayT<Vector3T<double>>& Mesh, MaterialT* Material)
    {
        return BuildAndAdd("a mesh", "", [&] { return std::make_unique<CollisionModelStaticT>(Width, Height, Mesh, Material); });
    }

    CollisionModelT* CollModelManImplT::AcquireModel(const std::string& Name)
    {
        // Names come from data files, where '\' separates as '/' does.
        std::string FileName = Name;
        // Done before both the lookup and the registration, so that maps\a.zmap and maps/a.zmap
        // share one model.
        std::replace(FileName.begin(), FileName.end(), '\\', '/');

        // Boxes, meshes and models registered from outside have empty names; without the first
        // test an empty request would match one of them.
        for (ModelEntryT& Entry : Entries)
            if (!Entry.FileName.empty() && Entry.FileName == FileName)
            {
                Entry.RefCount++;
                return Entry.Model;
            }

        if (!EndsWith(FileName, ".zmap"))
        {
            Console->Warning("Type of collision model file \"" + FileName + "\" not recognized.\n");
            return nullptr;
        }

        return LoadMapFile(FileName);
    }

    CollisionModelT* CollModelManImplT::LoadMapFile(const std::string& FileName)
    {
        TextParserT TP(FileName.c_str(), "({})", true, '\0');
        if (TP.IsAtEOF())
        {
            Console->Warning("Could not open collision model file \"" + FileName + "\".\n");
            return nullptr;
        }

        std::unique_ptr<MapSourceEntityT> Entity;
        try
        {
            Entity = std::make_unique<MapSourceEntityT>(0, TP);
        }
        catch (const TextParserT::ParseError&)
        {
            // TP lives outside the try so that the handler can still ask how far it got.
            Console->Warning(FormatString("Problem with parsing the collision model file \"%s\" near byte %lu (%.3f%%) of the file.\n",
                                          FileName.c_str(), (unsigned long)TP.GetReadPosByte(), 100.0 * TP.GetReadPosPercent()));
            return nullptr;
        }
        catch (...)
        {
            if (!IsAllocationFailure()) throw;
            Console->Warning("Could not read the collision model file \"" + FileName + "\": it needs more memory than there is.\n");
            return nullptr;
        }
        return BuildAndAdd("file \"" + FileName + "\"", FileName,
                           [&] { return std::make_unique<CollisionModelStaticT>(*Entity, ArrayT<CollTerrainRefT>(), true); });
    }

    const std::string& CollModelManImplT::GetModelFileName(const CollisionModelT* Model) const
    {
        static const std::string None;

        // The result refers to the string inside the entry, so it holds only until Entries
        // changes; a caller that needs it longer must copy it.
        for (const ModelEntryT& Entry : Entries)
            if (Entry.Model == Model) return Entry.FileName;
        return None;
    }

    void CollModelManImplT::ReleaseModel(const CollisionModelT* Model)
    {
        if (!Model) return;

        for (size_t i = 0; i < Entries.size(); i++)
        {
            if (Entries[i].Model != Model) continue;
            if (--Entries[i].RefCount > 0) return;

            // The last entry takes the freed place.
            if (i + 1 < Entries.size()) Entries[i] = std::move(Entries.back());
            // If the entry was not the last, the move assignment has already deleted its owned
            // model and this removes the emptied last place; otherwise this deletes the model
            // itself. With entries A, B, C, releasing A leaves C, B.
            Entries.pop_back();
            return;
        }
    }
}
