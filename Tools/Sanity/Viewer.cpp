/*
 * Shows a world's BSP tree in an OpenGL window and lets the keyboard fly an eye through it.
 * ViewWorld opens the window, runs frames until one returns false and closes the window again.
 * Each frame draws first, then passes key presses to HandleViewerKey and the keys held down to
 * MoveViewer; both change the one ViewerStateT that the next frame draws from. The window must be
 * open before a frame runs, since the OpenGL calls need its context.
 */
#include "Viewer.hpp"

#include "World/World.hpp"

#include "SceneGraph/BspTreeNode.hpp"
#include "SceneGraph/FaceNode.hpp"

#include "Window/KeyboardEvent.hpp"
#include "Window/SingleOpenGLWindow.hpp"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>

namespace zn::Sanity
{
    using SceneGraph::BspTreeNodeT;

    namespace
    {
        // PC scan codes of the keys the viewer knows.
        enum : int
        {
            KeyEscape = 1, KeyW = 17, KeyR = 19, KeyO = 24, KeyP = 25, KeyA = 30, KeyS = 31, KeyD = 32, KeyF = 33,
            KeyL = 38, KeyLShift = 42, KeyRShift = 54, KeyPadMinus = 74, KeyPadPlus = 78,
            KeyUp = 200, KeyPageUp = 201, KeyLeft = 203, KeyRight = 205, KeyEnd = 207, KeyDown = 208,
            KeyPageDown = 209, KeyInsert = 210, KeyDelete = 211,
        };

        // World z is OpenGL's y, world y is -z.
        void Vertex(const Vector3T<double>& P) { glVertex3d(P.x, P.z, -P.y); }

        // Faces are gathered from the farthest leaf to the nearest and drawn in that order,
        // because blending needs what lies behind to be drawn first. FaceDrawn must have an entry
        // for each face child of the tree.
        void DrawFrame(const BspTreeNodeT& Tree, const ViewerStateT& State, ArrayT<bool>& FaceDrawn)
        {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glLoadIdentity();
            // OpenGL applies the last of these calls to a vertex first: the world moves so that
            // the viewer is at the origin, then turns by the heading, then by the pitch. The signs
            // follow Vertex, which takes (x, y, z) to (x, z, -y), so the opposite shift is (-x,
            // -z, y).
            glRotatef(float(State.Pitch), 1.0f, 0.0f, 0.0f);
            glRotatef(float(State.Heading), 0.0f, 1.0f, 0.0f);
            glTranslatef(float(-State.Position.x), float(-State.Position.z), float(State.Position.y));

            const unsigned long ViewerLeaf = Tree.WhatLeaf(State.Position);
            ArrayT<unsigned long> Ordered;
            Tree.GetLeavesOrderedBackToFront(Ordered, State.Position);

            for (unsigned long i = 0; i < FaceDrawn.Size(); i++) FaceDrawn[i] = false;
            ArrayT<unsigned long> DrawList;
            for (unsigned long i = 0; i < Ordered.Size(); i++)
            {
                if (!Tree.IsInPVS(Ordered[i], ViewerLeaf)) continue;
                const BspTreeNodeT::LeafT& Leaf = Tree.Leaves[Ordered[i]];
                for (unsigned long k = 0; k < Leaf.FaceChildrenSet.Size(); k++)
                {
                    const unsigned long FaceNr = Leaf.FaceChildrenSet[k];
                    // A face can belong to several leaves. It keeps the place of the first,
                    // farthest one; drawn twice it would blend over itself and look denser.
                    if (FaceDrawn[FaceNr]) continue;
                    FaceDrawn[FaceNr] = true;
                    DrawList.PushBack(FaceNr);
                }
            }

            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            for (unsigned long i = 0; i < DrawList.Size(); i++)
            {
                const unsigned long A    = DrawList[i];
                const auto&         Poly = Tree.FaceChildren[A]->Polygon;
                // Two bits of the face number go into each colour channel, giving 63, 127, 191 or
                // 255; face 5 gets (127, 127, 63). The colours repeat after 64 faces.
                glColor4ub(GLubyte((64 * A + 63) % 256), GLubyte((64 * (A / 4) + 63) % 256), GLubyte((64 * (A / 16) + 63) % 256), 215);
                glBegin(GL_TRIANGLE_FAN);
                for (unsigned long v = 0; v < Poly.Vertices.Size(); v++) Vertex(Poly.Vertices[v]);
                glEnd();
            }
            glDisable(GL_BLEND);

            if (State.DrawLeafNr < Tree.Leaves.Size())
            {
                // Without the depth test the portal outlines show through the faces in front of
                // them; the next frame's faces need it on again.
                glDisable(GL_DEPTH_TEST);
                glColor3f(0.5f, 0.5f, 1.0f);
                const BspTreeNodeT::LeafT& Leaf = Tree.Leaves[State.DrawLeafNr];
                for (unsigned long p = 0; p < Leaf.PortalSet.Size(); p++)
                {
                    glBegin(GL_LINE_LOOP);
                    for (unsigned long v = 0; v < Leaf.PortalSet[p].Vertices.Size(); v++) Vertex(Leaf.PortalSet[p].Vertices[v]);
                    glEnd();
                }
                glEnable(GL_DEPTH_TEST);
            }
        }
    }

