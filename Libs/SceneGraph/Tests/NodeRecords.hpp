#ifndef ZN_SCENEGRAPH_TESTS_NODERECORDS_HPP
#define ZN_SCENEGRAPH_TESTS_NODERECORDS_HPP

#include "SceneGraphTestSupport.hpp"

#include "SceneGraph/LoadError.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace zn::SceneGraph::Testing
{
    // What the node readers of one scope may take; NULL where a test has none.
    struct ReadScopeT
    {
        LightMapManT*             LMM      = nullptr;
        SHLMapManT*               SMM      = nullptr;
        PlantDescriptionManagerT* PDM      = nullptr;
        const ArrayT<TerrainT*>*  Terrains = nullptr;
    };

    struct ReadRecordT
    {
        std::unique_ptr<GenericNodeT> Node;
        std::string                   Output;   // what the reader printed
    };

    // One record of any type read from Bytes as ReadNodeRecord reads it, with what the reader
    // printed. Load errors pass through to the test.
    inline ReadRecordT ReadRecord(const std::string& Bytes, const ReadScopeT& Scope = {})
    {
        ReadRecordT R;
        testing::internal::CaptureStdout();
        try
        {
            R.Node = ReadNodeRecord(Bytes, Scope.LMM, Scope.SMM, Scope.PDM, Scope.Terrains);
        }
        catch (...)
        {
            testing::internal::GetCapturedStdout();
            throw;
        }
        R.Output = testing::internal::GetCapturedStdout();
        return R;
    }

    // Every cut of a record after its type string fails the load, so that no reader takes values
    // from past the end of its data.
    inline void ExpectEveryCutFails(const std::string& Record, const ReadScopeT& Scope = {})
    {
        for (std::size_t Cut = Record.find('\0') + 1; Cut < Record.size(); Cut++)
        {
            SCOPED_TRACE("cut at " + std::to_string(Cut));
            EXPECT_THROW(ReadRecord(Record.substr(0, Cut), Scope), LoadErrorT);
        }
    }
}

#endif
