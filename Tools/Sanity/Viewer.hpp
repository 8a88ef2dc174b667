#ifndef ZN_SANITY_VIEWER_HPP
#define ZN_SANITY_VIEWER_HPP

#include "Core/Math3D/Vector3.hpp"
#include "Core/Templates/Array.hpp"

class WorldT;
namespace zn::SceneGraph { class BspTreeNodeT; }

namespace zn::Sanity
{
    // Where the simple viewer stands and what it shows; angles in degrees.
    struct ViewerStateT
    {
        Vector3T<double> Position;
        double           Heading    = 0.0;
        double           Pitch      = 0.0;
        double           Speed      = 100.0;
        unsigned long    DrawLeafNr = 831;   // the leaf whose portals are drawn, when it exists
        bool             Quit       = false;
    };

    // One key-down event of the viewer, by scan code.
    void HandleViewerKey(ViewerStateT& State, int ScanCode, bool Shift, const SceneGraph::BspTreeNodeT& Tree);

    // One frame's movement by the keys held down (scan-code indexed).
    void MoveViewer(ViewerStateT& State, const bool* KeysDown);

    // The simple viewer of one world in the engine's OpenGL window, frame by frame. It reads the
    // world only; the window is the process's one window, open from Open to Close.
    class WorldViewerT
    {
    public:
        explicit WorldViewerT(const WorldT& World);

        const char* Open();   // NULL on success, else the window's error text
        bool        RunFrame();   // draws, handles the keys; false once the viewer should end
        void        Close();

        ViewerStateT State;

    private:
        const WorldT& World;
        ArrayT<bool>  FaceDrawn;   // per face child, this frame
    };

    // Shows the world until Escape or a quit message; false when the window does not open.
    bool ViewWorld(const WorldT& World);
}

#endif