    void HandleViewerKey(ViewerStateT& State, int ScanCode, bool Shift, const BspTreeNodeT& Tree)
    {
        const unsigned long NumLeaves = Tree.Leaves.Size();

        switch (ScanCode)
        {
            case KeyEscape:
                State.Quit = true;
                break;

            case KeyO:
                if (NumLeaves == 0) break;
                // Both directions wrap around and bring a number beyond the leaves back into
                // range: with 7 leaves, 831 becomes 0, or 6 with Shift. The check for zero leaves
                // has to come before, as NumLeaves - 1 would wrap to a huge number.
                if (!Shift) State.DrawLeafNr = State.DrawLeafNr + 1 < NumLeaves ? State.DrawLeafNr + 1 : 0;
                else State.DrawLeafNr = State.DrawLeafNr > 0 && State.DrawLeafNr <= NumLeaves ? State.DrawLeafNr - 1 : NumLeaves - 1;
                std::printf("DrawLeafNr==%lu\n", State.DrawLeafNr);
                break;

            case KeyP:
                std::printf("Position: (%.3f %.3f %.3f)\n", State.Position.x, State.Position.y, State.Position.z);
                break;

            case KeyL:
            {
                const unsigned long Leaf = Tree.WhatLeaf(State.Position);
                if (Shift)
                {
                    State.DrawLeafNr = Leaf;
                    std::printf("DrawLeafNr==%lu\n", State.DrawLeafNr);
                    break;
                }
                if (Leaf >= NumLeaves) break;
                const BspTreeNodeT::LeafT& L = Tree.Leaves[Leaf];
                std::printf("WhatLeaf(Viewer)==%lu (\"%s\")\n", Leaf, L.IsInnerLeaf ? "inner" : "outer");
                std::printf("%5lu Faces: ", L.FaceChildrenSet.Size());
                for (unsigned long i = 0; i < L.FaceChildrenSet.Size(); i++) std::printf("%5lu", L.FaceChildrenSet[i]);
                std::printf("\n");
                break;
            }

            case KeyPadMinus:
                State.Speed /= 2.0;
                std::printf("Movement speed halved.\n");
                break;

            case KeyPadPlus:
                State.Speed *= 2.0;
                std::printf("Movement speed doubled.\n");
                break;
        }
    }

    void MoveViewer(ViewerStateT& State, const bool* KeysDown)
    {
        // The heading counts from +y towards +x: 0 gives (0, 1) and 90 gives (1, 0), times the
        // speed. Speed is a distance per frame, not per second, and the pitch has no influence, so
        // W stays level when looking up.
        const double h  = State.Heading / 180.0 * 3.1415926;
        const double Vx = std::sin(h) * State.Speed;
        const double Vy = std::cos(h) * State.Speed;

        if (KeysDown[KeyUp] || KeysDown[KeyW])       State.Position = State.Position + Vector3T<double>(Vx, Vy, 0.0);
        if (KeysDown[KeyDown] || KeysDown[KeyS])     State.Position = State.Position + Vector3T<double>(-Vx, -Vy, 0.0);
        if (KeysDown[KeyA])                          State.Position = State.Position + Vector3T<double>(-Vy, Vx, 0.0);
        if (KeysDown[KeyD])                          State.Position = State.Position + Vector3T<double>(Vy, -Vx, 0.0);
        if (KeysDown[KeyInsert] || KeysDown[KeyR])   State.Position.z += State.Speed;
        if (KeysDown[KeyDelete] || KeysDown[KeyF])   State.Position.z -= State.Speed;
        if (KeysDown[KeyLeft])                       State.Heading -= 5.0;
        if (KeysDown[KeyRight])                      State.Heading += 5.0;
        if (KeysDown[KeyPageUp])                     State.Pitch -= 5.0;
        if (KeysDown[KeyPageDown])                   State.Pitch += 5.0;
        // Comes last, so it wins over a pitch key held in the same frame.
        if (KeysDown[KeyEnd])                        State.Pitch = 0.0;
    }

    WorldViewerT::WorldViewerT(const WorldT& World_) : World(World_)
    {
        if (World.InfoPlayerStarts.Size() > 0) State.Position = World.InfoPlayerStarts[0].Origin;
        // One flag for each face child, sized once. World is kept by reference, so it has to
        // outlive the viewer.
        FaceDrawn.PushBackEmptyExact(World.BspTree->FaceChildren.Size());
    }

    const char* WorldViewerT::Open()
    {
        return SingleOpenGLWindow->Open("Simple World Viewer", 1024, 768, 16, false);
    }

    bool WorldViewerT::RunFrame()
    {
        SingleOpenGLWindowT& Window = *SingleOpenGLWindow;
        if (State.Quit || Window.HandleWindowMessages()) return false;

        const BspTreeNodeT& Tree = *World.BspTree;
        DrawFrame(Tree, State, FaceDrawn);
        Window.SwapBuffers();

        KeyboardEventT KE;
        // Empties the event queue and drops what is not a key-down event. Shift is read from the
        // current keyboard state, not from the event.
        while (Window.GetNextKeyboardEvent(KE))
        {
            if (KE.Type != KeyboardEventT::KEY_DOWN) continue;
            const bool* Keys = Window.GetKeyboardState();
            HandleViewerKey(State, KE.Key, Keys[KeyLShift] || Keys[KeyRShift], Tree);
        }
        MoveViewer(State, Window.GetKeyboardState());
        return !State.Quit;
    }

    void WorldViewerT::Close()
    {
        SingleOpenGLWindow->Close();
    }

    bool ViewWorld(const WorldT& World)
    {
        WorldViewerT Viewer(World);

        // A window that failed to open is not closed again.
        if (const char* Error = Viewer.Open())
        {
            std::printf("\nUnable to open OpenGL window: %s\n", Error);
            return false;
        }
        while (Viewer.RunFrame()) {}
        Viewer.Close();
        return true;
    }
}
