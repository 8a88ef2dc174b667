#ifndef ZN_SCENEGRAPH_LOADERROR_HPP
#define ZN_SCENEGRAPH_LOADERROR_HPP

#include <stdexcept>

namespace zn::SceneGraph
{
    // The error that ends the load of a world file: a damaged stream, a bad pool index, a count
    // beyond the data. The world's own LoadErrorT is this type, so that node and pool readers can
    // throw it below the world library. what() is the message.
    class LoadErrorT : public std::runtime_error
    {
    public:
        using std::runtime_error::runtime_error;
    };
}

#endif
