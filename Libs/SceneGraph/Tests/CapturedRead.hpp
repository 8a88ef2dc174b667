/*
 * Reads one scene node from a byte string while standard output is captured, so that a test can
 * check the node and the printed text together.
 */
#ifndef ZN_SCENEGRAPH_TESTS_CAPTUREDREAD_HPP
#define ZN_SCENEGRAPH_TESTS_CAPTUREDREAD_HPP

#include "SceneGraphTestSupport.hpp"

#include <gtest/gtest.h>

namespace zn::SceneGraph::Testing
{
    // A node that was read, and what its readers printed on standard output.
    struct CapturedReadT
    {
        std::unique_ptr<GenericNodeT> Node;
        std::string                   Output;
    };

    inline CapturedReadT ReadNodeRecordCaptured(const std::string& Bytes, LightMapManT& LMM, SHLMapManT& SMM)
    {
        CapturedReadT R;
        testing::internal::CaptureStdout();
        try
        {
            R.Node = ReadNodeRecord(Bytes, LMM, SMM);
        }
        catch (...)
        {
            // The capture must end before the exception leaves, since GoogleTest allows just one
            // at a time.
            testing::internal::GetCapturedStdout();
            throw;
        }
        R.Output = testing::internal::GetCapturedStdout();
        return R;
    }
}

#endif
